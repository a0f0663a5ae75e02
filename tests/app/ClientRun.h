/*
 * Starts the client as a child process and turns what it leaves behind into values a test can
 * compare. The child's streams go to files under the given home folder, and once it has ended the
 * parent reads them back line by line next to the exit code. BattleSection then cuts one titled
 * block out of those lines.
 */
#pragma once

#include <fcntl.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/TestPaths.h"

// Runs of the built client, as its user meets it, for the folder's tests.
namespace ClientRun {

inline const std::string& Client() {
    static const std::string client = (::Testing::BuildFolder() / "app" / "tavrix").string();
    return client;
}

enum class Output { Captured, Full, Closed };

struct Outcome {
    int exitCode = -1;
    std::vector<std::string> out;
    std::vector<std::string> err;
};

// A file that cannot be opened gives an empty list, the same as an empty file.
inline std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Runs the built client in `folder` with HOME pointing into `home`, so it neither finds nor writes
// the user's own data.
inline Outcome RunClient(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                         const std::filesystem::path& home, Output output = Output::Captured) {
    const std::filesystem::path outFile = home / "stdout.txt";
    const std::filesystem::path errFile = home / "stderr.txt";
    const std::string& client = Client();
    const pid_t child = fork();
    if (child == 0) {
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, STDERR_FILENO);
        if (output == Output::Closed) {
            close(STDOUT_FILENO);
        } else {
            // /dev/full opens normally but fails writes with "no space left", so the client meets
            // a full disk.
            const int out = output == Output::Full
                                ? open("/dev/full", O_WRONLY)
                                : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, STDOUT_FILENO);
        }
        if (chdir(folder.c_str()) != 0) {
            // _exit skips the exit handlers and stream buffers the child inherited from the test
            // process, which would otherwise run or be flushed twice.
            _exit(126);
        }
        setenv("HOME", home.c_str(), 1);
        // By the XDG convention this variable takes precedence over HOME, so an inherited value
        // could lead past `home`.
        unsetenv("XDG_DATA_HOME");
        std::vector<char*> argv{const_cast<char*>(client.c_str())};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(client.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome;
    // A child ended by a signal has no exit code; -1 cannot be mistaken for one, as those run from
    // 0 to 255.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = Lines(outFile);
    outcome.err = Lines(errFile);
    return outcome;
}

// A section of a report, the "battle" one unless named: its title line and the lines under it.
inline std::vector<std::string> BattleSection(const std::vector<std::string>& out,
                                              const std::string& title = "battle") {
    auto line = std::find_if(out.begin(), out.end(),
                             [&title](const std::string& l) { return l.starts_with(title + ": "); });
    std::vector<std::string> section;
    // Without a matching title the section stays empty, and the loop below does not run.
    if (line != out.end())
        section.push_back(*line++);
    for (; line != out.end() && line->starts_with("  "); ++line)
        section.push_back(*line);
    return section;
}

}  // namespace ClientRun
