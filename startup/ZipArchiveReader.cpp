/*
 * Reads a zip through minizip's cursor, which stands on one entry at a time. Open walks the
 * directory once to add up the sizes, NextEntry moves the cursor and remembers the entry's name,
 * size, CRC and link flag, and ExtractEntry works on what was remembered, so it needs a NextEntry
 * that returned true before it. Open reports a bad archive with a null pointer, while the later
 * steps throw.
 */
#include "startup/ZipArchiveReader.h"

#include <minizip/unzip.h>
#include <sys/stat.h>
#include <zlib.h>

#include <fstream>
#include <system_error>
#include <vector>

#include "platform/runtime/Errors.h"
#include "startup/UpdateFileName.h"

namespace AutoUpdate {

namespace {

// The creator's system in the high byte of "version made by"; Unix keeps the file mode in the high
// half of the external attributes.
constexpr unsigned long cMadeByUnix = 3;

unzFile Archive(void* archive) {
    return static_cast<unzFile>(archive);
}

// The end of the list is also a result other than UNZ_OK, so NextEntry handles it before calling
// this.
void Check(int result, const std::string& what) {
    if (result != UNZ_OK) {
        throw Runtime::Exception("zip: " + what + " failed (" + std::to_string(result) + ")");
    }
}

}  // namespace

std::unique_ptr<ZipArchiveReader> ZipArchiveReader::Open(const std::string& fileName) {
    unzFile archive = unzOpen64(fileName.c_str());
    if (!archive) {
        return nullptr;
    }
    // From here the reader owns the handle, so the early return below closes it through the
    // destructor.
    std::unique_ptr<ZipArchiveReader> reader(new ZipArchiveReader(archive));
    // The total walks the central directory once; a broken directory refuses the archive.
    for (int result = unzGoToFirstFile(archive); result != UNZ_END_OF_LIST_OF_FILE;
         result = unzGoToNextFile(archive)) {
        unz_file_info64 info{};
        if (result != UNZ_OK ||
            unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return nullptr;
        }
        // These are the sizes the directory states, before anything is unpacked.
        reader->m_length += static_cast<int64_t>(info.uncompressed_size);
    }
    return reader;
}

ZipArchiveReader::ZipArchiveReader(void* archive) : m_archive(archive) {}

ZipArchiveReader::~ZipArchiveReader() {
    unzClose(Archive(m_archive));
}

bool ZipArchiveReader::NextEntry(Entry& entry) {
    // Open left the cursor at the end of the list; m_started makes the first call go back to the
    // first entry.
    const int result = m_started ? unzGoToNextFile(Archive(m_archive)) : unzGoToFirstFile(Archive(m_archive));
    m_started = true;
    if (result == UNZ_END_OF_LIST_OF_FILE) {
        return false;
    }
    Check(result, "finding the next entry");
    unz_file_info64 info{};
    Check(unzGetCurrentFileInfo64(Archive(m_archive), &info, nullptr, 0, nullptr, 0, nullptr, 0),
          "reading an entry");
    // The first query gave the name's length, the second fills it in. The extra byte holds the
    // terminator: a.txt needs 6.
    std::vector<char> name(info.size_filename + 1);
    Check(unzGetCurrentFileInfo64(Archive(m_archive), &info, name.data(), static_cast<uLong>(name.size()),
                                  nullptr, 0, nullptr, 0),
          "reading an entry's name");
    m_entry.name.assign(name.data(), info.size_filename);
    m_entry.compressedSize = static_cast<int64_t>(info.compressed_size);
    m_entry.size = static_cast<int64_t>(info.uncompressed_size);
    m_crc = info.crc;
    // The mode is looked at only for Unix-made entries. With version 0x0314 the high byte is 3,
    // and attributes 0xA1FF0000 give mode 0xA1FF, a link.
    m_isLink = (info.version >> 8) == cMadeByUnix && S_ISLNK(static_cast<mode_t>(info.external_fa >> 16));
    entry = m_entry;
    return true;
}

bool ZipArchiveReader::ExtractEntry(const std::filesystem::path& folder, std::span<uint8_t> buffer,
                                    const std::function<void(int)>& onChunk) {
    // A trailing slash marks a folder: "data/" is resolved as "data".
    const bool isFolder = !m_entry.name.empty() && m_entry.name.back() == '/';
    const std::string name = isFolder ? m_entry.name.substr(0, m_entry.name.size() - 1) : m_entry.name;
    const auto target = UpdateFileName::Resolve(folder, name);
    // Tested before anything is created, so a refused entry leaves nothing on disk.
    if (!target || m_isLink) {
        throw Runtime::Exception("zip: refused the entry " + m_entry.name);
    }
    std::error_code error;
    // Folders that already exist are no error here.
    std::filesystem::create_directories(isFolder ? *target : target->parent_path(), error);
    if (error) {
        throw Runtime::Exception("zip: cannot make the folder of " + m_entry.name);
    }
    if (isFolder) {
        return false;
    }
    Check(unzOpenCurrentFile(Archive(m_archive)), "opening " + m_entry.name);
    std::ofstream out(*target, std::ios::binary | std::ios::trunc);
    // An entry with no bytes would never find out that it has no file (a folder of its name).
    if (!out) {
        unzCloseCurrentFile(Archive(m_archive));
        throw Runtime::Exception("zip: cannot write " + target->string());
    }
    uLong crc = crc32(0, nullptr, 0);
    int64_t written = 0;
    int n = 0;
    // n is positive for data, 0 at the end and negative for an error, and is checked after the
    // loop. An empty buffer would look like the end at once.
    while ((n = unzReadCurrentFile(Archive(m_archive), buffer.data(), static_cast<unsigned>(buffer.size()))) >
           0) {
        // Flushing each chunk brings a write error out before the chunk is reported to onChunk.
        if (!out.write(reinterpret_cast<const char*>(buffer.data()), n).flush()) {
            unzCloseCurrentFile(Archive(m_archive));
            throw Runtime::Exception("zip: cannot write " + target->string());
        }
        crc = crc32(crc, buffer.data(), static_cast<uInt>(n));
        written += n;
        onChunk(n);
    }
    // Closing after the whole entry was read is what checks its CRC.
    const int closed = unzCloseCurrentFile(Archive(m_archive));
    // Checked after the close, so a failed read does not leave the entry open, and before its
    // result, so the read error is the one reported.
    Check(n, "reading " + m_entry.name);
    Check(closed, "checking " + m_entry.name);
    // The library compares the CRC only when the stated size was read: a stream that ends short
    // of it passes unchecked.
    if (written != m_entry.size || crc != m_crc) {
        throw Runtime::Exception("zip: checking " + m_entry.name + " failed (" + std::to_string(written) +
                                 " of " + std::to_string(m_entry.size) + " bytes)");
    }
    // Closed by hand because the destructor would hide a late write error.
    out.close();
    if (!out) {
        throw Runtime::Exception("zip: cannot write " + target->string());
    }
    return true;
}

}  // namespace AutoUpdate
