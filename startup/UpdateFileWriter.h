#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace AutoUpdate {

// Writes the update's own files ("update.txt", "version.txt", "fileList.txt") to a temporary file
// beside the target and moves it over the target, so an interruption leaves the old or the new file
// whole. A failure is logged and answered with false; the target is then untouched.
class UpdateFileWriter {
public:
    // `write` fills the stream; false from it, or a stream gone bad, fails the save.
    static bool Write(const std::string& fileName, const std::function<bool(std::ostream&)>& write);
};

}  // namespace AutoUpdate
