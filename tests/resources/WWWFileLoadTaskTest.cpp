#include "resources/WWWFileLoadTask.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/AssetBundle.h"
#include "tests/hotupdate/hook/HookTesting.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace NsLib::ResMgr {
namespace {

using Engine::RuntimePlatform;
using Engine::ThreadPriority;

class WWWFileLoadTaskTest : public ::testing::Test {
protected:
    void Start(RuntimePlatform platform) {
        m_app.reset();
        Engine::Settings settings = Engine::Testing::TestSettings(m_folder.Path());
        settings.platform = platform;
        m_app = std::make_unique<Engine::Application>(settings);
        std::filesystem::create_directories(Streaming());
    }
    std::string Streaming() const { return m_app->StreamingAssetsPath().generic_string(); }
    std::string Data() const { return m_app->DataPath().generic_string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Streaming() + "/" + name, std::ios::binary) << bytes;
    }

    Engine::Testing::TempFolder m_folder;
    std::unique_ptr<Engine::Application> m_app;
};

TEST_F(WWWFileLoadTaskTest, StreamingAssetsPathFollowsThePlatform) {
    enum class Base { Streaming, PackageFile, Editor };
    struct Case {
        RuntimePlatform platform;
        bool usePlatform;
        bool fromFile;
        Base base;
        const char* folder;
    };
    const Case cases[] = {
        {RuntimePlatform::Android, true, true, Base::PackageFile, "/Android"},
        {RuntimePlatform::Android, true, false, Base::Streaming, "/Android"},
        {RuntimePlatform::Android, false, false, Base::Streaming, ""},
        {RuntimePlatform::Android, false, true, Base::PackageFile, ""},
        {RuntimePlatform::MacEditor, true, false, Base::Editor, "/Mac"},
        {RuntimePlatform::WindowsEditor, false, true, Base::Editor, ""},
        {RuntimePlatform::WindowsPlayer, true, true, Base::Streaming, "/Windows"},
        {RuntimePlatform::IPhonePlayer, true, false, Base::Streaming, "/IOS"},
        {RuntimePlatform::LinuxPlayer, true, true, Base::Streaming, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::PlatformName(c.platform)) + (c.usePlatform ? " platform" : "") +
                     (c.fromFile ? " from-file" : ""));
        Start(c.platform);
        const std::string base = c.base == Base::Streaming     ? Streaming()
                                 : c.base == Base::PackageFile ? Data() + "!assets"
                                                               : "Assets/StreamingAssets";
        EXPECT_EQ(WWWFileLoadTask::GetStreamingAssetsPath(c.usePlatform, c.fromFile), base + c.folder);
    }
}

TEST_F(WWWFileLoadTaskTest, FileNamesBecomeLoaderUrls) {
    const std::string cwd = std::filesystem::current_path().generic_string();
    Start(RuntimePlatform::WindowsPlayer);
    EXPECT_EQ(WWWFileLoadTask::ConvertToWWWFileName(""), "");
    EXPECT_EQ(WWWFileLoadTask::ConvertToWWWFileName("a/./b.txt"), "file:///" + cwd + "/a/b.txt");
    Start(RuntimePlatform::Android);
    EXPECT_EQ(WWWFileLoadTask::ConvertToWWWFileName("/jar:file:/app.apk!/assets/x"),
              "jar:file:/app.apk!/assets/x");
    Start(RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(WWWFileLoadTask::ConvertToWWWFileName("/srv/x.txt"), "/srv/x.txt");
}

TEST_F(WWWFileLoadTaskTest, PlainFilesKeepBytesAndTextAndBundlesTheirBundle) {
    Start(RuntimePlatform::LinuxPlayer);
    Write("version.txt", "1.0.3");
    Write("ui.ab", Engine::AssetBundle::Write({}, {{"notes.txt", "x"}}));
    Write("empty.txt", "");

    const auto text =
        WWWFileLoadTask::LoadFileAtStreamingAssetsPath("version.txt", false, ThreadPriority::High);
    ASSERT_TRUE(text);
    int reports = 0;
    text->SetOnProcess([&reports](WWWFileLoadTask&) { ++reports; });
    text->Process();
    EXPECT_TRUE(text->IsDoing());
    m_app->Step(0.1f);
    text->Process();
    EXPECT_TRUE(text->IsOk());
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(text->Text(), "1.0.3");
    ASSERT_TRUE(text->ByteData());
    EXPECT_EQ(text->ByteData()->size(), 5u);
    EXPECT_FALSE(text->Bundle());
    EXPECT_EQ(text->Progress(), 1.0f);

    const auto bundle =
        WWWFileLoadTask::LoadFileAtStreamingAssetsPath("ui.ab", false, ThreadPriority::Normal);
    bundle->SetIsUsedCached(true);
    bundle->Process();
    m_app->Step(0.1f);
    bundle->Process();
    EXPECT_TRUE(bundle->IsOk());
    ASSERT_TRUE(bundle->Bundle());
    EXPECT_TRUE(bundle->Bundle()->Contains("notes"));
    EXPECT_FALSE(bundle->ByteData());

    for (const char* name : {"empty.txt", "missing.txt"}) {
        SCOPED_TRACE(name);
        const auto failed =
            WWWFileLoadTask::LoadFileAtStreamingAssetsPath(name, false, ThreadPriority::Normal);
        failed->Process();
        m_app->Step(0.1f);
        failed->Process();
        EXPECT_TRUE(failed->IsFail());
    }
    EXPECT_FALSE(WWWFileLoadTask::Create("", ThreadPriority::Normal));
    EXPECT_TRUE(WWWFileLoadTask("", ThreadPriority::Normal).IsFail());
}

TEST_F(WWWFileLoadTaskTest, ReleasedTasksComeBackEmpty) {
    Start(RuntimePlatform::LinuxPlayer);
    Write("version.txt", "1");
    const auto task =
        WWWFileLoadTask::LoadFileAtStreamingAssetsPath("version.txt", false, ThreadPriority::Low);
    task->SetIsUsedCached(true);
    task->AddResultEvent([](ITask&) {});
    task->Process();
    m_app->Step(0.1f);
    task->Process();
    const int pooled = WWWFileLoadTask::GetPoolCount();
    task->Release();
    task->Release();
    EXPECT_EQ(WWWFileLoadTask::GetPoolCount(), pooled + 1);
    const auto again = WWWFileLoadTask::GetNewTask();
    EXPECT_EQ(again, task);
    EXPECT_FALSE(again->IsUsedCached());
    EXPECT_EQ(again->Result(), 0);
    EXPECT_EQ(again->Progress(), 0.0f);
    EXPECT_FALSE(again->ByteData());
    EXPECT_EQ(again->Text(), "");
    EXPECT_EQ(again->OnResult().Count(), 0u);
    // An empty URL opens no loader: the first poll fails it.
    again->Process();
    EXPECT_TRUE(again->IsFail());
}

TEST(WWWFileLoadTaskHooksTest, SlotsAreFiledUnderTheRuntimeNames) {
    constexpr const char* kType = "NsLib.ResMgr.WWWFileLoadTask";
    const HookTesting::SlotCase cases[] = {
        {kType, "_c__Hotfix_ctor_0", nullptr, "System.Void()"},
        {kType, "_c__Hotfix_ctor_1", nullptr, "System.Void(System.String,Engine.ThreadPriority)"},
        {kType, "__Hotfix_GetStreamingAssetsPath", "GetStreamingAssetsPath",
         "System.String(System.Boolean,System.Boolean)"},
        {kType, "__Hotfix_ConvertToWWWFileName", "ConvertToWWWFileName", "System.String(System.String)"},
        {kType, "__Hotfix_InPool", "InPool", "System.Void(NsLib.ResMgr.WWWFileLoadTask)"},
    };
    HookTesting::ExpectSlotsFiled(cases);
    const HookTesting::ScopedReplacement convert(
        kType, "__Hotfix_ConvertToWWWFileName",
        [](std::span<Runtime::Value>) { return Runtime::Value(std::string("replaced")); });
    EXPECT_EQ(WWWFileLoadTask::ConvertToWWWFileName("x"), "replaced");
}

}  // namespace
}  // namespace NsLib::ResMgr
