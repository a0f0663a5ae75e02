#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// What the command line asks of the client.
struct ClientOptions {
    static constexpr int kDefaultFrames = 180;

    int frames = kDefaultFrames;
    int workers = 0;             // 0: one per hardware thread
    std::filesystem::path data;  // empty: look for the bundled data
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
