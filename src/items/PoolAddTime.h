#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

class TimeAdd;

// The add-time jewels on the board or on their way to the clock, in order of creation.
// Nothing is reused: each jewel is a fresh copy of the template, destroyed when it leaves.
class PoolAddTime : public eng::Component {
public:
    static inline eng::Weak<PoolAddTime> instance;
    std::string objectPrefab = "TimeAdd";
    std::vector<eng::Weak<TimeAdd>> listAddTime;

    void Awake() override;
    void Start() override;

    TimeAdd* GetObjectForType();
    // time 0: away now with "appear", adding nothing; otherwise the jewel flies to the clock
    // after `time` real seconds.
    void PoolObject(TimeAdd* obj, float time);
    // Every jewel leaves at once, without a sound.
    void PoolObject();
    void Effect(int i, int j, bool isShake);

    std::vector<TimeAdd*> Jewels() const;
};
