#include "app/ClientOptions.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "platform/runtime/Text.h"

namespace {

// Empty when `text` is a whole number of `least` or more that fits; else what `option` says is wrong.
std::string ParseCount(std::string_view option, std::string_view text, int least, int& count) {
    const char* const end = text.data() + text.size();
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || stop != end || (error != std::errc() && error != std::errc::result_out_of_range)) {
        return std::string(option) + " takes a whole number of " + std::to_string(least) + " or more, not " +
               Runtime::Quote(text);
    }
    if (error == std::errc::result_out_of_range || value < least) {
        return std::string(option) + " " + std::string(text) + " is out of range (" + std::to_string(least) +
               " to " + std::to_string(std::numeric_limits<int>::max()) + ")";
    }
    count = value;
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
        } else if (argument == "--frames" || argument == "--workers" || argument == "--data") {
            // An empty folder name would silently mean "look for the data".
            if (i + 1 == arguments.size() || (argument == "--data" && arguments[i + 1].empty())) {
                parsed.error = std::string(argument) + " needs a value";
                return parsed;
            }
            const std::string_view value = arguments[++i];
            if (argument == "--data") {
                options.data = value;
            } else if (argument == "--workers") {
                if (parsed.error = ParseCount(argument, value, 1, options.workers); !parsed.error.empty())
                    return parsed;
            } else if (parsed.error = ParseCount(argument, value, 0, options.frames); !parsed.error.empty()) {
                return parsed;
            }
        } else {
            parsed.error = "unknown argument " + Runtime::Quote(argument);
            return parsed;
        }
    }
    return parsed;
}

std::string ClientOptions::Usage() {
    return "usage: tavrix [--frames N] [--workers N] [--data <folder>] [--verbose] [--help]\n"
           "\n"
           "Runs the battle game client headless: loads the 31 static tables from the data folder,\n"
           "joins the role records, fights a battle of a hero and a monster to its end, runs the\n"
           "entity world \"Default World\" for N further frames of 1/60 s and prints a report.\n"
           "\n"
           "  --frames N       frames to run, 0 or more (default " +
           std::to_string(kDefaultFrames) +
           ")\n"
           "  --workers N      battle job workers, 1 or more (default: one per hardware thread)\n"
           "  --data <folder>  the data folder, the one holding Resources/ (default: data/ in the\n"
           "                   current folder, else $XDG_DATA_HOME/tavrix/data, where\n"
           "                   $XDG_DATA_HOME defaults to ~/.local/share)\n"
           "  --verbose        list every table with its row count\n"
           "  -h, --help       print this help and exit\n"
           "\n"
           "Exit status: 0 on success, 1 when the data or the run fails or the report cannot be\n"
           "written, 2 for arguments it does not understand.\n";
}
