#include "app/ClientOptions.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace {

// Empty when `text` is a whole number of 0 or more that fits; else what is wrong with it.
std::string ParseFrames(std::string_view text, int& frames) {
    const char* const end = text.data() + text.size();
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    const std::string quoted = "'" + std::string(text) + "'";
    if (text.empty() || stop != end || (error != std::errc() && error != std::errc::result_out_of_range)) {
        return "--frames takes a whole number of 0 or more, not " + quoted;
    }
    if (error == std::errc::result_out_of_range || value < 0) {
        return "--frames " + std::string(text) + " is out of range (0 to " +
               std::to_string(std::numeric_limits<int>::max()) + ")";
    }
    frames = value;
    return {};
}

}  // namespace

ClientOptions::Parsed ClientOptions::Parse(std::span<const std::string_view> arguments) {
    Parsed parsed;
    ClientOptions& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "--frames" || argument == "--data") {
            // An empty folder name would silently mean "look for the data".
            if (i + 1 == arguments.size() || (argument == "--data" && arguments[i + 1].empty())) {
                parsed.error = std::string(argument) + " needs a value";
                return parsed;
            }
            const std::string_view value = arguments[++i];
            if (argument == "--data") {
                options.data = value;
            } else if (parsed.error = ParseFrames(value, options.frames); !parsed.error.empty()) {
                return parsed;
            }
        } else {
            parsed.error = "unknown argument '" + std::string(argument) + "'";
            return parsed;
        }
    }
    return parsed;
}

std::string ClientOptions::Usage() {
    return "usage: tavrix [--frames N] [--data <folder>] [--verbose] [--help]\n"
           "\n"
           "Runs the battle game client headless: loads the 31 static tables from the data folder,\n"
           "joins the role records, runs the entity world \"Default World\" for N frames of 1/60 s\n"
           "and prints a report.\n"
           "\n"
           "  --frames N       frames to run, 0 or more (default " +
           std::to_string(kDefaultFrames) +
           ")\n"
           "  --data <folder>  the data folder, the one holding Resources/ (default: data/ in the\n"
           "                   current folder, else $XDG_DATA_HOME/tavrix/data, where\n"
           "                   $XDG_DATA_HOME defaults to ~/.local/share)\n"
           "  --verbose        list every table with its row count\n"
           "  -h, --help       print this help and exit\n"
           "\n"
           "Exit status: 0 on success, 1 when the data or the run fails or the report cannot be\n"
           "written, 2 for arguments it does not understand.\n";
}
