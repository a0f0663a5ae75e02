#pragma once

#include <filesystem>

#include "battle/presentation/AnimationData.h"
#include "battle/presentation/PresentationKinds.h"
#include "tests/TestPaths.h"
#include "tests/battle/world/TemplateTestSupport.h"

// A battle being entered with the presentation's template kinds and its animation records.
class PresentationTest : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        RegisterPresentationKinds();  // in place of the battle world tests' stand-in
    }
    void TearDown() override {
        AnimationData::Release();
        TemplateTest::TearDown();
    }

    void Enter(const std::filesystem::path& resources = ::Testing::SourceFolder() / "data" / "Resources") {
        TemplateTest::Enter(resources);
        AnimationData::Initialize(*m_world, nullptr);
    }
};
