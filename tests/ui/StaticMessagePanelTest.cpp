#include "ui/StaticMessagePanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/engine/EngineTestSupport.h"

namespace {

class StaticMessagePanelTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        const auto go = m_app->CreateWorldObject("Panel");
        m_panel = go->AddComponent<StaticMessagePanel>();
        m_panel->m_contentText = m_app->CreateWorldObject("Content")->AddComponent<Engine::Text>();
        go->SetActive(false);
    }

    Engine::Ptr<StaticMessagePanel> m_panel;
};

TEST_F(StaticMessagePanelTest, TheButtonHidesThePanelAndRunsTheLatestCallbackOnce) {
    std::vector<std::string> heard;
    m_panel->ShowMessageBox("first", [&heard] { heard.push_back("first"); });
    m_panel->ShowMessageBox("当前版本过低", [&heard] { heard.push_back("second"); });
    EXPECT_TRUE(m_panel->GetWorldObject()->ActiveSelf());
    EXPECT_EQ(m_panel->m_contentText->GetText(), "当前版本过低");
    m_panel->OkCallback();
    EXPECT_FALSE(m_panel->GetWorldObject()->ActiveSelf());
    m_panel->OkCallback();
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
}

TEST_F(StaticMessagePanelTest, ACallbackThatShowsThePanelAgainKeepsItsOwnCallback) {
    int again = 0;
    m_panel->ShowMessageBox("one", [&] { m_panel->ShowMessageBox("two", [&again] { ++again; }); });
    m_panel->OkCallback();
    EXPECT_TRUE(m_panel->GetWorldObject()->ActiveSelf());
    EXPECT_EQ(m_panel->m_contentText->GetText(), "two");
    m_panel->OkCallback();
    EXPECT_EQ(again, 1);
}

}  // namespace
