/*
 * A scrolling grid reuses a small set of cells for a long list, and these tests drive it by
 * setting positions, dragging and stepping frames. The grid calls back with a cell slot and a list
 * index whenever a cell gets an entry, and the fixture records those pairs. Positions grow
 * downward from 0 at the top to the content height less the view height. Rolling and gliding
 * advance in the grid's Update, which has to follow each application step.
 */
#include "ui/InfiniteGridLayoutStatic.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/RectTransform.h"
#include "ui/EventTriggerListener.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace UI {
namespace {

class InfiniteGridLayoutStaticTest : public Engine::Testing::EngineTest {
protected:
    // A viewport 300 wide and `viewHeight` high, cells of 90 x 100.
    std::unique_ptr<InfiniteGridLayoutStatic> Make(float viewHeight, Engine::Vector2 space,
                                                   Engine::Vector2 padding, int xCount) {
        // Every call makes a new viewport and cell template, so the members refer to the latest
        // grid. The bind callback captures the fixture, which outlives the grids the tests hold.
        m_root = m_app->CreateWorldObject("View");
        m_root->AddComponent<Engine::RectTransform>()->SetSizeDelta({300, viewHeight});
        m_cell = m_app->CreateWorldObject("Cell");
        m_cell->AddComponent<Engine::RectTransform>()->SetSizeDelta({90, 100});
        return std::make_unique<InfiniteGridLayoutStatic>(
            m_root->GetComponent<Engine::RectTransform>(), m_cell, space, padding, xCount,
            [this](int32_t slot, int32_t index) { m_bound.emplace_back(slot, index); });
    }
    Engine::Vector3 Position(const InfiniteGridLayoutStatic& grid, size_t slot) const {
        return grid.Cells()[slot].worldObject->GetTransform()->LocalPosition();
    }
    // One frame of `seconds`, and the owner's per-frame call.
    void Frame(InfiniteGridLayoutStatic& grid, float seconds) {
        // The application steps first, so that Update sees the time of this frame.
        m_app->Step(seconds);
        grid.Update();
    }

    Engine::Ptr<Engine::WorldObject> m_root;
    Engine::Ptr<Engine::WorldObject> m_cell;
    // Slot and list index of each binding in the order they came; a test clears it to see just the
    // later ones.
    std::vector<std::pair<int32_t, int32_t>> m_bound;
};

TEST_F(InfiniteGridLayoutStaticTest, CellsCoverTheViewAndOneRowMore) {
    struct Case {
        float viewHeight;
        float rowGap;
        int xCount;
        size_t cells;
    };
    const Case cases[] = {
        {500, 0, 3, 18},    // 3 x (5 + 1)
        {500, 10, 3, 18},   // ceil(500 / 110) = 5
        {0, 0, 2, 2},       // one row at least
        {500, 0, 0, 6},     // one column at least
        {500, -100, 2, 2},  // rows of no height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewHeight);
        const auto grid = Make(c.viewHeight, {0, c.rowGap}, {}, c.xCount);
        EXPECT_EQ(grid->Cells().size(), c.cells);
        EXPECT_EQ(grid->Cells()[0].transform->AnchorMin(), (Engine::Vector2{0.5f, 0.5f}));
        EXPECT_EQ(grid->Cells()[0].worldObject->GetTransform()->Parent(), m_root->GetTransform());
        EXPECT_TRUE(m_bound.empty()) << "nothing is bound before a length is set";
    }
}

TEST_F(InfiniteGridLayoutStaticTest, CellsAreReboundOnlyWhenTheFirstRowChanges) {
    const auto grid = Make(500, {10, 10}, {20, 30}, 3);
    int rowChanges = 0;
    grid->SetRowChangedCallback([&rowChanges] { ++rowChanges; });
    grid->SetLength(100, false);
    // Setting the length binds every cell once, as 100 entries are more than the 18 cells.
    ASSERT_EQ(m_bound.size(), grid->Cells().size());
    EXPECT_EQ(m_bound.front(), std::make_pair(0, 0));
    EXPECT_EQ(rowChanges, 1);
    // Slot 4 is row 1, column 1 (the middle): x 0, y = 0 - 20 - 110 + 250 - 50.
    EXPECT_EQ(Position(*grid, 4), (Engine::Vector3{0, 70, 0}));
    // Column 0 is one step, 90 + 10, left of the middle.
    EXPECT_EQ(Position(*grid, 3).x, -100.0f);

    m_bound.clear();
    grid->SetCurPosition(115);  // (115 - 20) / 110 < 1: the same first row, only moved
    EXPECT_TRUE(m_bound.empty());
    // Scrolling by 115 lifts the cell by as much: 70 + 115.
    EXPECT_EQ(Position(*grid, 4).y, 185.0f);
    // (130 - 20) / 110 = 1, so row 1 is now the first and slot 0 takes entry 3.
    grid->SetCurPosition(130);
    ASSERT_EQ(m_bound.size(), grid->Cells().size());
    EXPECT_EQ(m_bound.front(), std::make_pair(0, 3));
    EXPECT_EQ(rowChanges, 2);
}

TEST_F(InfiniteGridLayoutStaticTest, LengthSetsTheContentHeightAndHidesCellsPastTheEnd) {
    const auto grid = Make(500, {0, 10}, {20, 30}, 3);
    grid->SetLength(10, false);  // 4 rows: 30 + 20 + 440 - 10 = 480, shorter than the view
    grid->SetCurPosition(200);
    EXPECT_EQ(grid->CurPosition(), 0.0f) << "a list shorter than the view stays at the top";
    // Ten entries fill slots 0 to 9; the cells after them are hidden, not destroyed, as a longer
    // list may need them again.
    EXPECT_TRUE(grid->Cells()[9].worldObject->ActiveSelf());
    EXPECT_FALSE(grid->Cells()[10].worldObject->ActiveSelf());
    grid->SetLength(0, false);
    EXPECT_FALSE(grid->Cells()[0].worldObject->ActiveSelf());
}

TEST_F(InfiniteGridLayoutStaticTest, RollingToTheLastEntriesEndsAtTheBottomAndCallsBack) {
    const auto grid = Make(500, {0, 0}, {0, 0}, 3);
    grid->SetLength(300, false);  // 100 rows: the range is [0, 9500]
    bool done = false;
    // Entry 299 is in row 99, whose top is at 9900. That is past the end of the range, so the roll
    // has to stop at 9500.
    grid->RollToIndex(299, 0.5f, [&done] { done = true; });
    // Ten frames of 0.1 s are twice the roll's duration, which bounds the loop if the callback
    // does not come.
    for (int i = 0; i < 10 && !done; ++i) {
        Frame(*grid, 0.1f);
    }
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(grid->CurPosition(), 9500.0f);
    // Cells past the end of the list are not bound, so the last binding is the last entry.
    EXPECT_EQ(m_bound.back().second, 299);
}

TEST_F(InfiniteGridLayoutStaticTest, ADragGlidesOnInItsDirectionAboveTheThreshold) {
    const auto grid = Make(500, {0, 0}, {0, 0}, 1);
    grid->SetLength(1000, false);
    const auto listener = EventTriggerListener::Get(m_root);
    int ownDrags = 0;
    // Added after the grid has subscribed to the same listener, so neither may replace the other.
    listener->onDrag += [&ownDrags](const Engine::PointerEventData&) { ++ownDrags; };

    struct Case {
        float perFrame;
        bool glides;
    };
    // Moves of 20 per 0.1 s frame sample a velocity of -80 x min(1, 1), past the threshold of 20;
    // moves of 2 sample -8.
    for (const Case c : {Case{20, true}, Case{2, false}}) {
        SCOPED_TRACE(c.perFrame);
        // A start well inside the range keeps the ends from cutting the drag or the glide short.
        grid->SetCurPosition(1000);
        listener->OnBeginDrag({});
        for (int i = 0; i < 3; ++i) {
            listener->OnDrag({{}, {0, c.perFrame}});
            Frame(*grid, 0.1f);
        }
        const float released = grid->CurPosition();
        // Dragging moves the list one to one: 1060 after three moves of 20, 1006 after three of 2.
        EXPECT_FLOAT_EQ(released, 1000 + 3 * c.perFrame);
        listener->OnEndDrag({});
        for (int i = 0; i < 10; ++i) {
            Frame(*grid, 0.1f);
        }
        // The glide covers -velocity: 80 onward, in the drag's direction.
        EXPECT_FLOAT_EQ(grid->CurPosition(), c.glides ? released + 80 : released);
    }
    EXPECT_EQ(ownDrags, 6) << "the scroller's handlers join what was subscribed";
}

TEST_F(InfiniteGridLayoutStaticTest, AFrameWithoutTimeSamplesNoVelocity) {
    const auto grid = Make(500, {0, 0}, {0, 0}, 1);
    grid->SetLength(1000, false);
    grid->OnBeginDrag({});
    grid->OnDrag({{}, {0, 50}});
    Frame(*grid, 0.0f);  // a sample here would divide by zero and spoil every later one
    grid->OnDrag({{}, {0, 50}});
    Frame(*grid, 0.1f);  // (0 - 100) x 0.4 / 0.1: a velocity of -400, gliding 400 on
    grid->OnEndDrag({});
    for (int i = 0; i < 10; ++i) {
        Frame(*grid, 0.1f);
    }
    // The two drags give 100 and the glide adds 400.
    EXPECT_FLOAT_EQ(grid->CurPosition(), 500.0f);
}

TEST_F(InfiniteGridLayoutStaticTest, HittingAnEndStopsTheGlide) {
    const auto grid = Make(500, {0, 0}, {0, 0}, 1);
    grid->SetLength(10, false);  // range [0, 500]
    grid->SetCurPosition(450);
    grid->OnBeginDrag({});
    // The drag reaches 470 and the glide would go on by 80 to 550, so the end at 500 cuts it off.
    grid->OnDrag({{}, {0, 20}});
    Frame(*grid, 0.1f);
    grid->OnEndDrag({});
    for (int i = 0; i < 10; ++i) {
        Frame(*grid, 0.1f);
    }
    EXPECT_EQ(grid->CurPosition(), 500.0f);
    // A new drag starts from rest: the glide is gone.
    grid->OnBeginDrag({});
    // There is no drag movement in this frame, so a glide still stored would be the one thing able
    // to move the list.
    Frame(*grid, 0.1f);
    EXPECT_EQ(grid->CurPosition(), 500.0f);
}

TEST_F(InfiniteGridLayoutStaticTest, AScrollerGoneBeforeItsViewportIsNoLongerCalled) {
    auto grid = Make(500, {0, 0}, {0, 0}, 1);
    grid->SetLength(1000, false);
    // The viewport and its listener live on, so the grid has to take its handlers off when it is
    // destroyed. The test passes if the drag that follows does no harm.
    grid.reset();
    EventTriggerListener::Get(m_root)->OnDrag({{}, {0, 10}});  // would reach the freed scroller
}

}  // namespace
}  // namespace UI
