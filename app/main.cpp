// The client: runs the engine headless on the data folder for a number of frames and reports on them.
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Client.h"
#include "app/ClientOptions.h"
#include "app/ClientReport.h"
#include "app/DataFolder.h"

int main(int argc, char** argv) {
    // Skipping argv[0] leaves only what the user typed, so a run without options parses an empty
    // list.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    ClientOptions::Parsed parsed = ClientOptions::Parse(arguments);
    if (!parsed.error.empty()) {
        // A parse error is reported before any Client exists, so this path never searches for a
        // data folder.
        ClientReport report({}, false);
        report.Error(parsed.error, "run 'tavrix --help' for the options");
        report.Write(stdout, stderr);
        return Client::kUsage;
    }
    if (parsed.options.help) {
        // fputs may only fill the buffer, so a failed write can first show at the flush, and both
        // are tested.
        if (std::fputs(ClientOptions::Usage().c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            std::fputs("tavrix: the help could not be written to the standard output\n", stderr);
            return Client::kFailure;
        }
        return Client::kSuccess;
    }
    return Client(std::move(parsed.options)).Run(DataFolder::DefaultCandidates());
}
