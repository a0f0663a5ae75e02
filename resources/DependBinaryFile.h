#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace NsLib::ResMgr {

// The binary bundle manifest ("AssetBundles.xml" inside the bundle of that name): a header, then one
// block per bundle with its sub-files and its dependencies. Strings are length-prefixed UTF-8, counts
// and weights decimal texts ("dec"), flags and compress types 32-bit little-endian, bools one byte.
class DependBinaryFile {
public:
    struct FileHeader {
        std::string version;
        int32_t abFileCount = 0;
        int32_t Flag = 0;

        void LoadFromStream(std::istream& stream);
        void SaveToStream(std::ostream& stream) const;
    };

    struct ABFileHeader {
        int32_t subFileCount = 0;
        int32_t dependFileCount = 0;
        bool isScene = false;
        bool isMainAsset = false;
        int32_t compressType = 0;  // an AssetCompressType
        std::string abFileName;

        void LoadFromStream(std::istream& stream);
        void SaveToStream(std::ostream& stream) const;
    };

    struct SubFileInfo {
        std::string fileName;
        std::string shaderName;

        void LoadFromStream(std::istream& stream);
        void SaveToStream(std::ostream& stream) const;
    };

    struct DependInfo {
        std::string abFileName;
        int32_t refCount = 0;

        void LoadFromStream(std::istream& stream);
        void SaveToStream(std::ostream& stream) const;
    };

    // One bundle block as read, entries in file order.
    struct Block {
        ABFileHeader header;
        std::vector<SubFileInfo> subFiles;
        std::vector<DependInfo> depends;
    };

    static inline const std::string _CurrVersion = "_D01";
    static constexpr int32_t FLAG_UNCOMPRESS = 0;
    static constexpr int32_t FLAG_FLATBUFFER = 1;

    DependBinaryFile() = delete;

    // A read past the end of the data leaves the stream failed; the primitives' end-of-stream values
    // are then in the record.
    static FileHeader LoadFileHeader(std::istream& stream);
    static ABFileHeader LoadABFileHeader(std::istream& stream);
    static SubFileInfo LoadSubInfo(std::istream& stream);
    static DependInfo LoadDependInfo(std::istream& stream);

    static bool CheckFileHeader(const FileHeader& header);

    // Reads the header and every block into `blocks`, in file order. False, with the logged error and
    // `blocks` untouched, for a wrong version and for data that ends before its counts say. A block
    // naming a bundle that could leave the bundle folders is logged and skipped.
    static bool LoadBlocks(std::istream& stream, std::vector<Block>& blocks);
};

}  // namespace NsLib::ResMgr
