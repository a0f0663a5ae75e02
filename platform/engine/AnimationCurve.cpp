/*
 * Builds, evaluates and parses keyed curves. Read collects validated keys and hands them to the
 * constructor, which leaves them strictly increasing in time; Evaluate relies on that order for
 * its search and its division.
 */
#include "platform/engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // The stable sort keeps equal times in input order, so the last one given wins: (1, 5), (0,
    // 2), (1, 7) become (0, 2), (1, 7).
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (const Keyframe& key : keys) {
        if (!m_keys.empty() && m_keys.back().time == key.time) {
            m_keys.back() = key;
        } else {
            m_keys.push_back(key);
        }
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) {
        return 0;
    }
    // NaN fails both range tests below and would send the search to the end iterator.
    if (std::isnan(time)) {
        return m_keys.front().value;
    }
    if (time <= m_keys.front().time) {
        return m_keys.front().value;
    }
    if (time >= m_keys.back().time) {
        return m_keys.back().value;
    }
    // Time now lies strictly between the first and last keys, so next has a key before it and is
    // never the end.
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Hermite weights; slopes are per unit of time, hence the span factor. Halfway they are 0.5,
    // 0.125, 0.5 and -0.125, so values 0 and 10 with flat tangents give 5.
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

bool AnimationCurve::Read(const nlohmann::json& description, AnimationCurve& curve, std::string& error) {
    const auto keys = description.is_object() ? description.find("keys") : description.end();
    if (keys == description.end() || !keys->is_array()) {
        error = "a curve needs a \"keys\" array";
        return false;
    }
    std::vector<Keyframe> read;
    read.reserve(keys->size());
    for (const auto& key : *keys) {
        if (!key.is_object()) {
            error = "a curve key must be a JSON object";
            return false;
        }
        Keyframe frame;
        const std::pair<const char*, float*> fields[] = {{"time", &frame.time},
                                                         {"value", &frame.value},
                                                         {"inTangent", &frame.inTangent},
                                                         {"outTangent", &frame.outTangent}};
        for (const auto& [name, target] : fields) {
            const auto found = key.find(name);
            if (found == key.end()) {
                continue;
            }
            if (!found->is_number() || !std::isfinite(found->get<float>())) {
                error = std::string("the curve key's \"") + name + "\" must be a finite number";
                return false;
            }
            *target = found->get<float>();
        }
        // The loop skips absent fields, which suits tangents but not these two.
        if (key.find("time") == key.end() || key.find("value") == key.end()) {
            error = "a curve key needs \"time\" and \"value\"";
            return false;
        }
        read.push_back(frame);
    }
    // Assigned only after every key passed, so a failed read leaves the caller's curve unchanged.
    curve = AnimationCurve(std::move(read));
    return true;
}

}  // namespace Engine
