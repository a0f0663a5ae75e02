#pragma once

#include "platform/engine/BinaryAsset.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// The bytes of an audio clip (".wav", ".ogg", ".mp3").
class AudioClip final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;
};

TAVRIX_NATIVE_CLASS(AudioClip, "Engine.AudioClip", BinaryAsset);

}  // namespace Engine
