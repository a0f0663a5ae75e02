// Number and boolean parsing of any text: Parse and TryParse agree, failures are the format or
// overflow error only, and an integer that parses prints back to a text that parses to it again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Parse.h"

namespace {

// The TryParse form runs first, and its result decides what the throwing form must do on the same
// text. Any exception type other than the two caught here escapes and ends the run.
template <class T, class ParseFn, class TryFn>
void CheckAgreement(std::string_view text, ParseFn parse, TryFn tryParse) {
    T tried{};
    const bool ok = tryParse(text, tried);
    if (!ok) {
        // A refused text has to leave the out value at its default, so a half-read number must not
        // leak out.
        TAVRIX_FUZZ_CHECK(tried == T{});
    }
    try {
        const T parsed = parse(text);
        TAVRIX_FUZZ_CHECK(ok);
        if constexpr (std::is_floating_point_v<T>) {
            // NaN never equals itself, so two NaN results are accepted before the plain
            // comparison.
            TAVRIX_FUZZ_CHECK((std::isnan(parsed) && std::isnan(tried)) || parsed == tried);
        } else {
            TAVRIX_FUZZ_CHECK(parsed == tried);
            if constexpr (!std::is_same_v<T, bool>) {
                // The number is printed and parsed again: a text read as 7 prints as "7", which
                // must give 7. If this second parse throws, the handlers below find ok true and
                // their check fails.
                TAVRIX_FUZZ_CHECK(parse(Runtime::ToString(parsed)) == parsed);
            }
        }
    } catch (const Runtime::FormatException&) {
        TAVRIX_FUZZ_CHECK(!ok);
    } catch (const Runtime::OverflowException&) {
        TAVRIX_FUZZ_CHECK(!ok);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The view covers the raw input without a copy and without a terminating zero, so the parsers
    // have to respect its length.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckAgreement<std::int8_t>(text, Runtime::ParseSByte, Runtime::TryParseSByte);
    CheckAgreement<std::uint8_t>(text, Runtime::ParseByte, Runtime::TryParseByte);
    CheckAgreement<std::int16_t>(text, Runtime::ParseInt16, Runtime::TryParseInt16);
    CheckAgreement<std::uint16_t>(text, Runtime::ParseUInt16, Runtime::TryParseUInt16);
    CheckAgreement<std::int32_t>(text, Runtime::ParseInt32, Runtime::TryParseInt32);
    CheckAgreement<std::uint32_t>(text, Runtime::ParseUInt32, Runtime::TryParseUInt32);
    CheckAgreement<std::int64_t>(text, Runtime::ParseInt64, Runtime::TryParseInt64);
    CheckAgreement<std::uint64_t>(text, Runtime::ParseUInt64, Runtime::TryParseUInt64);
    CheckAgreement<float>(text, Runtime::ParseSingle, Runtime::TryParseSingle);
    CheckAgreement<double>(text, Runtime::ParseDouble, Runtime::TryParseDouble);
    CheckAgreement<bool>(text, Runtime::ParseBoolean, Runtime::TryParseBoolean);
    std::int32_t value = 0;
    // The condition of the conditional operator is evaluated before the chosen branch, so value is
    // already filled when it is read.
    TAVRIX_FUZZ_CHECK(Runtime::ParseInt32OrZero(text) == (Runtime::TryParseInt32(text, value) ? value : 0));
    std::int64_t wide = 0;
    TAVRIX_FUZZ_CHECK(Runtime::ParseInt64OrZero(text) == (Runtime::TryParseInt64(text, wide) ? wide : 0));
    return 0;
}
