#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

class Bomb;

// The bombs of the board, in order of creation. Bombs are never reused: each is a fresh copy
// of the template and is destroyed when it leaves.
class PoolsBomb : public eng::Component {
public:
    static inline eng::Weak<PoolsBomb> instance;
    // Registered template name of the bomb.
    std::string objectPrefab = "Bomb";
    std::vector<eng::Weak<Bomb>> listBomb;

    void Awake() override;
    void Start() override;

    Bomb* GetObjectForType();
    // Eats a bomb: "boomEat" and away, now (time 0) or after `time` real seconds.
    void PoolObject(Bomb* obj, float time);
    // Every bomb leaves at once, without a sound.
    void PoolObject();
    void Effect(int i, int j, bool isShake);

    // Live bombs in list order (eaten ones waiting for the wave included).
    std::vector<Bomb*> Bombs() const;

private:
    void Eat(Bomb* obj);
};
