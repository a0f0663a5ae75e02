/*
 * Reads and writes the records of the bundle manifest and assembles them into blocks. Each record
 * loads its fields in the order it saves them, since nothing in the data marks where a field or
 * block begins. LoadBlocks checks the version, then takes each block's header, sub-files and
 * dependencies in turn, testing announced counts against the bytes left. Short data shows up as a
 * failed stream, which the record loaders leave for LoadBlocks to check.
 */
#include "resources/DependBinaryFile.h"

#include <algorithm>

#include "foundation/LogMgr.h"
#include "platform/engine/ResourceStore.h"
#include "platform/runtime/Parse.h"
#include "resources/FilePathMgr.h"

namespace NsLib::ResMgr {

namespace {

// Smallest encodings, to refuse counts the remaining bytes cannot hold before reserving for them.
constexpr int64_t kBlockBytes = 4 + 4 + 1 + 1 + 4 + 4;
// Two length prefixes with empty texts, 4 + 4 = 8 bytes. A value above the true minimum would make
// LoadBlocks refuse valid data.
constexpr int64_t kSubFileBytes = 4 + 4;
constexpr int64_t kDependBytes = 4 + 4;

const Utils::FilePathMgr& Primitives() {
    return Utils::FilePathMgr::Instance();
}

// Bytes from the read position to the end, with the position restored; -1 for a stream that has
// failed or cannot seek, which callers take as size unknown.
int64_t BytesLeft(std::istream& stream) {
    const auto here = stream.tellg();
    if (here < 0) {
        return -1;
    }
    stream.seekg(0, std::ios::end);
    const auto end = stream.tellg();
    stream.seekg(here);
    return end < 0 ? -1 : int64_t(end - here);
}

// A string whose length runs past the end fails the stream, so that a cut name is never taken whole.
std::string ReadText(std::istream& stream) {
    // A length cut off by the end of the data comes back from ReadInt as a negative number, so it
    // gives an empty text here and the stream has already failed.
    const int32_t count = Primitives().ReadInt(&stream);
    if (count < 1) {
        return {};
    }
    const int64_t left = BytesLeft(stream);
    if (left >= 0 && count > left) {
        stream.setstate(std::ios::failbit);
        return {};
    }
    return Primitives().ReadString(&stream, count);
}

int32_t ReadDec(std::istream& stream) {
    return Runtime::ParseInt32OrZero(ReadText(stream));
}

// Stored as a length-prefixed text: 12 becomes 02 00 00 00 31 32.
void WriteDec(std::ostream& stream, int32_t value) {
    Primitives().WriteString(&stream, std::to_string(value));
}

// Makes a name from the file fit for a log line: a NUL could end the message early, so it appears
// as '?'.
std::string Shown(std::string_view name) {
    std::string shown(name);
    std::replace(shown.begin(), shown.end(), '\0', '?');
    return shown;
}

void LogError(const std::string& message) {
    LogMgr::Instance().LogError("AssetBundles.xml: " + message);
}

}  // namespace

void DependBinaryFile::FileHeader::LoadFromStream(std::istream& stream) {
    version = ReadText(stream);
    abFileCount = ReadDec(stream);
    Flag = Primitives().ReadInt(&stream);
}

void DependBinaryFile::FileHeader::SaveToStream(std::ostream& stream) const {
    Primitives().WriteString(&stream, version);
    WriteDec(stream, abFileCount);
    Primitives().WriteInt(&stream, Flag);
}

void DependBinaryFile::ABFileHeader::LoadFromStream(std::istream& stream) {
    subFileCount = ReadDec(stream);
    dependFileCount = ReadDec(stream);
    isScene = Primitives().ReadBool(&stream);
    isMainAsset = Primitives().ReadBool(&stream);
    compressType = Primitives().ReadInt(&stream);
    abFileName = ReadText(stream);
}

// Both counts are written as they stand in the header, so the caller must set them to the number
// of SubFileInfo and DependInfo records it saves next.
void DependBinaryFile::ABFileHeader::SaveToStream(std::ostream& stream) const {
    WriteDec(stream, subFileCount);
    WriteDec(stream, dependFileCount);
    Primitives().WriteBool(&stream, isScene);
    Primitives().WriteBool(&stream, isMainAsset);
    Primitives().WriteInt(&stream, compressType);
    Primitives().WriteString(&stream, abFileName);
}

void DependBinaryFile::SubFileInfo::LoadFromStream(std::istream& stream) {
    fileName = ReadText(stream);
    shaderName = ReadText(stream);
}

void DependBinaryFile::SubFileInfo::SaveToStream(std::ostream& stream) const {
    Primitives().WriteString(&stream, fileName);
    Primitives().WriteString(&stream, shaderName);
}

void DependBinaryFile::DependInfo::LoadFromStream(std::istream& stream) {
    abFileName = ReadText(stream);
    refCount = ReadDec(stream);
}

void DependBinaryFile::DependInfo::SaveToStream(std::ostream& stream) const {
    Primitives().WriteString(&stream, abFileName);
    WriteDec(stream, refCount);
}

DependBinaryFile::FileHeader DependBinaryFile::LoadFileHeader(std::istream& stream) {
    FileHeader header;
    header.LoadFromStream(stream);
    return header;
}

DependBinaryFile::ABFileHeader DependBinaryFile::LoadABFileHeader(std::istream& stream) {
    ABFileHeader header;
    header.LoadFromStream(stream);
    return header;
}

DependBinaryFile::SubFileInfo DependBinaryFile::LoadSubInfo(std::istream& stream) {
    SubFileInfo info;
    info.LoadFromStream(stream);
    return info;
}

DependBinaryFile::DependInfo DependBinaryFile::LoadDependInfo(std::istream& stream) {
    DependInfo info;
    info.LoadFromStream(stream);
    return info;
}

bool DependBinaryFile::CheckFileHeader(const FileHeader& header) {
    return header.version == _CurrVersion;
}

bool DependBinaryFile::LoadBlocks(std::istream& stream, std::vector<Block>& blocks) {
    const FileHeader header = LoadFileHeader(stream);
    // A version text that is cut off is empty and so is reported here as a wrong version, before
    // the stream state is looked at.
    if (!CheckFileHeader(header)) {
        LogError("the version \"" + Shown(header.version) + "\" is not " + _CurrVersion +
                 "; nothing is loaded.");
        return false;
    }
    // Tells whether count entries of at least each bytes can still follow. With 36 bytes left, two
    // blocks of 18 fit and three do not. An unknown size passes, as does a count of zero or less,
    // for which the loops below do not run.
    const auto fits = [&stream](int64_t count, int64_t each) {
        const int64_t left = BytesLeft(stream);
        return count <= 0 || left < 0 || count <= left / each;
    };
    const auto cut = [](int32_t read) {
        LogError("the data ends inside bundle block " + std::to_string(read) + ".");
        return false;
    };
    if (!stream || !fits(header.abFileCount, kBlockBytes)) {
        LogError("the data holds fewer bundle blocks than the " + std::to_string(header.abFileCount) +
                 " it announces.");
        return false;
    }
    // Counts are only reserved for once they are known to fit the data.
    const bool sized = BytesLeft(stream) >= 0;
    const auto reserve = [sized](auto& list, int32_t count) {
        if (sized) {
            list.reserve(size_t(std::max(count, 0)));
        }
    };
    std::vector<Block> read;
    reserve(read, header.abFileCount);
    for (int32_t index = 0; index < header.abFileCount; ++index) {
        Block block;
        block.header = LoadABFileHeader(stream);
        const ABFileHeader& info = block.header;
        // Each count is tested alone against the same remainder: with 16 bytes left, 2 sub-files
        // and 2 dependencies both pass though together they need 32. The stream check after the
        // loops catches that case.
        if (!stream || !fits(info.subFileCount, kSubFileBytes) || !fits(info.dependFileCount, kDependBytes)) {
            return cut(index);
        }
        reserve(block.subFiles, info.subFileCount);
        for (int32_t i = 0; i < info.subFileCount; ++i) {
            block.subFiles.push_back(LoadSubInfo(stream));
        }
        reserve(block.depends, info.dependFileCount);
        for (int32_t i = 0; i < info.dependFileCount; ++i) {
            block.depends.push_back(LoadDependInfo(stream));
        }
        if (!stream) {
            return cut(index);
        }
        const auto unsafe = [](const std::string& name) {
            return !name.empty() && !Engine::ResourceStore::StaysInside(name);
        };
        std::string refused = unsafe(info.abFileName) ? info.abFileName : std::string();
        for (const DependInfo& depend : block.depends) {
            if (refused.empty() && unsafe(depend.abFileName)) {
                refused = depend.abFileName;
            }
        }
        // The refusal waits until the whole block is read, because that is what moves the stream
        // to the next block. The load still succeeds, with fewer blocks than the header announces.
        if (!refused.empty()) {
            LogError("the bundle name \"" + Shown(refused) +
                     "\" is refused; it must stay inside the bundle folders. Its block is skipped.");
            continue;
        }
        read.push_back(std::move(block));
    }
    // The caller's list is replaced only now, so an earlier return leaves it as it was.
    blocks = std::move(read);
    return true;
}

}  // namespace NsLib::ResMgr
