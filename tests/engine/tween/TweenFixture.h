#pragma once
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"

// A fresh headless world with one object to animate.
class TweenFixture : public ::testing::Test {
protected:
    eng::HeadlessHost host;
    eng::GameObject* go = eng::World::Create("go");
    eng::Transform* t = go->transform();

    // Steps `seconds` in frames of `frame` seconds (the last one shorter when needed).
    void Run(float seconds, float frame) {
        while (seconds > 1e-6f) {
            const float dt = std::min(frame, seconds);
            host.Frame(dt);
            seconds -= dt;
        }
    }
};
