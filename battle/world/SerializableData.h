#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/DataAsset.h"
#include "platform/runtime/NativeType.h"

// The authored form of one curve record ("CoreData+TempBlobCurveData"): the curve and the number of
// intervals it is sampled in.
struct TempBlobCurveData {
    int32_t size = 0;
    Engine::AnimationCurve curve;
};

// The battle's settings asset "SerializableData.asset", loaded at battle entry:
//   {"type": "SerializableData", "m_curveDatas": [{"size": 10, "curve": {"keys": [...]}}]}
class SerializableData final : public Engine::DataAsset {
public:
    std::vector<TempBlobCurveData> m_curveDatas;

    // A malformed curve list fails the load, with the reason logged.
    bool Read(const nlohmann::json& fields) override;

    // Makes the asset kind known to the store; runs again harmlessly.
    static void RegisterKind();
};

TAVRIX_NATIVE_CLASS(SerializableData, "SerializableData", Engine::DataAsset);
