#pragma once

#include <minizip/zip.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Archives for the extractors' tests, written with minizip.
namespace StartupTesting {

struct ZipEntry {
    std::string name;
    std::string content;
    bool link = false;
    bool badCrc = false;
    // The uncompressed size the headers state, when it is not the content's.
    std::optional<size_t> statedSize = std::nullopt;
};

inline void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!archive) {
        throw std::runtime_error("cannot write " + path.string());
    }
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        // A Unix creator keeps the file mode in the high half of the external attributes.
        info.external_fa = static_cast<uLong>((entry.link ? S_IFLNK | 0777 : S_IFREG | 0644)) << 16;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(entry.content.data()),
                                static_cast<uInt>(entry.content.size()));
        // Stored raw, so the CRC written is the one given.
        zipOpenNewFileInZip4_64(archive, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1,
                                0, 0, 0, nullptr, 0, 3 << 8, 0, 0);
        zipWriteInFileInZip(archive, entry.content.data(), static_cast<unsigned>(entry.content.size()));
        zipCloseFileInZipRaw64(archive, entry.statedSize.value_or(entry.content.size()),
                               entry.badCrc ? crc ^ 1 : crc);
    }
    zipClose(archive, nullptr);
}

}  // namespace StartupTesting
