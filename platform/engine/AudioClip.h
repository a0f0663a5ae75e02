#pragma once

#include "platform/engine/BinaryAsset.h"

namespace Engine {

// The bytes of an audio clip (".wav", ".ogg", ".mp3").
class AudioClip final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;
};

}  // namespace Engine
