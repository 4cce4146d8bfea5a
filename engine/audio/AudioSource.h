#pragma once
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace eng {

// Plays one clip at a time through the AudioDevice. A volume change applies to the sound
// already playing; clip and loop are read by Play. Destroying the source stops its sound.
// A looping source asked to play without a clip (music that arrives after the start) starts
// when SetClip gives it one, paused if it was paused since; a one-shot's moment has passed.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    const AudioClip* clip() const { return clip_; }
    void SetClip(const AudioClip* clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Starts the clip from its beginning; without a clip nothing happens.
    void Play();
    void Pause();
    // Resumes a paused sound where it was; does nothing otherwise.
    void UnPause();
    void Stop();
    bool isPlaying() const;

    void OnDestroy() override { Stop(); }

private:
    const AudioClip* clip_ = nullptr;
    float volume_ = 1;
    bool loop_ = false;
    AudioDevice::VoiceId voice_ = 0;
    bool waiting_ = false;        // asked to loop a clip it did not have
    bool waitingPaused_ = false;  // and paused since
};

}  // namespace eng
