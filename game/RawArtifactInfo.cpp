/*
 * The native constructor adds nothing to the members' default values.
 */
#include "game/RawArtifactInfo.h"

namespace Manager {

RawArtifactInfo::RawArtifactInfo() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

}  // namespace Manager
