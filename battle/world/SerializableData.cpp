/*
 * Turns the JSON list "m_curveDatas" into curve records and ties the asset kind's name to its
 * class. Read parses each entry into a local vector, and the first bad entry logs its position and
 * reason and fails the whole read. The member is replaced only once every entry has passed, so a
 * failed read leaves the earlier curves untouched.
 */
#include "battle/world/SerializableData.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Log.h"

namespace {

// Each interval is one sample kept for the battle; far beyond any authored curve.
constexpr int64_t kMaxCurveSize = 65536;

}  // namespace

bool SerializableData::Read(const nlohmann::json& fields) {
    const auto fail = [this](const std::string& reason) {
        Engine::Debug::LogError("SerializableData " + Name() + ": " + reason + ".");
        return false;
    };
    const auto list = fields.find("m_curveDatas");
    // An absent list is accepted and keeps what m_curveDatas already holds, while an empty array
    // clears it.
    if (list == fields.end()) {
        return true;
    }
    if (!list->is_array()) {
        return fail("\"m_curveDatas\" must be an array");
    }
    std::vector<TempBlobCurveData> read;
    read.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string where = "curve " + std::to_string(i);
        if (!entry.is_object()) {
            return fail(where + " must be a JSON object");
        }
        const auto size = entry.find("size");
        // The integer test must come before the conversions, which expect a number: 10 passes,
        // 10.0 and 65537 are refused. Zero and negative sizes pass.
        if (size == entry.end() || !size->is_number_integer() ||
            size->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
            size->get<int64_t>() > kMaxCurveSize) {
            return fail(where + " needs a whole-number \"size\" of at most " + std::to_string(kMaxCurveSize));
        }
        const auto curve = entry.find("curve");
        TempBlobCurveData data;
        data.size = int32_t(size->get<int64_t>());
        std::string error;
        // The end test comes first so that a missing "curve" is never dereferenced; `error` is
        // then still empty, which is why the message below tests for that case again.
        if (curve == entry.end() || !Engine::AnimationCurve::Read(*curve, data.curve, error)) {
            return fail(where + ": " + (curve == entry.end() ? std::string("no \"curve\"") : error));
        }
        read.push_back(std::move(data));
    }
    m_curveDatas = std::move(read);
    return true;
}

void SerializableData::RegisterKind() {
    Engine::DataAsset::RegisterKind<SerializableData>("SerializableData");
}
