// UTF-8 and UTF-16 conversion of any bytes: decoding gives valid UTF-8 that decodes to itself, the
// UTF-16 form round-trips to it and has the counted length, and trimming gives a part of the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "platform/runtime/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = Runtime::DecodeUtf8(bytes);
    TAVRIX_FUZZ_CHECK(Runtime::DecodeUtf8(text) == text);
    const std::u16string utf16 = Runtime::Utf8ToUtf16(bytes);
    TAVRIX_FUZZ_CHECK(Runtime::Utf16ToUtf8(utf16) == text);
    TAVRIX_FUZZ_CHECK(Runtime::Utf16Length(bytes) == utf16.size());

    // Code points one by one give the same text.
    std::string rebuilt;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t before = pos;
        Runtime::AppendUtf8(rebuilt, Runtime::NextCodePoint(bytes, pos));
        TAVRIX_FUZZ_CHECK(pos > before && pos <= bytes.size());
    }
    TAVRIX_FUZZ_CHECK(rebuilt == text);

    // Any UTF-16 units, lone surrogates included, give valid UTF-8.
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    const std::string fromUnits = Runtime::Utf16ToUtf8(units);
    TAVRIX_FUZZ_CHECK(Runtime::DecodeUtf8(fromUnits) == fromUnits);

    const std::string_view trimmed = Runtime::Trim(text);
    TAVRIX_FUZZ_CHECK(trimmed.data() >= text.data() &&
                      trimmed.data() + trimmed.size() <= text.data() + text.size());
    TAVRIX_FUZZ_CHECK(Runtime::TrimStart(Runtime::TrimEnd(text)) == trimmed);
    TAVRIX_FUZZ_CHECK(
        Runtime::EqualsIgnoreCase(Runtime::ToLowerInvariant(text), Runtime::ToUpperInvariant(text)));
    return 0;
}
