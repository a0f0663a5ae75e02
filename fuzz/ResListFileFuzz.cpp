// The file list on any text: every name an accepted list holds resolves inside W with a well-formed
// MD5, and a refused list leaves the list it replaced as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzInput.h"
#include "startup/ResListFile.h"
#include "startup/UpdateFileName.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string kWritePath = "/nonexistent-tavrix-w/W";
    const std::string text(reinterpret_cast<const char*>(data), size);

    ResListFile list;
    TAVRIX_FUZZ_CHECK(list.Load("kept/file.bin=0cc175b9c0f1b6a831c399e269772661;1;True\n"));
    const auto before = list.AllToDiffInfos();
    if (!list.Load(text)) {
        const auto after = list.AllToDiffInfos();
        TAVRIX_FUZZ_CHECK(after.size() == before.size() && after[0].fileName == before[0].fileName);
        return 0;
    }
    for (const auto& info : list.AllToDiffInfos()) {
        TAVRIX_FUZZ_CHECK(AutoUpdate::UpdateFileName::Resolve(kWritePath, info.fileName).has_value());
        TAVRIX_FUZZ_CHECK(AutoUpdate::UpdateFileName::IsMd5(info.fileContentMd5));
        TAVRIX_FUZZ_CHECK(list.GetFileContentMd5(info.fileName) == info.fileContentMd5);
    }
    return 0;
}
