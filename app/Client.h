#pragma once

#include <filesystem>
#include <vector>

#include "app/ClientOptions.h"

class ClientReport;
class GameFlow;
namespace Engine {
class Application;
}

// The headless client's run: finds the data folder, starts the engine on it, runs the start-up scene's
// launcher (documents, update, tables and assembly) to "Main", fights the battle, runs the Default World
// for the asked frames and writes the report.
class Client {
public:
    // Exit status of a run.
    enum Status { kSuccess = 0, kFailure = 1, kUsage = 2 };

    explicit Client(ClientOptions options) : m_options(std::move(options)) {}

    // `candidates`: where to look for the data folder when none was given.
    Status Run(const std::vector<std::filesystem::path>& candidates);

private:
    // The battle of the game flow and the frames after it, once the launcher has loaded "Main".
    bool Run(Engine::Application& application, GameFlow& flow, ClientReport& report) const;
    // The battle world's workers: the option's count, else one per hardware thread.
    int Workers() const;

    ClientOptions m_options;
};
