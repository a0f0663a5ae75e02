#include "platform/engine/FileBytes.h"

#include <array>
#include <fstream>

namespace Engine {

bool ReadFileBytes(const std::filesystem::path& file, std::string& bytes) {
    bytes.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    // istream::read turns a failing buffer (a folder: "Is a directory") into badbit, where a
    // stream iterator would let the buffer's std::ios_failure escape.
    std::array<char, 64 * 1024> buffer;
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        bytes.append(buffer.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
        bytes.clear();
        return false;
    }
    return true;
}

}  // namespace Engine
