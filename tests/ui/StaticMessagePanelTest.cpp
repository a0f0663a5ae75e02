/*
 * Tests a message panel in two ways: built by hand, and loaded from a JSON scene. The first tests
 * follow ShowMessageBox, which shows the panel with a text and a callback, and OkCallback, which
 * hides it and uses the callback up. The scene test checks how the panel finds its content text by
 * path and when a failed search is logged as an error.
 */
#include "ui/StaticMessagePanel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/WorldObject.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

class StaticMessagePanelTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        const auto go = m_app->CreateWorldObject("Panel");
        m_panel = go->AddComponent<StaticMessagePanel>();
        m_panel->m_contentText = m_app->CreateWorldObject("Content")->AddComponent<Engine::Text>();
        // Starts hidden, so the tests see ShowMessageBox itself make the panel active.
        go->SetActive(false);
    }

    Engine::Ptr<StaticMessagePanel> m_panel;
};

TEST_F(StaticMessagePanelTest, TheButtonHidesThePanelAndRunsTheLatestCallbackOnce) {
    std::vector<std::string> heard;
    m_panel->ShowMessageBox("first", [&heard] { heard.push_back("first"); });
    // Shown again before the button is pressed: the new text and callback replace the old ones,
    // and "first" is never heard.
    m_panel->ShowMessageBox("当前版本过低", [&heard] { heard.push_back("second"); });
    EXPECT_TRUE(m_panel->GetWorldObject()->ActiveSelf());
    EXPECT_EQ(m_panel->m_contentText->GetText(), "当前版本过低");
    m_panel->OkCallback();
    EXPECT_FALSE(m_panel->GetWorldObject()->ActiveSelf());
    // A second press finds no callback left, so "second" stays in the list just once.
    m_panel->OkCallback();
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
}

TEST_F(StaticMessagePanelTest, ACallbackThatShowsThePanelAgainKeepsItsOwnCallback) {
    int again = 0;
    // The callback of "one" shows "two" while OkCallback is still running. Hiding the panel or
    // clearing the callback after the call, rather than before it, would undo the new message.
    m_panel->ShowMessageBox("one", [&] { m_panel->ShowMessageBox("two", [&again] { ++again; }); });
    m_panel->OkCallback();
    EXPECT_TRUE(m_panel->GetWorldObject()->ActiveSelf());
    EXPECT_EQ(m_panel->m_contentText->GetText(), "two");
    m_panel->OkCallback();
    EXPECT_EQ(again, 1);
}

// Scenes name the panel's content text by its path below the panel.
TEST_F(StaticMessagePanelTest, AScenePanelFindsTheContentTextItNames) {
    // The scene names its components by type, so both types are registered before it is read.
    Engine::Text::Register();
    StaticMessagePanel::Register();
    const struct {
        const char* what;
        const char* panel;  // the panel component's fields
        const char* text;   // the text the found content shows, or null for none
    } cases[] = {
        {"a child", R"("contentText": "Frame/Content")", "below"},
        {"the panel's own object", R"("contentText": "")", "own"},
        {"no such object", R"("contentText": "Frame/Missing")", nullptr},
        {"none named", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The comma comes with the field, because a comma with nothing after it would not parse as
        // JSON.
        const std::string fields = *c.panel ? std::string(", ") + c.panel : std::string();
        // The panel's object and Frame/Content each hold a Text, with different words, so the text
        // found tells which object the path led to.
        const std::string scene =
            R"({"components": [{"type": "Text", "text": "own"}, {"type": "StaticMessagePanel")" + fields +
            R"(}], "children": [{"name": "Frame", "children": [{"name": "Content",
                                  "components": [{"type": "Text", "text": "below"}]}]}]})";
        std::string error;
        const auto prefab = Engine::TemplateReader::Read(nlohmann::json::parse(scene), "MessagePanel", error);
        ASSERT_TRUE(prefab) << error;
        // Capture starts after the template is read, so the count covers what instantiating the
        // panel logs.
        const Engine::LogCapture log;
        const auto panel =
            Engine::WorldObject::Instantiate(*prefab, *m_app)->GetComponent<StaticMessagePanel>();
        ASSERT_TRUE(panel);
        if (c.text) {
            ASSERT_TRUE(panel->m_contentText);
            EXPECT_EQ(panel->m_contentText->GetText(), c.text);
        } else {
            EXPECT_FALSE(panel->m_contentText);
        }
        // Only a path that finds no text is an error.
        EXPECT_EQ(log->Count(Engine::LogType::Error), std::string(c.what) == "no such object" ? 1u : 0u);
    }
    // A path must be a string; a number makes the read fail.
    EXPECT_FALSE(Engine::Testing::Reads(R"({"type": "StaticMessagePanel", "contentText": 3})"));
}

}  // namespace
