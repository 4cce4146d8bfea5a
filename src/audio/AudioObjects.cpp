/*
 * Builds the sound pool and the music player for a scene. The "Sound" template is registered first
 * because the pool makes its players from it by name. The pool and the music object are then
 * created and wired between BeginBuild and EndBuild.
 */
#include "audio/AudioObjects.h"

#include "audio/MusicManager.h"
#include "audio/PoolsSound.h"
#include "audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

// Adds one looping source to the object. A missing clip still yields a source, left with a null
// clip that MusicManager::Update tries to fill later.
eng::AudioSource* MusicSource(eng::GameObject* go, const std::string& path) {
    auto* source = go->AddComponent<eng::AudioSource>();
    const eng::AudioClip* clip = eng::Resources::LoadAudioClip(path);
    if (!clip) {
        // One flag serves every path, so only the first missing clip is logged.
        static bool reported = false;
        if (!reported) eng::Log::Warning("music clip missing: " + path);
        reported = true;
    }
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetVolume(1);
    return source;
}

}  // namespace

AudioObjects CreateAudioObjects() {
    // The function runs in every scene, but the template needs registering only once.
    if (!eng::World::HasPrefab("Sound")) {
        eng::World::RegisterPrefab("Sound", [] {
            eng::GameObject* go = eng::World::Create("Sound");
            auto* source = go->AddComponent<eng::AudioSource>();
            go->AddComponent<Sound>()->audioSource = source;
            return go;
        });
    }
    AudioObjects out;
    eng::World::BeginBuild();  // Awake once everything below is wired
    out.pool = eng::World::Create("PoolsSound")->AddComponent<PoolsSound>();
    out.pool->objectPrefab = "Sound";
    eng::GameObject* musicObject = eng::World::Create("MusicManager");
    out.music = musicObject->AddComponent<MusicManager>();
    out.music->audioSourceBG = MusicSource(musicObject, "Music/bg");
    out.music->audioSourceSave = MusicSource(musicObject, "Music/saveme");
    // The same paths as loaded above, so a later retry looks for the same clips.
    out.music->clipPathBG = "Music/bg";
    out.music->clipPathSave = "Music/saveme";
    eng::World::EndBuild();
    return out;
}
