#pragma once

#include <cstdint>
#include <string>

#include "foundation/StructComparser.h"
#include "platform/runtime/NativeType.h"

namespace NsLib::ResMgr {

// The resource kind that one loader-group node loads its file as.
enum class LoaderGroupNodeType : int32_t {
    None = 0,
    Font = 1,
    Material = 2,
    SpriteData = 3,
    Texture = 4,
    Atals = 5,
    Skeleton = 6
};

TAVRIX_NATIVE_TYPE(LoaderGroupNodeType, "NsLib.ResMgr.LoaderGroupNodeType");

// One file as one kind: assignments that share it are carried out together.
struct LoaderGroupKey {
    std::string m_FileName;
    LoaderGroupNodeType m_Type = LoaderGroupNodeType::None;

    const std::string& fileName() const { return m_FileName; }
    LoaderGroupNodeType type() const { return m_Type; }

    bool Equals(const LoaderGroupKey& other) const {
        return m_Type == other.m_Type && m_FileName == other.m_FileName;
    }
    bool operator==(const LoaderGroupKey& other) const { return Equals(other); }
    int GetHashCode() const;
};

TAVRIX_NATIVE_TYPE(LoaderGroupKey, "NsLib.ResMgr.LoaderGroupKey");

class LoaderGroupKeyComparser : public Utils::StructComparser<LoaderGroupKey> {};

}  // namespace NsLib::ResMgr
