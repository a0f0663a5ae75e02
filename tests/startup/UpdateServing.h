#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "startup/FileMd5.h"
#include "tests/startup/TestHttpsServer.h"

namespace StartupTesting {

// A resource version published on the test server as the update expects it: "version.txt" at the
// address, the file list under its digest and each file under its content digest in the version's
// folder. The address is the server's "/files/res".
struct PublishedVersion {
    std::string res;
    std::map<std::string, std::string> files;  // name -> content

    std::string FileList() const {
        std::string list;
        for (const auto& [name, content] : files) {
            list += name + "=" + AutoUpdate::FileMd5::OfBytes(content) + ";" +
                    std::to_string(content.size()) + ";False\r\n";
        }
        return list;
    }
    std::string VersionTxt() const {
        return "res=" + res + "\r\nfileList=" + AutoUpdate::FileMd5::OfBytes(FileList());
    }

    void Publish(TestHttpsServer& server) const {
        server.SetFile("res/version.txt", VersionTxt());
        server.SetFile("res/" + res + "/" + AutoUpdate::FileMd5::OfBytes(FileList()) + ".txt", FileList());
        for (const auto& [name, content] : files) {
            server.SetFile("res/" + res + "/" + AutoUpdate::FileMd5::OfBytes(content), content);
        }
    }
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

}  // namespace StartupTesting
