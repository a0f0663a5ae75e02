// The zip reader on any bytes: extraction ends or raises the runtime's error, and whatever it wrote
// stays inside the target folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz/FuzzInput.h"
#include "platform/runtime/Errors.h"
#include "startup/ZipArchiveReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The process id keeps fuzzers running side by side out of each other's folders.
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tavrix-zip-fuzz-" + std::to_string(::getpid()));
    const std::filesystem::path archive = root / "input.zip";
    // Two levels lie between the target and the root, so an entry named "../x" would land in "out"
    // and "../../x" in the root, the two folders listed below.
    const std::filesystem::path target = root / "out" / "W";
    std::error_code error;
    // Clears what an earlier input may have left behind, since stray files would fail the checks
    // below.
    std::filesystem::remove_all(root, error);
    std::filesystem::create_directories(target);
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    if (auto reader = AutoUpdate::ZipArchiveReader::Open(archive.string())) {
        std::uint8_t buffer[2048];
        try {
            AutoUpdate::ZipArchiveReader::Entry entry;
            // Entries are taken strictly one after another, and each is extracted before the
            // reader moves on.
            while (reader->NextEntry(entry)) {
                reader->ExtractEntry(target, buffer, [](int) {});
            }
        } catch (const Runtime::Exception&) {
        }
    }
    // The folders are checked even when the archive did not open or extraction stopped with an
    // error, because files written before the error count too.
    for (const auto& item : std::filesystem::directory_iterator(root / "out")) {
        TAVRIX_FUZZ_CHECK(item.path().filename() == "W");
    }
    for (const auto& item : std::filesystem::directory_iterator(root)) {
        TAVRIX_FUZZ_CHECK(item.path().filename() == "out" || item.path().filename() == "input.zip");
    }
    std::filesystem::remove_all(root, error);
    return 0;
}
