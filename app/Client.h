#pragma once

#include <filesystem>
#include <vector>

#include "app/ClientOptions.h"

// The headless client's run: finds the data folder, starts the engine on it, loads the tables, runs
// the Default World for the asked frames and writes the report.
class Client {
public:
    // Exit status of a run.
    enum Status { kSuccess = 0, kFailure = 1, kUsage = 2 };

    explicit Client(ClientOptions options) : m_options(std::move(options)) {}

    // `candidates`: where to look for the data folder when none was given.
    Status Run(const std::vector<std::filesystem::path>& candidates);

private:
    ClientOptions m_options;
};
