/*
 * Runs the kind's unload hook at most once per loaded payload.
 */
#include "platform/engine/Asset.h"

namespace Engine {

void Asset::UnloadData() {
    if (!m_dataLoaded) {
        return;
    }
    OnUnloadData();
    // Cleared after the hook, so IsDataLoaded still reads true while OnUnloadData runs.
    m_dataLoaded = false;
    ++m_dataUnloadCount;
}

}  // namespace Engine
