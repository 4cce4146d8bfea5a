/*
 * Holds the sound clips by name and hands out players for them. Awake claims the shared instance
 * and loads the clips, and Update reads the folder again whenever the arrival count changes.
 * GetObjectForType prefers an idle player and otherwise builds one from the template.
 */
#include "audio/PoolsSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"

eng::Weak<PoolsSound> PoolsSound::instance;

void PoolsSound::Awake() {
    // A losing copy returns before loading any clips.
    if (!eng::ClaimInstance(instance, this)) return;
    eng::World::DontDestroyOnLoad(gameObject());
    audioClips.clear();
    LoadSound();
}

void PoolsSound::Start() {
    pooledObjects.clear();
}

void PoolsSound::Update() {
    if (arrivalsSeen_ == eng::Resources::Arrivals()) return;
    arrivalsSeen_ = eng::Resources::Arrivals();
    // Assigning by name replaces an entry or adds a new one, so reading the folder repeatedly
    // makes no duplicates.
    for (const eng::AudioClip* clip : eng::Resources::LoadAllAudioClips("Sounds"))
        audioClips[clip->name] = clip;
}

void PoolsSound::LoadSound() {
    for (const eng::AudioClip* clip : eng::Resources::LoadAllAudioClips("Sounds"))
        audioClips[clip->name] = clip;
    if (audioClips.empty()) eng::Log::Warning("no sound clips in " + eng::Resources::Root() + "/Sounds");
}

Sound* PoolsSound::GetObjectForType(const std::string& /*objectType*/, bool onlyPooled, bool isParent) {
    Sound* sound = nullptr;
    // Each entry leaves the list before it is checked, so references to destroyed players are
    // dropped on the way and the loop always ends.
    while (!sound && !pooledObjects.empty()) {
        eng::Weak<Sound> idle = pooledObjects.front();
        pooledObjects.erase(pooledObjects.begin());
        if (!idle) continue;
        sound = idle.Get();
        sound->gameObject()->SetActive(true);
    }
    if (!sound) {
        if (onlyPooled) return nullptr;
        eng::GameObject* go = eng::World::Instantiate(objectPrefab, isParent ? transform() : nullptr);
        if (!go) return nullptr;
        sound = go->GetComponent<Sound>();
        if (!sound) {
            eng::Log::Error("template \"" + objectPrefab + "\" has no Sound component");
            // An object without a Sound is of no use to the caller, so it is destroyed rather than
            // left in the scene.
            eng::World::Destroy(go);
            return nullptr;
        }
        return sound;
    }
    // Only a reused player gets here; a new one was given its parent when instantiated.
    if (isParent) sound->transform()->SetParent(transform(), false);
    return sound;
}
