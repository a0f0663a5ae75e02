#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The data folder the client runs on: the one holding the built-in resources folder "Resources".
class DataFolder {
public:
    struct Found {
        std::filesystem::path folder;  // absolute; empty when none serves
        std::string error;             // one line naming the folder(s) at fault
        std::string hint;              // what to do about it, or empty
    };

    // The given folder, checked; or, when none is given, the first of `candidates` that holds
    // "Resources".
    static Found Resolve(const std::filesystem::path& given,
                         const std::vector<std::filesystem::path>& candidates);

    // Where the client looks without --data: data/ in the current folder, then the user's data folder.
    static std::vector<std::filesystem::path> DefaultCandidates();

private:
    static bool HoldsResources(const std::filesystem::path& folder);
};
