// Table rows of any text: the first byte picks one of the static tables, the rest is its file. A
// load either succeeds or raises a runtime error and leaves the table's rows as they were; loading
// the same accepted text again gives the same rows.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "platform/runtime/Errors.h"
#include "tables/ConfigInitializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::FuzzInput input(data, size);
    const auto tables = StaticConfig::ConfigInitializer::Tables();
    const auto& table = tables[input.Take<std::uint8_t>() % tables.size()];
    const std::string_view text = input.Rest();
    const std::size_t before = table.rowCount();
    try {
        table.load(text);
    } catch (const Runtime::Exception&) {
        TAVRIX_FUZZ_CHECK(table.rowCount() == before);
        return 0;
    }
    const std::size_t loaded = table.rowCount();
    table.load(text);
    TAVRIX_FUZZ_CHECK(table.rowCount() == loaded);
    return 0;
}
