#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Engine {

// One key of an animation curve: the value at a time and the slopes on either side of it.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// An authored curve: cubic Hermite segments between keys sorted by time, held at the first and last
// key's values outside them. Authored as {"keys": [{"time", "value", "inTangent", "outTangent"}]}
// (tangents default to 0).
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; a key at the time of an earlier one replaces it.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    const std::vector<Keyframe>& Keys() const { return m_keys; }
    // 0 for a curve without keys.
    float Evaluate(float time) const;

    // False, with the reason in `error`, when the description is not a curve.
    static bool Read(const nlohmann::json& description, AnimationCurve& curve, std::string& error);

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace Engine
