/*
 * Keeps a state and clip list per layer number and returns copies of them.
 */
#include "platform/engine/Animator.h"

namespace Engine {

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const auto found = m_layers.find(layer);
    return found == m_layers.end() ? AnimatorStateInfo{} : found->second.state;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    const auto found = m_layers.find(layer);
    return found == m_layers.end() ? std::vector<AnimatorClipInfo>() : found->second.clips;
}

// Replaces both parts together, adding the layer on first use; the getters use find, so a query
// adds none.
void Animator::SetCurrentState(int layer, AnimatorStateInfo state, std::vector<AnimatorClipInfo> clips) {
    m_layers[layer] = {state, std::move(clips)};
}

}  // namespace Engine
