/*
 * Drives one device voice: Play drops the old voice first, and a looping Play that gets no voice
 * leaves waiting_ set, so that a later SetClip can call Play again.
 */
#include "engine/audio/AudioSource.h"

namespace eng {

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume >= 0 ? (volume <= 1 ? volume : 1) : 0;  // NaN becomes 0
    if (voice_) AudioDevice::SetVolume(voice_, volume_);
}

void AudioSource::SetClip(const AudioClip* clip) {
    clip_ = clip;
    if (!waiting_ || !clip_) return;
    // Read beforehand, because Play goes through Stop, which clears waitingPaused_.
    const bool paused = waitingPaused_;
    Play();
    if (paused) Pause();
}

void AudioSource::Play() {
    Stop();
    voice_ = AudioDevice::Start(clip_, volume_, loop_);
    waiting_ = !voice_ && loop_;
}

void AudioSource::Pause() {
    waitingPaused_ = waiting_;
    AudioDevice::Pause(voice_);
}

void AudioSource::UnPause() {
    waitingPaused_ = false;
    AudioDevice::UnPause(voice_);
}

void AudioSource::Stop() {
    waiting_ = false;
    waitingPaused_ = false;
    if (!voice_) return;
    AudioDevice::Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    return voice_ && AudioDevice::IsPlaying(voice_);
}

}  // namespace eng
