#include "startup/UpdateFileName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/engine/EngineTestSupport.h"

namespace AutoUpdate {
namespace {

TEST(UpdateFileNameTest, HostileNamesNeverResolve) {
    Engine::Testing::TempFolder folder;
    const std::filesystem::path w = folder.Path() / "W";
    std::filesystem::create_directories(w);
    std::filesystem::create_directories(folder.Path() / "outside");
    std::filesystem::create_directory_symlink(folder.Path() / "outside", w / "link");
    // A link inside W that leads back to W names W itself, which is no file of it.
    std::filesystem::create_directory_symlink(w, w / "self");
    const std::string hostile[] = {"../x",  "/etc/x", "a\\b",      "C:x", "a//b",
                                   "a/./b", "a/",     "",          ".",   std::string("a\0b", 3),
                                   "a\tb",  "link/x", "a/../../x", "self"};
    for (const std::string& name : hostile) {
        EXPECT_FALSE(UpdateFileName::Resolve(w, name)) << name;
    }
    EXPECT_EQ(UpdateFileName::Resolve(w, "a/b.ab"), std::filesystem::weakly_canonical(w / "a/b.ab"));
    EXPECT_TRUE(UpdateFileName::Resolve(w.string() + "/", "x"));
}

TEST(UpdateFileNameTest, AnMd5IsThirtyTwoHexadecimalDigits) {
    EXPECT_TRUE(UpdateFileName::IsMd5("0cc175b9c0f1b6a831c399e269772661"));
    EXPECT_TRUE(UpdateFileName::IsMd5("0CC175B9C0F1B6A831C399E269772661"));
    EXPECT_FALSE(UpdateFileName::IsMd5("0cc175b9c0f1b6a831c399e26977266"));
    EXPECT_FALSE(UpdateFileName::IsMd5("0cc175b9c0f1b6a831c399e26977266g"));
    EXPECT_FALSE(UpdateFileName::IsMd5("../175b9c0f1b6a831c399e269772661"));
}

}  // namespace
}  // namespace AutoUpdate
