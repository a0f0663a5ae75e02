/*
 * Picks the folder that bundles come from, loads its manifest into the bundle loader and counts
 * the tables found there. The constructor writes a summary for the case that LoadManifest is not
 * reached, and each outcome of LoadManifest replaces it. The loader is looked up through the
 * ResourceMgr singleton on each use, and the destructor tells that same singleton that the
 * application quits.
 */
#include "app/ResourceBootstrap.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <system_error>

#include "platform/engine/Log.h"
#include "resources/AssetLoader.h"
#include "resources/ResourceMgr.h"
#include "tables/ConfigInitializer.h"

namespace {

using NsLib::ResMgr::AssetLoader;

// Null when the manager's loader is not the bundle loader; both callers take that to mean that no
// bundles are in use.
AssetLoader* Bundles() {
    return dynamic_cast<AssetLoader*>(NsLib::ResMgr::ResourceMgr::Instance().AssetLoader());
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code code;
    // Compares the folders themselves, so two spellings of one path match. With the error code, a
    // folder that does not exist gives false instead of an exception.
    return std::filesystem::equivalent(a, b, code);
}

bool HoldsManifest(const std::filesystem::path& folder) {
    std::error_code code;
    return std::filesystem::is_regular_file(folder / AssetLoader::cXmlFileName, code);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::filesystem::path ResourceBootstrap::StreamingAssets(const std::filesystem::path& dataFolder) {
    const std::filesystem::path own = dataFolder / "StreamingAssets";
    if (HoldsManifest(own)) {
        return own;
    }
    // The build packs the sample game's resources, never another data folder's.
    const std::filesystem::path packed = TAVRIX_SAMPLE_BUNDLES;
    if (SameFolder(dataFolder / "Resources", TAVRIX_SAMPLE_RESOURCES) && HoldsManifest(packed)) {
        return packed;
    }
    return own;
}

// The launcher loads the manifest at the end of its road; a road that stops before leaves this summary.
ResourceBootstrap::ResourceBootstrap(ClientReport& report)
    : m_report(report), m_section(report.AddSection("resources")) {
    m_section.Summary("bundle manifest not loaded");
}

ResourceBootstrap::~ResourceBootstrap() {
    NsLib::ResMgr::ResourceMgr::Instance().OnApplicationQuit();
}

bool ResourceBootstrap::LoadManifest() {
    AssetLoader* bundles = Bundles();
    const std::string manifest = bundles ? bundles->GetXmlFileName() : std::string();
    std::error_code code;
    // An empty name stands for no bundle loader. Having no manifest is a normal way to run, so the
    // result is still true.
    if (manifest.empty() || !std::filesystem::is_regular_file(manifest, code)) {
        m_section.Summary("built-in resources only: no bundle manifest at " + manifest);
        return true;
    }
    // The loader's own lines (the manifest's path, its load times) are for --verbose only.
    const auto lines = std::make_shared<Engine::CapturingLogSink>();
    const auto previous = Engine::Debug::SetSink(lines);
    bool loaded = false;
    // `loaded` starts out false, so a callback that has not come by the time LoadConfigs returns
    // counts as a failure.
    NsLib::ResMgr::ResourceMgr::Instance().LoadConfigs([&loaded](bool ok) { loaded = ok; }, nullptr, false);
    // The previous sink goes back before the outcome is examined, so the failure return below
    // cannot leave the capturing one installed.
    Engine::Debug::SetSink(previous);
    for (const Engine::LogEntry& entry : lines->Entries()) {
        m_section.Detail(entry.line);
    }
    if (!loaded) {
        m_report.Error("resources: the bundle manifest " + manifest + " could not be read");
        m_section.Summary("failed");
        return false;
    }
    m_section.Summary("bundle loader: " + std::to_string(bundles->AssetFileNameCount()) +
                      " bundle and asset names from " + manifest);
    return true;
}

void ResourceBootstrap::ReportTables() {
    const AssetLoader* bundles = Bundles();
    size_t served = 0;
    const auto tables = StaticConfig::ConfigInitializer::Tables();
    for (const auto& table : tables) {
        const std::string name = Lower("resources/" + std::string(table.path));
        const auto record = bundles ? bundles->FindAssetInfo(name) : nullptr;
        // A table counts when the loader has a record under its lower-case name and that record
        // holds the asset. The rest are put down to the built-in loader: without a bundle loader,
        // 12 tables give "0 of 12" and 12 built-in.
        served += record && record->GetOrgAsset(name) ? 1 : 0;
    }
    m_section.Line("tables: " + std::to_string(served) + " of " + std::to_string(tables.size()) +
                   " served by the bundle loader, " + std::to_string(tables.size() - served) +
                   " by the built-in loader");
}
