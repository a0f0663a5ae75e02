// Loading the static tables through the resource front against the bare ordered parse of the same
// texts already in memory: the 31 sample tables, and a generated 20,000-row table of the widest row
// (30 keys). "Cold" empties the resource caches first, so every file is read again; "Cached" leaves
// the loaded texts in the caches, so only the table actions' own work remains.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "resources/ResourceMgr.h"
#include "tables/ConfigInitializer.h"
#include "tables/ConfigValue.h"
#include "tests/TestPaths.h"

namespace {

constexpr int kGeneratedRows = 20'000;
// Must match the name of an entry in Tables(), since the search for it stops only on a match.
constexpr std::string_view kWidestTable = "RolePropertyItem";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, with no error raised here.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An application whose built-in store is `resources`, in a scratch folder of its own.
class Store {
public:
    // The process id keeps two benchmark processes out of each other's folder. Within one process
    // every Store gets the same folder, so only one may be alive at a time.
    explicit Store(const std::filesystem::path& resources)
        : m_scratch(std::filesystem::temp_directory_path() / ("tavrix-bench-" + std::to_string(::getpid()))) {
        Engine::Settings settings = Engine::Settings::Defaults(m_scratch / "data");
        settings.persistentDataPath = m_scratch / "persistent";
        settings.temporaryCachePath = m_scratch / "temp";
        settings.resourcesPath = resources;
        // The clock gives 0 at every call, so the application sees no time pass.
        settings.clock = [] { return 0.0; };
        m_app = std::make_unique<Engine::Application>(settings);
        Clear();
    }
    // The order matters: the caches are emptied while the application still exists, then it is
    // destroyed, and only then is its folder removed. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    ~Store() {
        Clear();
        m_app.reset();
        std::error_code code;
        std::filesystem::remove_all(m_scratch, code);
    }

    // Static because it works on process-wide state, which lets RunActions call it without being
    // handed the Store. The manager lets go first, so that what it held can count as unused in the
    // unload.
    static void Clear() {
        NsLib::ResMgr::ResourceMgr::Instance().OnAppExit(false);
        Engine::Resources::UnloadUnusedAssets();
    }

    const std::filesystem::path& Scratch() const { return m_scratch; }

private:
    std::filesystem::path m_scratch;
    std::unique_ptr<Engine::Application> m_app;
};

// Serves both as the store's root and as the prefix for reading files directly, so the front and
// the bare parse work on the same files.
const std::filesystem::path& SampleResources() {
    static const std::filesystem::path folder = ::Testing::SourceFolder() / "data" / "Resources";
    return folder;
}

std::vector<std::string> SampleTexts() {
    std::vector<std::string> texts;
    for (const auto& table : StaticConfig::ConfigInitializer::Tables()) {
        texts.push_back(ReadText(SampleResources() / std::string(table.path)));
    }
    return texts;
}

void ParseAll(benchmark::State& state, const std::vector<std::string>& texts) {
    size_t bytes = 0;
    for (const auto& text : texts) {
        bytes += text.size();
    }
    for (auto _ : state) {
        for (const auto& text : texts) {
            // The parsed tree is a temporary, so freeing it is timed along with building it.
            benchmark::DoNotOptimize(StaticConfig::JsonValue::parse(text));
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

// `tables` holds positions in Tables(), used here to index the actions, so the two lists must keep
// the same order. Clearing happens with the timer paused; when `cold` is false nothing is cleared
// between passes, and texts loaded by one pass serve the next.
void RunActions(benchmark::State& state, const std::vector<size_t>& tables, bool cold) {
    const auto actions = StaticConfig::ConfigInitializer::GetInitializeAction();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            Store::Clear();
            state.ResumeTiming();
        }
        for (const size_t index : tables) {
            actions[index]();
        }
    }
}

std::vector<size_t> AllTables() {
    std::vector<size_t> all(StaticConfig::ConfigInitializer::Tables().size());
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = i;
    }
    return all;
}

void BM_SampleTablesBareParse(benchmark::State& state) {
    // The texts are read while the argument is built, before the timed loop, so no file access is
    // measured.
    ParseAll(state, SampleTexts());
}

// For scale: what reading the files with the standard streams adds to the bare parse.
void BM_SampleTablesReadAndParse(benchmark::State& state) {
    std::vector<std::filesystem::path> files;
    for (const auto& table : StaticConfig::ConfigInitializer::Tables()) {
        files.push_back(SampleResources() / std::string(table.path));
    }
    for (auto _ : state) {
        for (const auto& file : files) {
            benchmark::DoNotOptimize(StaticConfig::JsonValue::parse(ReadText(file)));
        }
    }
}

void BM_SampleTablesFront(benchmark::State& state) {
    const Store store(SampleResources());
    RunActions(state, AllTables(), state.range(0) != 0);
}

// The sample's first row of the widest table, repeated with new ids.
std::string GeneratedTable() {
    const auto rows = StaticConfig::JsonValue::parse(
        ReadText(SampleResources() / "Configs/@static/role.RoleProperty.json"));
    std::string text = "[\n";
    for (int i = 0; i < kGeneratedRows; ++i) {
        // A fresh copy for each row, with ids running from 1 to 20,000 so that none repeats.
        auto row = rows.at(0);
        row["i_id"] = i + 1;
        text += row.dump();
        // JSON allows no comma after the last element: at i = 19,999 the test 20,000 < 20,000
        // fails and only the line break is added.
        text += i + 1 < kGeneratedRows ? ",\n" : "\n";
    }
    return text + "]\n";
}

void BM_GeneratedTableBareParse(benchmark::State& state) {
    ParseAll(state, {GeneratedTable()});
}

void BM_GeneratedTableFront(benchmark::State& state) {
    const auto tables = StaticConfig::ConfigInitializer::Tables();
    size_t index = 0;
    while (tables[index].name != kWidestTable) {
        ++index;
    }
    const auto root =
        std::filesystem::temp_directory_path() / ("tavrix-bench-tables-" + std::to_string(::getpid()));
    // The file takes the table's own relative path under the new root, so its load action finds it
    // there as it would the sample file.
    const auto file = root / std::string(tables[index].path);
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the store opens it.
    std::ofstream(file, std::ios::binary) << GeneratedTable();
    {
        // The inner scope destroys the store, and the application with it, before the folder it
        // reads from is deleted.
        const Store store(root);
        RunActions(state, {index}, state.range(0) != 0);
    }
    std::filesystem::remove_all(root);
}

BENCHMARK(BM_SampleTablesBareParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleTablesReadAndParse)->Unit(benchmark::kMicrosecond);
// Argument 1 is the cold run and 0 the cached one.
BENCHMARK(BM_SampleTablesFront)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeneratedTableBareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratedTableFront)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
