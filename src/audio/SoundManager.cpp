/*
 * Plays an effect by name: it finds the clip, takes a player from the pool and starts it without
 * looping. Nothing is played when sound is off, or when the pool, clip or player is missing.
 */
#include "audio/SoundManager.h"

#include <set>

#include "audio/PoolsSound.h"
#include "config/Data.h"
#include "config/PlayerOptions.h"
#include "engine/core/Log.h"

namespace {

void WarnOnce(const std::string& key, const std::string& message) {
    static std::set<std::string> reported;
    // insert reports true only for a new key, so each key is logged once per run.
    if (reported.insert(key).second) eng::Log::Warning(message);
}

}  // namespace

void SoundManager::PlaySound(const std::string& name, float volume) {
    if (Data::isSound != 1) return;
    PoolsSound* pool = PoolsSound::instance.Get();
    if (!pool) {
        // A fixed key, so a missing pool is not reported again for every sound name.
        WarnOnce("", "no sound pool in the scene; sound \"" + name + "\" not played");
        return;
    }
    const eng::AudioClip* clip = nullptr;
    // The pool's map comes first; the folder is tried directly only for a name the map lacks.
    if (auto it = pool->audioClips.find(name); it != pool->audioClips.end()) clip = it->second;
    // A name is a clip of the folder, never a path out of it.
    if (!clip && !name.empty() && name.find_first_of("/\\") == std::string::npos &&
        name.find("..") == std::string::npos)
        clip = eng::Resources::LoadAudioClip("Sounds/" + name);
    if (!clip) {
        WarnOnce(name, "no sound clip named \"" + name + "\"");
        return;
    }
    // With onlyPooled false, a new player is made when none is idle.
    if (Sound* player = pool->GetObjectForType("Sound", false, true))
        player->PlaySound(clip, volume * PlayerOptions::Current().EffectsLevel(), false);
}
