/*
 * Drives two music sources and keeps one player alive across scenes. Awake claims the shared
 * instance, Update fills in clips that were not there at the start, and the rest acts on whichever
 * source the caller passes.
 */
#include "audio/MusicManager.h"

#include "config/Data.h"
#include "config/PlayerOptions.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/platform/Resources.h"

eng::Weak<MusicManager> MusicManager::instance;

void MusicManager::Awake() {
    // A copy that loses the claim stops here, so it is never marked to survive scene loads.
    if (!eng::ClaimInstance(instance, this)) return;
    eng::World::DontDestroyOnLoad(gameObject());
}

void MusicManager::Update() {
    // Resources are searched again only when the arrival count has changed, not on every frame.
    if (arrivalsSeen_ == eng::Resources::Arrivals()) return;
    arrivalsSeen_ = eng::Resources::Arrivals();
    // Sources that already have a clip are left alone, so a playing track is not disturbed.
    for (auto [source, path] :
         {std::pair{audioSourceBG, &clipPathBG}, std::pair{audioSourceSave, &clipPathSave}})
        if (source && !source->clip() && !path->empty())
            source->SetClip(eng::Resources::LoadAudioClip(*path));
}

void MusicManager::Play(eng::AudioSource* audioSource, float volume) {
    if (Data::isMusic != 1 || !audioSource) return;
    audioSource->Play();
    // Volume 0.5 at a music level of 0.8 gives 0.4.
    audioSource->SetVolume(volume * PlayerOptions::Current().MusicLevel());
}

// Sets the level itself, as if Play had been given volume 1.
void MusicManager::ApplyMusicLevel() {
    for (eng::AudioSource* source : {audioSourceBG, audioSourceSave})
        if (source) source->SetVolume(PlayerOptions::Current().MusicLevel());
}

void MusicManager::Pause(eng::AudioSource* audioSource) {
    if (audioSource) audioSource->Pause();
}

void MusicManager::UnPause(eng::AudioSource* audioSource) {
    if (audioSource) audioSource->UnPause();
}

void MusicManager::Stop(eng::AudioSource* audioSource) {
    if (audioSource) audioSource->Stop();
}

bool MusicManager::IsPlaying(eng::AudioSource* audioSource) const {
    return audioSource && audioSource->isPlaying();
}
