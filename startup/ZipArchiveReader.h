#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace AutoUpdate {

// The zip reader under the update's extractors, over minizip. Entries are taken in archive order and
// written into a folder under the file-name rule: folders are made inside it, an entry whose name
// would leave it and a link entry are refused, and an entry counts only once all of its stated size was read
// and its CRC checked out.
class ZipArchiveReader {
public:
    struct Entry {
        std::string name;
        int64_t compressedSize = 0;
        int64_t size = 0;
    };

    // None when the file is not a zip archive that can be read.
    static std::unique_ptr<ZipArchiveReader> Open(const std::string& fileName);

    ~ZipArchiveReader();
    ZipArchiveReader(const ZipArchiveReader&) = delete;
    ZipArchiveReader& operator=(const ZipArchiveReader&) = delete;

    // The uncompressed size of all entries.
    int64_t Length() const { return m_length; }
    // Moves to the next entry; false at the archive's end. Raises a Runtime::Exception for a
    // broken archive.
    bool NextEntry(Entry& entry);
    // Writes the current entry below the folder in chunks of the buffer's size, calling onChunk with
    // each chunk's byte count; false, writing nothing, for a folder entry. Raises a Runtime::Exception
    // for a refused entry, a failed write, a broken stream or a CRC mismatch.
    bool ExtractEntry(const std::filesystem::path& folder, std::span<uint8_t> buffer,
                      const std::function<void(int)>& onChunk);

private:
    explicit ZipArchiveReader(void* archive);

    void* m_archive;
    int64_t m_length = 0;
    bool m_started = false;
    bool m_isLink = false;
    unsigned long m_crc = 0;
    Entry m_entry;
};

}  // namespace AutoUpdate
