// The settings asset's reader on any JSON: a failed read keeps the curves it had; an accepted one holds
// only sizes a battle can sample, and every curve it holds evaluates anywhere, its ends held outside its
// keys.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "battle/world/SerializableData.h"
#include "fuzz/FuzzInput.h"

namespace {

bool Same(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::SilenceLog();
    const auto fields =
        nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (fields.is_discarded() || !fields.is_object()) {
        return 0;
    }
    SerializableData asset;
    asset.m_curveDatas = {{7, Engine::AnimationCurve({{0, 1, 0, 0}})}};
    if (!asset.Read(fields)) {
        TAVRIX_FUZZ_CHECK(asset.m_curveDatas.size() == 1 && asset.m_curveDatas[0].size == 7);
        return 0;
    }
    for (const TempBlobCurveData& authored : asset.m_curveDatas) {
        TAVRIX_FUZZ_CHECK(authored.size <= 65536);
        const auto& keys = authored.curve.Keys();
        for (size_t i = 1; i < keys.size(); ++i) {
            TAVRIX_FUZZ_CHECK(keys[i - 1].time < keys[i].time);
        }
        for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) {
            (void)authored.curve.Evaluate(t);
        }
        if (!keys.empty()) {
            TAVRIX_FUZZ_CHECK(Same(authored.curve.Evaluate(keys.front().time - 1.0f), keys.front().value));
            TAVRIX_FUZZ_CHECK(Same(authored.curve.Evaluate(keys.back().time + 1.0f), keys.back().value));
        }
    }
    return 0;
}
