#include "startup/UpdateFileWriter.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/engine/Log.h"

namespace AutoUpdate {

bool UpdateFileWriter::Write(const std::string& fileName, const std::function<bool(std::ostream&)>& write) {
    const std::string temporary = fileName + ".tmp";
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        written = out && write(out);
        out.flush();
        written = written && out.good();
    }
    std::error_code error;
    if (written) {
        std::filesystem::rename(temporary, fileName, error);
        if (!error) {
            return true;
        }
    }
    Engine::Debug::LogError("[AutoUpdate] cannot save " + fileName);
    std::filesystem::remove(temporary, error);
    return false;
}

}  // namespace AutoUpdate
