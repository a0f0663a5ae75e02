/*
 * Checks the curve asset from two sides: a good file loaded through the resource manager, and
 * broken JSON passed straight to Read. Only the first needs Enter, which sets the resource folder;
 * the second works on text in memory.
 */
#include "battle/world/SerializableData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "resources/TavrixResourceMgr.h"
#include "tests/battle/world/TemplateTestSupport.h"

namespace {

class SerializableDataTest : public TemplateTest {};

TEST_F(SerializableDataTest, TheSampleAssetLoadsItsCurves) {
    Enter();
    const auto asset = TavrixResourceMgr::Load<SerializableData>("SerializableData.asset",
                                                                 NsLib::ResMgr::ResourceCacheType::rctRefAdd);
    ASSERT_TRUE(asset);
    // Asserted because the checks below index entries 0 and 2.
    ASSERT_EQ(asset->m_curveDatas.size(), 3u);
    EXPECT_EQ(asset->m_curveDatas[0].size, 20);
    // The third curve falls straight from 1 to 0.
    EXPECT_FLOAT_EQ(asset->m_curveDatas[2].curve.Evaluate(0.5f), 0.5f);
}

TEST_F(SerializableDataTest, AMalformedCurveListFailsTheLoadAndKeepsNothing) {
    const char* cases[] = {
        R"({"m_curveDatas": 1})",
        R"({"m_curveDatas": [7]})",
        R"({"m_curveDatas": [{"curve": {"keys": []}}]})",
        R"({"m_curveDatas": [{"size": 1.5, "curve": {"keys": []}}]})",
        R"({"m_curveDatas": [{"size": 4}]})",
        R"({"m_curveDatas": [{"size": 4, "curve": {"keys": [{"time": 0}]}}]})",
        R"({"m_curveDatas": [{"size": 2000000000, "curve": {"keys": []}}]})",  // one sample per interval
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        SerializableData asset;
        // One entry of size 3 is put in beforehand, a size that none of the broken texts uses.
        // Finding it afterwards shows that a failed read neither cleared the list nor left part of
        // the new one.
        asset.m_curveDatas = {{3, {}}};
        Engine::LogCapture log;
        EXPECT_FALSE(asset.Read(nlohmann::json::parse(text)));
        // Exactly one error for each text, so a failure may not be reported twice.
        EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
        ASSERT_EQ(asset.m_curveDatas.size(), 1u);
        EXPECT_EQ(asset.m_curveDatas[0].size, 3);
    }
}

}  // namespace
