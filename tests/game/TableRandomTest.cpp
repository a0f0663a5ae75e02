#include <gtest/gtest.h>

#include "game/TableRandom.h"

namespace {

using Manager::TableRandom;

// A generator whose next draw is `draw`.
Ecs::Math::Random Drawing(uint32_t draw) {
    Ecs::Math::Random random;
    random.state = draw;
    return random;
}

TEST(TableRandomTest, TheFirstEntryWhoseSumPassesTheDrawWins) {
    struct Case {
        int weightA, weightB;
        uint32_t draw;
        char picked;
    };
    // Below 2, a draw under 2^31 is 0 and one from 2^31 on is 1; zero weights fall through to the last.
    const Case cases[] = {
        {1, 1, 1, 'a'}, {1, 1, 0x80000000u, 'b'}, {0, 0, 12345, 'b'}, {3, 1, 0xFFFFFFFFu, 'b'}};
    for (const Case& c : cases) {
        TableRandom<char> table;
        table.Add('a', c.weightA);
        table.Add('b', c.weightB);
        Ecs::Math::Random random = Drawing(c.draw);
        EXPECT_EQ(table.Random(random), c.picked) << c.draw;
    }
}

TEST(TableRandomTest, AnEmptyTableStillAdvancesTheGenerator) {
    TableRandom<int> table;
    table.Add(5, 2);
    table.Clear();
    EXPECT_EQ(table.totalWeight, 0);
    Ecs::Math::Random random = Drawing(1);
    EXPECT_EQ(table.Random(random), 0);
    EXPECT_EQ(random.state, 270369u);
}

}  // namespace
