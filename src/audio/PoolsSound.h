#pragma once
#include <map>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "engine/core/Weak.h"
#include "engine/platform/Resources.h"

// The sound pool: the clips of "Sounds" by name and the factory of effect players. One for
// the whole run; a copy brought by a later scene destroys itself.
class PoolsSound : public eng::Component {
public:
    static eng::Weak<PoolsSound> instance;

    std::string objectPrefab = "Sound";           // the player template
    std::vector<eng::Weak<Sound>> pooledObjects;  // nothing returns players here; stays empty
    std::map<std::string, const eng::AudioClip*> audioClips;

    void Awake() override;
    void Start() override;
    // Reads the folder again when assets arrive late (the web build fetches the sounds after
    // its first frame).
    void Update() override;
    void LoadSound();
    // An idle player if there is one, else (unless onlyPooled) a new one from objectPrefab;
    // isParent makes it a child of the pool. objectType has no effect. Null when none.
    Sound* GetObjectForType(const std::string& objectType, bool onlyPooled, bool isParent);

private:
    int arrivalsSeen_ = 0;
};
