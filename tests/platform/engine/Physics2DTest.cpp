/*
 * Places box colliders in the world and checks which of them a point query reports and in what
 * order. Box creates a collider on an object of its own, and Hits turns a query result into object
 * names, so that expectations read as plain lists. Colliders answer in the order in which they
 * became enabled, so the order of the calls in a test matters. The last test reads boxes from JSON
 * and queries the instance made from them.
 */
#include "platform/engine/Physics2D.h"

#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/WorldObject.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

class Physics2DTest : public Testing::EngineTest {
protected:
    Ptr<BoxCollider2D> Box(const std::string& name, int layer, Vector2 at, Vector2 size, bool trigger) {
        const Ptr<WorldObject> object = m_app->CreateWorldObject(name);
        object->SetLayer(layer);
        object->GetTransform()->SetPosition({at.x, at.y, 0.0f});
        const Ptr<BoxCollider2D> box = object->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    // The names of the objects hit, in the order reported.
    static std::vector<std::string> Hits(Vector2 point, ContactFilter2D filter, size_t room = 10) {
        std::array<Ptr<Collider2D>, 10> results;
        // The span limits how many hits may be written. It is cut from an array of ten, so room
        // must not exceed 10; only the first count entries are filled and read.
        const int count = Physics2D::OverlapPoint(point, filter, std::span(results).first(room));
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(results[size_t(i)]->GetWorldObject()->Name());
        return names;
    }
};

TEST_F(Physics2DTest, PointQueryTakesLayersAndTriggersAsFiltered) {
    Box("Area", 30, {10, 0}, {4, 4}, true);
    Box("House", 31, {10, 0}, {2, 2}, false);
    Box("Ground", 0, {10, 0}, {8, 8}, false);
    // Layers 30 and 31 as a bit mask. Bit 31 is the sign bit of an int, so it is shifted as
    // unsigned and then cast.
    const int village = (1 << 30) | int(1u << 31);
    // Area covers x 8 to 12, House 9 to 11 and Ground 6 to 14. The default filter leaves out the
    // trigger Area but takes the other two, whatever their layer. A mask of -1 has all bits set,
    // so (13,3) finds Ground, which the village mask would leave out.
    const struct {
        Vector2 point;
        ContactFilter2D filter;
        std::vector<std::string> hits;
    } cases[] = {
        {{10, 0}, {village, true}, {"Area", "House"}},
        {{10, 0}, {village, false}, {"House"}},
        {{10, 0}, {}, {"House", "Ground"}},
        {{12, 2}, {village, true}, {"Area"}},  // the edge counts
        {{12.01f, 0}, {village, true}, {}},
        {{13, 3}, {-1, true}, {"Ground"}},
        {{10, 0}, {1 << 30, true}, {"Area"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hits(c.point, c.filter), c.hits) << c.point.x << ", " << c.point.y;
    // No more than the room given.
    EXPECT_EQ(Hits({10, 0}, {-1, true}, 2), (std::vector<std::string>{"Area", "House"}));
}

TEST_F(Physics2DTest, OnlyEnabledCollidersOfActiveObjectsAnswer) {
    const Ptr<BoxCollider2D> first = Box("First", 0, {0, 0}, {2, 2}, false);
    const Ptr<BoxCollider2D> second = Box("Second", 0, {0, 0}, {2, 2}, false);
    const Ptr<BoxCollider2D> third = Box("Third", 0, {0, 0}, {2, 2}, false);
    // Three ways to fall silent: the collider is disabled, its object is inactive, or its object
    // is destroyed.
    first->SetEnabled(false);
    second->GetWorldObject()->SetActive(false);
    Object::DestroyImmediate(Ptr<Object>(third->GetWorldObject()));
    EXPECT_TRUE(Hits({0, 0}, {}).empty());
    // Enabled again, a collider answers after those enabled before it.
    second->GetWorldObject()->SetActive(true);
    // First was created before Second but is enabled again after it, so it now answers last.
    first->SetEnabled(true);
    EXPECT_EQ(Hits({0, 0}, {}), (std::vector<std::string>{"Second", "First"}));
}

TEST_F(Physics2DTest, TheBoxFollowsItsObjectsPlacement) {
    const Ptr<BoxCollider2D> box = Box("Turned", 0, {5, 5}, {4, 2}, false);
    // The offset of 1 doubles under the scale and turns with the box, which moves the centre from
    // (5,5) to (5,7). The length of 4 doubles to 8 along y, and the height of 2 stays as the width
    // along x.
    box->SetOffset({1, 0});
    box->GetTransform()->SetLocalRotation(Quaternion::AngleAxis(90.0f, {0, 0, 1}));
    box->GetTransform()->SetLocalScale({2, 1, 1});
    // Local x runs along world y, twice as long: the box covers x 4 to 6, y 3 to 11.
    const struct {
        Vector2 point;
        bool hit;
    } cases[] = {{{5, 7}, true},     {{5, 10.9f}, true}, {{5, 11.1f}, false},
                 {{5, 2.9f}, false}, {{6.5f, 7}, false}, {{4.1f, 3.1f}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(box->OverlapPoint(c.point), c.hit) << c.point.x << ", " << c.point.y;
}

TEST_F(Physics2DTest, TemplatesAuthorLayersAndBoxesAndInstancesCarryThem) {
    // Registered before the read, so that the type name in the JSON is known to the reader.
    BoxCollider2D::Register();
    std::string error;
    const auto prefab = TemplateReader::Read(
        nlohmann::json::parse(R"({"layer": 30, "components": [{"type": "BoxCollider2D", "size": [2, 4],
                                  "offset": [1, 0], "isTrigger": true}]})"),
        "Gate", error);
    ASSERT_TRUE(prefab) << error;
    // This overload is told which application receives the copy.
    const Ptr<WorldObject> gate = WorldObject::Instantiate(*prefab, *m_app);
    EXPECT_EQ(gate->Layer(), 30);
    const Ptr<BoxCollider2D> box = gate->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Size(), (Vector2{2, 4}));
    // The gate stands at the origin, so size (2,4) and offset (1,0) cover x 0 to 2 and y -2 to 2,
    // with this point on the upper edge. Without the offset the box would cover x -1 to 1, miss
    // this point and catch the next one.
    EXPECT_EQ(Hits({1.5f, 2.0f}, {1 << 30, true}), (std::vector<std::string>{"Gate"}));
    EXPECT_TRUE(Hits({-0.5f, 0.0f}, {1 << 30, true}).empty());

    // In turn: a layer above 31, a layer that is no number, a size with one part, a negative size,
    // a trigger flag that is no boolean, and an unknown field.
    const char* refused[] = {R"({"layer": 32})",
                             R"({"layer": "UI"})",
                             R"({"components": [{"type": "BoxCollider2D", "size": [1]}]})",
                             R"({"components": [{"type": "BoxCollider2D", "size": [-1, 1]}]})",
                             R"({"components": [{"type": "BoxCollider2D", "isTrigger": 1}]})",
                             R"({"components": [{"type": "BoxCollider2D", "radius": 1}]})"};
    for (const char* text : refused) {
        // Made anew for each text, so an earlier message cannot stand in for a missing one.
        std::string why;
        EXPECT_FALSE(TemplateReader::Read(nlohmann::json::parse(text), "Bad", why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

}  // namespace
}  // namespace Engine
