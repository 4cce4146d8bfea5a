#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

class BlockEndGame;

// The end blocks of the game-over look; a fresh one per request, all destroyed at once.
class PoolsBlockEnd : public eng::Component {
public:
    static inline eng::Weak<PoolsBlockEnd> instance;
    // Registered template name of the end block.
    std::string objectPrefab = "BlockEnd";
    // Every end block made since the last release.
    std::vector<eng::Weak<BlockEndGame>> pooledObjects;

    void Awake() override;
    void Start() override;

    BlockEndGame* GetObjectForType();
    void PoolObject();

    int CountLive() const;
};
