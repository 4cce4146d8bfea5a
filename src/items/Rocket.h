#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A rocket waiting on a filled cell. When its cell is cleared it launches four flights along
// its row and column (PoolsRocket::DestroyRocket).
class Rocket : public eng::Component {
public:
    static constexpr float GROW_TIME = 0.5f;
    static constexpr float SPIN_TIME = 2.0f;

    bool isShake = false;

    int IRocket() const { return iRocket_; }
    int JRocket() const { return jRocket_; }

    // Places the rocket and grows it from the template's scale to the board's block scale.
    void SetTranform(eng::Vector3 position, int i, int j);
    bool CheckVisible(int i, int j) const { return iRocket_ == i && jRocket_ == j; }
    // Launches |delta| × 0.1 s from now: the clearing wave reaches the cell then.
    void SetInvisible(int delta);
    void Shake();
    void Idle();

private:
    int iRocket_ = 0;
    int jRocket_ = 0;
};
