#pragma once

#include <filesystem>

#include "app/ClientReport.h"

// The client's bundles: which streaming-assets folder the data folder ships its bundles in, the
// manifest loaded from there into the bundle loader, and which loader served the tables.
class ResourceBootstrap {
public:
    // The data folder's own "StreamingAssets" when it holds a bundle manifest; otherwise, for the
    // sample game this build packed, the packed bundles; otherwise the data folder's own (empty) one.
    static std::filesystem::path StreamingAssets(const std::filesystem::path& dataFolder);

    explicit ResourceBootstrap(ClientReport& report);
    // The application quits: every cache is unloaded with its objects, while the engine still runs.
    ~ResourceBootstrap();
    ResourceBootstrap(const ResourceBootstrap&) = delete;
    ResourceBootstrap& operator=(const ResourceBootstrap&) = delete;

    // Loads the manifest when the streaming-assets folder has one; false after a reported failure.
    bool LoadManifest();
    // How many of the tables the bundle loader served; call after the tables are loaded.
    void ReportTables();

private:
    ClientReport& m_report;
    ClientReport::Section& m_section;
};
