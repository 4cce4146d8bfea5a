#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// One effect player, made from the "Sound" template; kept across scene changes.
class Sound : public eng::Component {
public:
    eng::AudioSource* audioSource = nullptr;  // on the same object, set by the template

    void Awake() override;
    // A looping player lives until destroyed; otherwise it removes itself after the clip.
    void PlaySound(const eng::AudioClip* clip, float volume, bool isLoop);
};
