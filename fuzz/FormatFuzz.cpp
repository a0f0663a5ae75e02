// Composite formatting with any format text and number formats: a text, or the format or
// not-supported error, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::FuzzInput input(data, size);
    const auto integer = input.Take<std::int64_t>();
    const auto unsignedInteger = input.Take<std::uint64_t>();
    const auto real = input.Take<double>();
    const auto single = input.Take<float>();
    const std::string format = input.TakeText();
    const std::string text = input.TakeText();
    const Runtime::FormatArg args[] = {integer, unsignedInteger, real, single, text, true, 'x'};
    try {
        (void)Runtime::FormatArgs(format, args);
    } catch (const Runtime::FormatException&) {
    } catch (const Runtime::NotSupportedException&) {
    }
    // The same text as the format part of every item kind.
    for (const Runtime::FormatArg& arg : args) {
        try {
            (void)arg.ToString(format);
        } catch (const Runtime::FormatException&) {
        } catch (const Runtime::NotSupportedException&) {
        }
    }
    return 0;
}
