#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class TextMesh;
}

// An add-time jewel on a filled cell of the timed board. It is worth `Count` seconds and
// loses one with every tick of the clock; when its cell is cleared by a line it hops, flies
// to the clock and adds what it still showed.
class TimeAdd : public eng::Component {
public:
    static constexpr float HOP_HEIGHT = 0.5f;
    static constexpr float HOP_TIME = 0.5f;
    static constexpr float FLIGHT_DELAY = 0.2f;
    // Seconds per world unit of the flight to the clock.
    static constexpr float FLIGHT_PACE = 0.1f;
    static constexpr float ROCK_TIME = 0.5f;
    static constexpr float ROCK_ANGLE = 30.0f;
    // Where the clock's dial is drawn.
    static constexpr eng::Vector3 CLOCK_POINT = {-2.1f, -3.0f, -5.0f};

    eng::TextMesh* txtCount = nullptr;
    bool isShake = false;

    int Count() const { return count_; }
    int IAddTime() const { return iAddTime_; }
    int JAddTime() const { return jAddTime_; }
    bool IsEat() const { return isEat_; }
    void SetIsEat(bool value) { isEat_ = value; }
    // Handed to the pool to fly to the clock: a second clearing of its cell must not send it
    // twice.
    bool IsLeaving() const { return isLeaving_; }
    void SetLeaving() { isLeaving_ = true; }

    void SetTranform(eng::Vector3 position, int i, int j);
    void SetCount(int count);
    void SetTxtCount();
    bool CheckVisible(int i, int j) const { return iAddTime_ == i && jAddTime_ == j; }
    void Fly();
    void Shake();
    void Idle();

private:
    void FlyToClock();
    void Arrive();

    int count_ = 0;
    int iAddTime_ = 0;
    int jAddTime_ = 0;
    bool isEat_ = false;
    bool isLeaving_ = false;
};
