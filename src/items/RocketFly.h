#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Transform;
}

// One of the four flights of a launched rocket: it moves from the rocket's cell to a point
// beyond the board edge and clears every filled cell of its row or column on the way.
//
// Every cell between the last cleared index and the one under the flight is cleared in the
// same frame, so a slow frame that carries the flight across several cells leaves none of
// them standing: what is cleared does not depend on the frame rate.
class RocketFly : public eng::Component {
public:
    static constexpr float SPEED = 10.0f;
    static constexpr float LANDED = 0.001f;
    // End points beyond the board of every game type.
    static constexpr float TOP_Y = 7.0f;
    static constexpr float BOTTOM_Y = -7.0f;
    static constexpr float LEFT_X = -5.0f;
    static constexpr float RIGHT_X = 5.0f;

    // Board index under the flight this frame (a row when vertical, a column when horizontal).
    int PCurrent = 0;
    // The index cleared last; a new flight starts one step behind its own cell.
    int PPre = 0;
    eng::Transform* mTransform = nullptr;
    bool isFly = false;
    eng::Vector3 target;

    int IRocket() const { return iRocket_; }
    int JRocket() const { return jRocket_; }
    // 0 up, 1 left, 2 down, 3 right.
    int ZRocket() const { return zRocket_; }
    bool IsVertical() const { return zRocket_ == 0 || zRocket_ == 2; }
    // The first index this flight has not cleared yet.
    int NextIndex() const { return PPre + Step(); }

    void Awake() override;
    void Update() override;

    void SetTranform(eng::Vector3 position, int i, int j, int z);
    void Fly(float time);
    void ClearCells();

private:
    // +1 when the flight goes towards higher indices, −1 otherwise.
    int Step() const { return (zRocket_ == 0 || zRocket_ == 3) ? 1 : -1; }
    int OwnIndex() const { return IsVertical() ? iRocket_ : jRocket_; }

    int iRocket_ = 0;
    int jRocket_ = 0;
    int zRocket_ = 0;
};
