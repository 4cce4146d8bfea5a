#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

class Rocket;
class RocketFly;

// The rockets waiting on the board and the flights under way. Nothing is reused: each rocket
// and each flight is a fresh copy of its template, destroyed when it is done.
class PoolsRocket : public eng::Component {
public:
    static inline eng::Weak<PoolsRocket> instance;
    // The last flight of a chain has landed in a game still going: the tests the drops held
    // back are to be run (the controller subscribes when it starts).
    std::function<void()> onLanded;
    static constexpr float FLIGHT_Z = 4.0f;

    std::string objectPrefab = "Rocket";
    std::vector<eng::Weak<Rocket>> pooledObjects;
    std::string rocketFlyPrefabs = "RocketFly";
    std::vector<eng::Weak<RocketFly>> rocketFlyObjects;

    void Awake() override;
    void Start() override;

    Rocket* GetRocket();
    RocketFly* GetRocketFly();
    // Launches the rocket now (time 0) or after `time` real seconds.
    void PoolObject(Rocket* obj, float time);
    void DestroyRocket(Rocket* obj);
    // The landing of one flight; the last one of a chain runs the tests the drops held back.
    void PoolObject(RocketFly* obj);
    // Every rocket on the board goes without launching; flights under way fly on.
    void PoolObject();
    void Effect(int i, int j, bool isShake);

    std::vector<Rocket*> Rockets() const;
    std::vector<RocketFly*> Flights() const;
};
