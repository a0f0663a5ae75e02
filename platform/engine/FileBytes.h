#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// The whole content of a file. False for a path that cannot be opened or read, a folder included:
// a read error is reported here rather than thrown out of the stream.
bool ReadFileBytes(const std::filesystem::path& file, std::string& bytes);

}  // namespace Engine
