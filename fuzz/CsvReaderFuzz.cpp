// The CSV reader on any text: it loads unless the text is empty, every cell inside the grid reads
// without error and trimmed, cells outside read empty, and the numeric reads never raise.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "fuzz/FuzzInput.h"
#include "platform/runtime/Text.h"
#include "tables/CsvReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Utils::CsvReader reader;
    const bool loaded = reader.LoadFromString(text);
    TAVRIX_FUZZ_CHECK(loaded == !text.empty());
    const std::int32_t rows = reader.RowCount();
    const std::int32_t cols = reader.ColCount();
    TAVRIX_FUZZ_CHECK(rows >= 0 && cols >= 0);
    if (!loaded) {
        TAVRIX_FUZZ_CHECK(rows == 0);
    }
    for (std::int32_t r = 0; r < rows && r < 16; ++r) {
        for (std::int32_t c = 0; c < cols && c < 16; ++c) {
            const std::string cell = reader.GetData(r, c);
            TAVRIX_FUZZ_CHECK(Runtime::Trim(cell) == cell);
            (void)reader.GetIntData(r, c);
            (void)reader.GetFloatData(r, c);
            (void)reader.GetBoolData(r, c);
        }
    }
    for (const auto& [r, c] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{rows, 0}, std::pair{0, cols}}) {
        TAVRIX_FUZZ_CHECK(reader.GetData(r, c).empty());
        TAVRIX_FUZZ_CHECK(reader.GetIntData(r, c) == 0);
    }
    return 0;
}
