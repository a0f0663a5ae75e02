#include "startup/TavrixHotUpdater.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resources/FilePathMgr.h"
#include "startup/AutoUpdateMgr.h"
#include "tests/foundation/SingletonReset.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/startup/HttpTesting.h"
#include "tests/startup/UpdateServing.h"

namespace TavrixStatic {
namespace {

using AutoUpdate::AutoUpdateMgr;
using StartupTesting::PublishedVersion;

class TavrixHotUpdaterTest : public StartupTesting::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        Testing::ResetSingleton<Utils::FilePathMgr>();
        Testing::ResetSingleton<AutoUpdateMgr>();
        std::filesystem::create_directories(m_app->PersistentDataPath());
        m_panel = m_app->CreateWorldObject("HotUpdate");
        m_panel->SetActive(false);
        const auto slider = m_app->CreateWorldObject("Slider");
        slider->GetTransform()->SetParent(m_panel->GetTransform());
        m_slider = slider->AddComponent<Engine::Slider>();
        const auto total = m_app->CreateWorldObject("TotalText");
        total->GetTransform()->SetParent(m_panel->GetTransform());
        m_size = total->AddComponent<Engine::Text>();
        m_size->SetText("stale");
        m_launcher.m_tipText = m_app->CreateWorldObject("TipText")->AddComponent<Engine::Text>();
        const auto box = m_app->CreateWorldObject("MessagePanel");
        m_launcher.m_messagePanel = box->AddComponent<StaticMessagePanel>();
        m_launcher.m_messagePanel->m_contentText = box->AddComponent<Engine::Text>();
        m_launcher.StartLoadRes = [this] { ++m_handedBack; };
    }
    void TearDown() override {
        m_updater.reset();
        Testing::ResetSingleton<AutoUpdateMgr>();
        HttpTest::TearDown();
        m_app.reset();
        Testing::ResetSingleton<Utils::FilePathMgr>();
    }

    void Ship(const PublishedVersion& version) {
        StartupTesting::WriteFile(m_app->StreamingAssetsPath() / "version.txt", version.VersionTxt());
        StartupTesting::WriteFile(m_app->StreamingAssetsPath() / "fileList.txt", version.FileList());
    }

    // Frames until the launcher has control back or a box is shown; the tips seen on the way.
    std::vector<std::string> RunToEnd() {
        std::vector<std::string> tips;
        for (int i = 0; i < 2000 && m_handedBack == 0 && !BoxShown(); ++i) {
            m_app->Step(0.016f);
            m_updater->Update();
            if (tips.empty() || tips.back() != m_launcher.m_tipText->GetText()) {
                tips.push_back(m_launcher.m_tipText->GetText());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return tips;
    }
    bool BoxShown() const {
        return m_launcher.m_messagePanel->GetWorldObject()->ActiveSelf() &&
               m_launcher.m_messagePanel->m_clickCallback;
    }

    Engine::Testing::TempFolder m_folder;
    std::unique_ptr<Engine::Application> m_app =
        std::make_unique<Engine::Application>(Engine::Testing::TestSettings(m_folder.Path()));
    Engine::Ptr<Engine::WorldObject> m_panel;
    Engine::Ptr<Engine::Slider> m_slider;
    Engine::Ptr<Engine::Text> m_size;
    TavrixHotUpdater::Launcher m_launcher;
    std::optional<TavrixHotUpdater> m_updater;
    int m_handedBack = 0;
};

TEST_F(TavrixHotUpdaterTest, NothingNewerHandsBackWithoutShowingTheBar) {
    const PublishedVersion version{"1", {{"a.bundle", "a"}}};
    Ship(version);
    version.Publish(Serve());
    m_updater.emplace(m_launcher, m_panel, m_server->Url("/files/res"));
    EXPECT_TRUE(m_panel->ActiveSelf());
    EXPECT_FALSE(m_slider->GetWorldObject()->ActiveSelf());
    EXPECT_EQ(m_size->GetText(), "");
    EXPECT_EQ(RunToEnd(), (std::vector<std::string>{"检查版本信息中"}));
    EXPECT_EQ(m_handedBack, 1);
    EXPECT_FALSE(m_panel->ActiveSelf());
    EXPECT_FALSE(m_slider->GetWorldObject()->ActiveSelf());
}

TEST_F(TavrixHotUpdaterTest, DownloadsShowTheBarAndTheSizesInMiB) {
    Ship(PublishedVersion{"1", {{"a.bundle", "a"}}});
    PublishedVersion{"2", {{"a.bundle", std::string(15729, 'n')}}}.Publish(Serve());
    m_updater.emplace(m_launcher, m_panel, m_server->Url("/files/res"));
    const std::vector<std::string> tips = RunToEnd();
    EXPECT_EQ(tips.front(), "检查版本信息中");
    EXPECT_EQ(tips.back(), "下载更新文件中...");
    m_updater->Update();
    EXPECT_EQ(m_size->GetText(), "0.02M/0.02M");
    EXPECT_FLOAT_EQ(m_slider->Value(), 1);
    EXPECT_EQ(m_handedBack, 1);
}

TEST_F(TavrixHotUpdaterTest, AnErrorOffersARetryThatStartsAgain) {
    Ship(PublishedVersion{"1", {{"a.bundle", "a"}}});
    Serve();  // no version published: the request fails
    m_launcher.m_messagePanel->GetWorldObject()->SetActive(false);
    m_updater.emplace(m_launcher, m_panel, m_server->Url("/files/res"));
    RunToEnd();
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(m_launcher.m_messagePanel->m_contentText->GetText(), "更新资源发生错误, 请检查网络后重试。");
    EXPECT_EQ(m_handedBack, 0);

    PublishedVersion{"1", {{"a.bundle", "a"}}}.Publish(*m_server);
    m_launcher.m_tipText->SetText("");
    m_launcher.m_messagePanel->OkCallback();
    EXPECT_EQ(RunToEnd(), (std::vector<std::string>{"检查版本信息中"}));
    EXPECT_EQ(m_handedBack, 1);
}

}  // namespace
}  // namespace TavrixStatic
