// The progress file on any bytes: every record an accepted file holds names a plain file of W by a
// well-formed MD5, and a refused file leaves the records it would have replaced as they were.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/FuzzInput.h"
#include "startup/AutoUpdateCfgFile.h"
#include "startup/UpdateFileName.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string kWritePath = "/nonexistent-tavrix-w/W";
    const std::string kept(32, 'a');
    AutoUpdate::AutoUpdateCfgFile file;
    file.AddOrSet({kept, 7, true});
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    if (!file.LoadBinary(in)) {
        const auto records = file.ToArray();
        TAVRIX_FUZZ_CHECK(records.size() == 1 && records[0].fileContentMd5 == kept &&
                          records[0].readBytes == 7);
        return 0;
    }
    for (const auto& record : file.ToArray()) {
        TAVRIX_FUZZ_CHECK(AutoUpdate::UpdateFileName::IsMd5(record.fileContentMd5));
        TAVRIX_FUZZ_CHECK(AutoUpdate::UpdateFileName::Resolve(kWritePath, record.fileContentMd5).has_value());
    }
    return 0;
}
