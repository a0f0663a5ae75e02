#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/ecs/Blob.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

// Configuration faults met inside battle jobs (short parameter arrays, unknown ids, elements without a
// colour): they must not raise there, and they recur every frame, so each is logged the first time its
// key is seen and the caller falls back.
class ConfigLog {
public:
    // Logs `message` the first time `key` is seen.
    static void LogOnce(const std::string& key, const std::string& message);

    // Element `index` of a parameter array of the settings record `owner` `id`; an index beyond the array
    // reads as 0 (false), logged once per owner, id, array and index.
    template <class T>
    static T Param(const char* owner, int32_t id, const Ecs::BlobArray<T>& array, const char* name,
                   int index) {
        if (index >= 0 && index < array.Length())
            return array[index];
        LogMissingParam(owner, id, name, index);
        return T{};
    }

protected:
    // Tests only: every message may be logged again.
    static void ResetLog();

private:
    // A missing parameter recurs every frame of every caster: only its first sight is formatted.
    struct MissingParam {
        std::string owner;
        int32_t id;
        std::string name;
        int index;
        bool operator==(const MissingParam&) const = default;
    };
    struct MissingParamHash {
        size_t operator()(const MissingParam& key) const;
    };
    static void LogMissingParam(const char* owner, int32_t id, const char* name, int index);

    static std::mutex s_logMutex;
    static std::unordered_set<std::string> s_logged;
    static std::unordered_set<MissingParam, MissingParamHash> s_missingParams;
};
