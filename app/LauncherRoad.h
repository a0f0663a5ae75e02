#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/ClientReport.h"

namespace Engine {
class Application;
}

// The start-up scene run headless: the launcher's road through its documents and the resource update
// to "Main", each of its message boxes confirmed as a player would, and the report's "launcher" and
// "update" sections.
class LauncherRoad {
public:
    static constexpr const char* cStartupScene = "Startup";
    // Engine seconds a box stays up before it is confirmed, and how often that is done.
    static constexpr double cConfirmDelay = 1.0;
    static constexpr int cConfirmations = 3;
    // Engine seconds the road may take; requests and the update time out well before.
    static constexpr double cTimeLimit = 600;
    // Frames from the assembly's load to "Main", which the launcher loads one frame later.
    static constexpr int cFramesToMain = 3;

    // `configUrl` replaces the build's configuration server unless empty. `loadAssembly` runs where the
    // launcher loads the hot-update assembly; false when the client cannot go on after it.
    LauncherRoad(Engine::Application& application, ClientReport& report, std::string configUrl,
                 std::function<bool()> loadAssembly);
    LauncherRoad(const LauncherRoad&) = delete;
    LauncherRoad& operator=(const LauncherRoad&) = delete;

    // Loads the start-up scene and steps frames of `frameTime`, no faster than the clock, until "Main" is
    // active; false, reported, when the launcher stopped before it or the assembly step failed.
    bool Run(float frameTime);

private:
    using FileList = std::map<std::string, std::string>;  // name -> content MD5

    // The scene kinds of the start-up scene and of "Main".
    static void RegisterKinds();
    FileList Installed() const;
    std::string InstalledVersion() const;
    bool Road(float frameTime);
    void ReportLauncher(const FileList& before);

    Engine::Application& m_application;
    ClientReport& m_report;
    std::function<bool()> m_loadAssembly;
    bool m_assemblyLoaded = false;
    bool m_assemblyStarted = false;
};
