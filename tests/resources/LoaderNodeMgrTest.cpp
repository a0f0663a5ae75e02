#include "resources/LoaderNodeMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/resources/ResourceTestSupport.h"

namespace {

using NsLib::ResMgr::LoaderNode;
using NsLib::ResMgr::LoaderNodeMgr;
using ResourceTesting::ResourceCacheType;

using ResourceTesting::cRed, ResourceTesting::cBlue, ResourceTesting::cFace;

// What a progress callback heard: the file it stands for, when, and what it got.
struct Answer {
    std::string name;
    float progress;
    bool finished;
    std::shared_ptr<Engine::Object> object;
};

class LoaderNodeMgrTest : public ResourceTesting::ResourceTest {
protected:
    template <class T>
    LoaderNode::OnLoadProgress<T> Record(std::string name) {
        return LoaderNode::OnLoadProgress<T>(
            [this, name](float progress, bool finished, const std::shared_ptr<T>& object) {
                m_answers.push_back({name, progress, finished, object});
            });
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Answer& answer : m_answers) {
            names.push_back(answer.name);
        }
        return names;
    }
    static void UnscaledTick(float seconds) { TimerMgr::Instance().UnScaleTick(seconds); }

    std::vector<Answer> m_answers;
};

TEST_F(LoaderNodeMgrTest, RequestsAreCarriedOutOneFullPauseOfUnscaledTimeApart) {
    LoaderNodeMgr queue(1.0f);
    queue.AddNode(cRed, ResourceCacheType::rctNone, false, Record<Engine::Material>("red"));
    queue.AddNode(cBlue, ResourceCacheType::rctNone, false, Record<Engine::Material>("blue"));
    queue.AddNode(cFace, ResourceCacheType::rctNone, false, Record<Engine::Texture>("face"));
    queue.AddNode(cBlue, ResourceCacheType::rctNone, false, Record<Engine::Texture>("not a texture"));
    // Scaled time does not drive the queue.
    TimerMgr::Instance().ScaleTick(5.0f);
    EXPECT_TRUE(m_answers.empty());

    // Steps that are exact in binary, so the pauses end exactly where the rule says.
    UnscaledTick(0.125f);  // the first request goes at the next tick
    EXPECT_EQ(Names(), (std::vector<std::string>{"red"}));
    UnscaledTick(0.5f);
    EXPECT_EQ(Names().size(), 1u);
    UnscaledTick(0.5f);  // 1.0 s since the first
    EXPECT_EQ(Names(), (std::vector<std::string>{"red", "blue"}));
    UnscaledTick(0.75f);
    UnscaledTick(0.5f);  // 1.25 s
    EXPECT_EQ(Names(), (std::vector<std::string>{"red", "blue", "face"}));
    UnscaledTick(0.75f);  // the 0.25 s overrun is not carried over: a full pause is still running
    EXPECT_EQ(Names().size(), 3u);
    UnscaledTick(0.25f);
    EXPECT_EQ(Names().back(), "not a texture");
    EXPECT_EQ(m_answers.back().object, nullptr);
    EXPECT_EQ(queue.Count(), 0);
    ASSERT_NE(m_answers[0].object, nullptr);
    EXPECT_EQ(m_answers[0].progress, 1.0f);
    EXPECT_TRUE(m_answers[0].finished);

    // An idle queue starts the next request at once.
    UnscaledTick(0.1f);
    queue.AddNode(cRed, ResourceCacheType::rctNone, false, Record<Engine::Material>("again"));
    UnscaledTick(0.1f);
    EXPECT_EQ(Names().back(), "again");
}

TEST_F(LoaderNodeMgrTest, ALaterRequestForAWaitingFileAndKindIsAnsweredByTheWaitingOne) {
    LoaderNodeMgr queue(1.0f);
    queue.AddNode(cRed, ResourceCacheType::rctRefAdd, false, Record<Engine::Material>("first"));
    queue.AddNode(cRed, ResourceCacheType::rctRefAdd, false, Record<Engine::Material>("second"));
    queue.AddNode(cRed, ResourceCacheType::rctRefAdd, typeid(Engine::Material), false, {});
    queue.AddNode(cRed, ResourceCacheType::rctRefAdd, false, Record<Engine::Texture>("other kind"));
    EXPECT_EQ(queue.Count(), 2);

    UnscaledTick(0.1f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
    ASSERT_NE(m_answers[0].object, nullptr);
    EXPECT_EQ(m_answers[0].object, m_answers[1].object);
    // Each caller answered holds its own reference; the one without a callback took none.
    EXPECT_EQ(RefCount(m_answers[0].object.get()), 2);

    // Carried out, the same request is a new one.
    queue.AddNode(cRed, ResourceCacheType::rctRefAdd, false, Record<Engine::Material>("third"));
    EXPECT_EQ(queue.Count(), 2);
}

TEST_F(LoaderNodeMgrTest, OnlyACallbackOfTheRequestedKindIsAnswered) {
    LoaderNodeMgr queue(0.0f);
    // A kind the queue does not load: dequeued, nothing loaded, nobody called.
    queue.AddNode<Engine::Font>("resources/Binding/Title.ttf", ResourceCacheType::rctRefAdd, false,
                                Record<Engine::Font>("font"));
    // The file loads, but the callback is of another kind.
    queue.AddNode(cRed, ResourceCacheType::rctRefAdd, typeid(Engine::Material), false,
                  std::any(Record<Engine::Texture>("texture")));
    UnscaledTick(0.1f);
    UnscaledTick(0.1f);
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_TRUE(m_answers.empty());
    EXPECT_EQ(RefCount(Mgr().LoadMaterial(cRed, ResourceCacheType::rctNone).get()), 1);
}

TEST_F(LoaderNodeMgrTest, AsynchronousRequestsReportThroughTheFacadeOrAtOnceWhenRefused) {
    LoaderNodeMgr queue(0.0f);
    queue.AddNode(cFace, ResourceCacheType::rctRefAdd, true, Record<Engine::Texture>("face"));
    queue.AddNode("Binding/Red.mat", ResourceCacheType::rctRefAdd, true, Record<Engine::Material>("refused"));
    UnscaledTick(0.1f);
    UnscaledTick(0.1f);
    ASSERT_EQ(Names(), (std::vector<std::string>{"refused"}));
    EXPECT_EQ(m_answers[0].object, nullptr);
    EXPECT_TRUE(m_answers[0].finished);

    for (int frame = 0; frame < 5 && (Names().back() != "face" || !m_answers.back().finished); ++frame) {
        Frame();
    }
    ASSERT_EQ(Names().back(), "face");
    ASSERT_TRUE(m_answers.back().finished);
    ASSERT_NE(m_answers.back().object, nullptr);
    EXPECT_EQ(RefCount(m_answers.back().object.get()), 1);
}

TEST_F(LoaderNodeMgrTest, ClearingDropsTheWaitingRequestsButTheQueueGoesOn) {
    LoaderNodeMgr queue(1.0f);
    queue.AddNode(cRed, ResourceCacheType::rctNone, false, Record<Engine::Material>("red"));
    queue.AddNode(cBlue, ResourceCacheType::rctNone, false, Record<Engine::Material>("blue"));
    queue.Clear();
    UnscaledTick(0.1f);
    EXPECT_TRUE(m_answers.empty());

    queue.AddNode(cRed, ResourceCacheType::rctNone, false, Record<Engine::Material>("red"));
    UnscaledTick(0.1f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"red"}));
}

TEST_F(LoaderNodeMgrTest, ADiscardedQueueGivesItsTimerBack) {
    const int pooled = TimerMgr::Instance().TimerPoolCount();
    {
        LoaderNodeMgr queue(1.0f);
        queue.AddNode(cRed, ResourceCacheType::rctNone, false, Record<Engine::Material>("red"));
        EXPECT_EQ(TimerMgr::Instance().TimerPoolCount(), pooled > 0 ? pooled - 1 : 0);
    }
    EXPECT_EQ(TimerMgr::Instance().TimerPoolCount(), pooled > 0 ? pooled : 1);
    UnscaledTick(0.1f);
    EXPECT_TRUE(m_answers.empty());
}

}  // namespace
