#pragma once

#include <cstdint>

enum class EFromType : uint8_t { System = 0, Ability = 1, Linkage = 2, Property = 3 };

// Who caused a damage, heal, buff or miss; copied unchanged into everything the effect produces.
struct SourceData {
    uint8_t fromType = 0;  // EFromType
    int32_t id = 0;
    uint8_t index = 0;

    // `setting` is an AbilitySetting (settings records stand above this header).
    template <class Setting>
    bool IsMine(const Setting& setting) const {
        return EqualTo(uint8_t(EFromType::Ability), setting.id);
    }
    template <class Setting>
    bool IsMine(const Setting& setting, uint8_t sourceIndex) const {
        return EqualTo(uint8_t(EFromType::Ability), setting.id, sourceIndex);
    }
    bool EqualTo(const SourceData& other) const { return EqualTo(other.fromType, other.id, other.index); }
    bool EqualTo(uint8_t otherFromType, int32_t otherId) const {
        return fromType == otherFromType && id == otherId;
    }
    bool EqualTo(uint8_t otherFromType, int32_t otherId, uint8_t otherIndex) const {
        return EqualTo(otherFromType, otherId) && index == otherIndex;
    }
};
