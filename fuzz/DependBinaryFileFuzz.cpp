// The bundle manifest reader: it never fails other than by its result, a failed read leaves its output
// as it was, every bundle name it accepts stays inside the bundle folders, and what it read writes back
// to bytes that read the same again.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "platform/engine/ResourceStore.h"
#include "resources/DependBinaryFile.h"

namespace {

using File = NsLib::ResMgr::DependBinaryFile;

// Aborts in every build type, whereas assert would vanish under NDEBUG and let a broken property
// pass unseen.
void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// An empty name counts as inside, since it points at no file; StaysInside is asked only about
// names with text.
bool Inside(const std::string& name) {
    return name.empty() || Engine::ResourceStore::StaysInside(name);
}

// Works on a copy of each block's header and takes both counts from the vectors, so the counts
// written match the records that follow. Each block goes out as header, sub files, then depends,
// and LoadBlocks has to find them in that same order below.
std::string Write(const std::vector<File::Block>& blocks) {
    std::ostringstream out;
    File::FileHeader{File::_CurrVersion, int32_t(blocks.size()), 0}.SaveToStream(out);
    for (const File::Block& block : blocks) {
        File::ABFileHeader header = block.header;
        header.subFileCount = int32_t(block.subFiles.size());
        header.dependFileCount = int32_t(block.depends.size());
        header.SaveToStream(out);
        for (const auto& sub : block.subFiles) {
            sub.SaveToStream(out);
        }
        for (const auto& depend : block.depends) {
            depend.SaveToStream(out);
        }
    }
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::SilenceLog();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    // A marked block stands in the output beforehand. If a refused read cleared the vector,
    // appended to it or overwrote the entry, the check after the failure would see a different
    // size or name.
    std::vector<File::Block> blocks(1);
    blocks[0].header.abFileName = "untouched";
    if (!File::LoadBlocks(in, blocks)) {
        Check(blocks.size() == 1 && blocks[0].header.abFileName == "untouched");
        return 0;
    }
    for (const File::Block& block : blocks) {
        Check(Inside(block.header.abFileName));
        for (const auto& depend : block.depends) {
            Check(Inside(depend.abFileName));
        }
    }
    // The comparison is between records, not bytes: the blocks are written out, read again and
    // matched field by field. The counts kept in the headers are left out of it, because Write
    // recomputes them.
    std::istringstream again(Write(blocks));
    std::vector<File::Block> reread;
    Check(File::LoadBlocks(again, reread));
    // The block counts have to match before the loop, which uses an index into blocks for reread
    // as well. The check on subFiles and depends sizes does the same for the inner loops.
    Check(reread.size() == blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        const File::Block& a = blocks[i];
        const File::Block& b = reread[i];
        Check(a.header.abFileName == b.header.abFileName && a.header.compressType == b.header.compressType &&
              a.header.isScene == b.header.isScene && a.header.isMainAsset == b.header.isMainAsset);
        Check(a.subFiles.size() == b.subFiles.size() && a.depends.size() == b.depends.size());
        for (size_t j = 0; j < a.subFiles.size(); ++j) {
            Check(a.subFiles[j].fileName == b.subFiles[j].fileName &&
                  a.subFiles[j].shaderName == b.subFiles[j].shaderName);
        }
        for (size_t j = 0; j < a.depends.size(); ++j) {
            Check(a.depends[j].abFileName == b.depends[j].abFileName &&
                  a.depends[j].refCount == b.depends[j].refCount);
        }
    }
    return 0;
}
