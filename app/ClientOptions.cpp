/*
 * Turns the command line into ClientOptions in one pass from left to right, and builds the help
 * text. Parse stops at the first argument it cannot accept and returns with the error filled in.
 * Options read before that stay in the result, so the caller has to look at the error first. When
 * an option is repeated, the last one wins. Only the form of a value is checked here; no file or
 * folder is looked up.
 */
#include "app/ClientOptions.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "platform/runtime/Text.h"

namespace {

// Empty when `text` is a whole number of `least` or more that fits; else what `option` says is wrong.
std::string ParseCount(std::string_view option, std::string_view text, int least, int& count) {
    // from_chars accepts neither leading spaces nor a plus sign, and reports where it stopped,
    // which is how trailing characters are found.
    const char* const end = text.data() + text.size();
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Text that is not a number is refused here: "12x" stops at the "x", short of the end.
    // Overflow is let through, as "99999999999" is a whole number and deserves the range message
    // below.
    if (text.empty() || stop != end || (error != std::errc() && error != std::errc::result_out_of_range)) {
        return std::string(option) + " takes a whole number of " + std::to_string(least) + " or more, not " +
               Runtime::Quote(text);
    }
    // On overflow from_chars leaves the value at 0, which would pass for a real 0 when the least
    // is 0. The error therefore has to be tested as well as the value. "-3" parses well and fails
    // on the value.
    if (error == std::errc::result_out_of_range || value < least) {
        return std::string(option) + " " + std::string(text) + " is out of range (" + std::to_string(least) +
               " to " + std::to_string(std::numeric_limits<int>::max()) + ")";
    }
    // Written only on success, so a refused value leaves the option as it was.
    count = value;
    return {};
}

}  // namespace

ClientOptions::Parsed ClientOptions::Parse(std::span<const std::string_view> arguments) {
    Parsed parsed;
    ClientOptions& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Help does not end the pass, so a bad argument after it is still reported as an error.
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "--frames" || argument == "--workers" || argument == "--data" ||
                   argument == "--config-url" || argument == "--ca-file" || argument == "--persistent") {
            // An empty name would silently mean the default.
            const bool count = argument == "--frames" || argument == "--workers";
            // An empty count is let through, because ParseCount refuses it with a message that
            // says what is expected.
            if (i + 1 == arguments.size() || (!count && arguments[i + 1].empty())) {
                parsed.error = std::string(argument) + " needs a value";
                return parsed;
            }
            // The next argument is taken as the value whatever it looks like: "--data --verbose"
            // names a folder "--verbose" and does not switch on the table list.
            const std::string_view value = arguments[++i];
            if (argument == "--data") {
                options.data = value;
            } else if (argument == "--ca-file") {
                options.caFile = value;
            } else if (argument == "--persistent") {
                options.persistent = value;
            } else if (argument == "--config-url") {
                // Document paths are appended to it as they are, and every request of the launcher is
                // verified HTTPS.
                if (!Runtime::ToLowerInvariant(value).starts_with("https://") || !value.ends_with('/')) {
                    parsed.error = "--config-url takes an https:// folder address ending in '/', not " +
                                   Runtime::Quote(value);
                    return parsed;
                }
                options.configUrl = value;
            } else if (argument == "--workers") {
                // The least is 1 because 0 is the option's own mark for one worker per hardware
                // thread. The assignment also leaves the error empty when the count is good.
                if (parsed.error = ParseCount(argument, value, 1, options.workers); !parsed.error.empty())
                    return parsed;
            } else if (parsed.error = ParseCount(argument, value, 0, options.frames); !parsed.error.empty()) {
                // Only "--frames" is left for this branch. It may be 0, which runs no further
                // frames after the battle.
                return parsed;
            }
        } else {
            parsed.error = "unknown argument " + Runtime::Quote(argument);
            return parsed;
        }
    }
    return parsed;
}

// The default frame count comes from the constant and follows it. The other figures, such as the
// 31 tables and the 1/60 s step, are plain text and have to be changed by hand along with the
// code.
std::string ClientOptions::Usage() {
    return "usage: tavrix [--frames N] [--workers N] [--data <folder>] [--config-url <url>]\n"
           "              [--ca-file <pem>] [--persistent <folder>] [--verbose] [--help]\n"
           "\n"
           "Runs the battle game client headless: the start-up scene's launcher fetches the game\n"
           "config and the server list and updates the resources from the configuration server,\n"
           "then the client loads the 31 static tables and the hot-update assembly, loads \"Main\",\n"
           "fights a battle of a hero and two monsters to its end, runs the entity world\n"
           "\"Default World\" for N further frames of 1/60 s and prints a report. A message box of\n"
           "the launcher is confirmed after 1 s, three times at most; a fourth ends the run.\n"
           "\n"
           "  --frames N       frames to run, 0 or more (default " +
           std::to_string(kDefaultFrames) +
           ")\n"
           "  --workers N      battle job workers, 1 or more (default: one per hardware thread)\n"
           "  --data <folder>  the data folder, the one holding Resources/ (default: data/ in the\n"
           "                   current folder, else $XDG_DATA_HOME/tavrix/data, where\n"
           "                   $XDG_DATA_HOME defaults to ~/.local/share)\n"
           "  --config-url <url>  the configuration server, an https:// folder address ending in\n"
           "                   '/' (default: the build setting TAVRIX_CONFIG_URL); with none\n"
           "                   the launcher skips game config, server list and update\n"
           "  --ca-file <pem>  verify servers against the certificate authorities of this PEM file\n"
           "                   instead of the system's (for a private CA)\n"
           "  --persistent <folder>  where updates are installed (default:\n"
           "                   $XDG_DATA_HOME/tavrix/persistent)\n"
           "  --verbose        list every table with its row count\n"
           "  -h, --help       print this help and exit\n"
           "\n"
           "Exit status: 0 on success, 1 when the data or the run fails or the report cannot be\n"
           "written, 2 for arguments it does not understand.\n";
}
