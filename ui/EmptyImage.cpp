/*
 * Clears the mesh on each rebuild unless a hotfix takes over, which leaves the graphic with no
 * geometry to draw.
 */
#include "ui/EmptyImage.h"

void EmptyImage::Awake() {
    if (hotfix_Awake) {
        return hotfix_Awake.Invoke<void>(this);
    }
    SetUseLegacyMeshGeneration(false);
}

void EmptyImage::OnPopulateMesh(Engine::VertexHelper& toFill) {
    if (hotfix_OnPopulateMesh) {
        return hotfix_OnPopulateMesh.Invoke<void>(this, &toFill);
    }
    toFill.Clear();
}
