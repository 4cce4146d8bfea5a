#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Weak.h"

// The music player: the background track and the continue offer's track. One for the whole
// run; a copy brought by a later scene destroys itself. A null source is ignored.
class MusicManager : public eng::Component {
public:
    static eng::Weak<MusicManager> instance;

    eng::AudioSource* audioSourceBG = nullptr;    // on this object, set in the scene
    eng::AudioSource* audioSourceSave = nullptr;  // on this object, set in the scene
    // Where each source's clip is looked for again when assets arrive late (the web build
    // fetches the music after its first frame); a source asked to play starts then.
    std::string clipPathBG, clipPathSave;

    void Awake() override;
    void Update() override;
    // Only while Data::isMusic is 1: starts the source, then sets its volume (times the
    // player's music volume).
    void Play(eng::AudioSource* audioSource, float volume);
    // Both tracks play at full volume times the player's music volume; a change applies at once.
    void ApplyMusicLevel();
    void Pause(eng::AudioSource* audioSource);
    void UnPause(eng::AudioSource* audioSource);
    void Stop(eng::AudioSource* audioSource);
    bool IsPlaying(eng::AudioSource* audioSource) const;

private:
    int arrivalsSeen_ = 0;
};
