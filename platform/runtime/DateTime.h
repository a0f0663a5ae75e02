#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/NativeType.h"

namespace Runtime {

enum class DateTimeKind { Unspecified, Utc, Local };

// A date and time as a count of 100-nanosecond ticks since 0001-01-01 00:00:00, with its kind.
struct DateTime {
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static constexpr std::int64_t MaxTicks = 3155378975999999999;

    // The invariant culture's general pattern, "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    // Reads that pattern, or "yyyy-MM-dd" with an optional " HH:mm:ss" or "THH:mm:ss"; the date alone
    // is midnight. Anything else is a FormatException. The kind is unspecified.
    static DateTime Parse(std::string_view text);

    bool operator==(const DateTime& other) const { return ticks == other.ticks; }
};

TAVRIX_NATIVE_TYPE(DateTime, "System.DateTime");

}  // namespace Runtime
