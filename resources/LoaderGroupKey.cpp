#include "resources/LoaderGroupKey.h"

#include <string_view>

#include "resources/FilePathMgr.h"

namespace NsLib::ResMgr {

int LoaderGroupKey::GetHashCode() const {
    std::int32_t hash = Utils::FilePathMgr::InitHashValue();
    Utils::FilePathMgr::HashCode(hash, std::string_view(m_FileName));
    Utils::FilePathMgr::HashCode(hash, static_cast<std::int32_t>(m_Type));
    return hash;
}

}  // namespace NsLib::ResMgr
