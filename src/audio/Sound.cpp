/*
 * Plays a single clip on its own object and ties the object's lifetime to the clip's length.
 */
#include "audio/Sound.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void Sound::Awake() {
    eng::World::DontDestroyOnLoad(gameObject());
}

void Sound::PlaySound(const eng::AudioClip* clip, float volume, bool isLoop) {
    if (!audioSource || !clip) {
        // With no source or clip no end time would ever be set, so the player goes now.
        eng::World::Destroy(gameObject());
        return;
    }
    audioSource->SetClip(clip);
    audioSource->SetVolume(volume);
    audioSource->SetLoop(isLoop);
    audioSource->Play();
    if (!isLoop) eng::World::Destroy(gameObject(), eng::AudioDevice::ClipLength(clip));
}
