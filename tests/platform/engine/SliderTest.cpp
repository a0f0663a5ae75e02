/*
 * Reads Slider components from JSON text, makes objects from them and checks the value that each
 * instance carries.
 */
#include "platform/engine/Slider.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/WorldObject.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

class SliderKindTest : public Testing::EngineTest {
protected:
    // The kind must be registered before any text that names it is read.
    void SetUp() override { Slider::Register(); }

    Ptr<WorldObject> Instance(const std::string& component) {
        return Testing::InstanceWith(*m_app, component);
    }
};

TEST_F(SliderKindTest, ScenesAuthorSlidersAndInstancesCarryTheirValue) {
    // A missing value reads as 0, and one out of range is clamped instead of refused: 3 becomes 1.
    const struct {
        const char* component;
        float value;
    } sliders[] = {{R"({"type": "Slider"})", 0},
                   {R"({"type": "Slider", "value": 0.25})", 0.25f},
                   {R"({"type": "Slider", "value": 3})", 1}};  // clamped into 0 to 1
    for (const auto& c : sliders) {
        const Ptr<WorldObject> bar = Instance(c.component);
        ASSERT_TRUE(bar && bar->GetComponent<Slider>()) << c.component;
        EXPECT_FLOAT_EQ(bar->GetComponent<Slider>()->Value(), c.value) << c.component;
    }
    // A value of the wrong type or an unknown field makes the whole component fail to read, so a
    // typing mistake does not pass as a default.
    for (const char* component :
         {R"({"type": "Slider", "value": "half"})", R"({"type": "Slider", "max": 2})"}) {
        EXPECT_FALSE(Testing::Reads(component)) << component;
    }
}

}  // namespace
}  // namespace Engine
