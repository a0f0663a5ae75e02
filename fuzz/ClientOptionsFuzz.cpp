// The client's command line, arguments split at 0 bytes: either options within their documented
// ranges or one of the documented errors, on one line; an accepted line stays accepted with --verbose
// after it and is refused with an unknown argument after it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/ClientOptions.h"
#include "fuzz/FuzzInput.h"

namespace {

bool IsOneLine(std::string_view text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            return false;
    }
    return true;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// "unknown argument '...'", or "<option> needs a value", "<option> takes a whole number of <least>
// or more, not '...'", "<option> <digits> is out of range (<least> to 2147483647)", "--config-url takes
// an https:// folder address ending in '/', not '...'".
bool IsDocumentedError(std::string_view error) {
    if (StartsWith(error, "unknown argument '"))
        return error.back() == '\'';
    for (const std::string_view option :
         {"--frames", "--workers", "--data", "--config-url", "--ca-file", "--persistent"}) {
        if (!StartsWith(error, option) || error.size() == option.size() || error[option.size()] != ' ')
            continue;
        const std::string_view rest = error.substr(option.size() + 1);
        const std::string least = option == "--workers" ? "1" : "0";
        if (rest == "needs a value")
            return true;
        if (option == "--config-url")
            return StartsWith(rest, "takes an https:// folder address ending in '/', not '") &&
                   rest.back() == '\'';
        if (option != "--frames" && option != "--workers")
            return false;
        if (StartsWith(rest, "takes a whole number of " + least + " or more, not '"))
            return rest.back() == '\'';
        const std::size_t space = rest.find(' ');
        return space != std::string_view::npos &&
               rest.substr(space) == " is out of range (" + least + " to 2147483647)";
    }
    return false;
}

bool SameOptions(const ClientOptions& a, const ClientOptions& b) {
    return a.frames == b.frames && a.workers == b.workers && a.data == b.data && a.configUrl == b.configUrl &&
           a.caFile == b.caFile && a.persistent == b.persistent && a.help == b.help;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::FuzzInput input(data, size);
    std::vector<std::string> texts;
    while (input.Left() > 0 && texts.size() < 16)
        texts.push_back(input.TakeText());
    std::vector<std::string_view> arguments(texts.begin(), texts.end());

    const ClientOptions::Parsed parsed = ClientOptions::Parse(arguments);
    if (!parsed.error.empty()) {
        TAVRIX_FUZZ_CHECK(IsOneLine(parsed.error));
        TAVRIX_FUZZ_CHECK(IsDocumentedError(parsed.error));
        return 0;
    }
    const ClientOptions& options = parsed.options;
    TAVRIX_FUZZ_CHECK(options.frames >= 0);
    TAVRIX_FUZZ_CHECK(options.workers >= 0);
    bool asksHelp = false;
    bool asksVerbose = false;
    for (const std::string_view argument : arguments) {
        asksHelp = asksHelp || argument == "--help" || argument == "-h";
        asksVerbose = asksVerbose || argument == "--verbose";
    }
    // A value may spell an option ("--data --help"), so a flag set needs its option among the arguments.
    TAVRIX_FUZZ_CHECK(!options.help || asksHelp);
    TAVRIX_FUZZ_CHECK(!options.verbose || asksVerbose);

    arguments.push_back("--verbose");
    const ClientOptions::Parsed verbose = ClientOptions::Parse(arguments);
    TAVRIX_FUZZ_CHECK(verbose.error.empty() && verbose.options.verbose);
    TAVRIX_FUZZ_CHECK(SameOptions(verbose.options, options));

    arguments.back() = "bogus";
    TAVRIX_FUZZ_CHECK(ClientOptions::Parse(arguments).error == "unknown argument 'bogus'");
    return 0;
}
