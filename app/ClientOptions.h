#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// What the command line asks of the client.
struct ClientOptions {
    static constexpr int kDefaultFrames = 180;

    int frames = kDefaultFrames;
    int workers = 0;                   // 0: one per hardware thread
    std::filesystem::path data;        // empty: look for the bundled data
    std::string configUrl;             // empty: the build's configuration server, if it has one
    std::filesystem::path caFile;      // empty: the system's certificate authorities
    std::filesystem::path persistent;  // empty: the user's data folder
    bool verbose = false;
    bool help = false;

    // The options of the arguments after the program name; `error` says what was not understood.
    struct Parsed;
    static Parsed Parse(std::span<const std::string_view> arguments);

    static std::string Usage();
};

struct ClientOptions::Parsed {
    ClientOptions options;
    std::string error;  // empty when the arguments were understood
};
