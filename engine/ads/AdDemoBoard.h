#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class Image;
class Transform;

// The rewarded video's moving picture: a small board that plays itself. Pieces drop in a
// fixed order, lines fill and clear, and it starts over; the look is a pure function of the
// video's time, so it needs neither the value-animation library (which the ad pauses) nor
// the random source.
class AdDemoBoard : public Component {
public:
    static constexpr int EMPTY = -1;
    static constexpr int CLEARING = -2;
    // Seconds between two pieces, and how long a full line flashes before it clears.
    static constexpr double STEP_SECONDS = 0.45;
    static constexpr double FLASH_SECONDS = 0.3;

    // The cells (row-major, row 0 at the bottom) of an n x n demo board t seconds in: a
    // jewel colour 0..5, EMPTY or CLEARING.
    static std::vector<int> Frame(int n, double t);

    // Builds the grid of `n` x `n` squares filling `side` canvas units under `parent`.
    void Build(int n, float side);
    void Show(double t);
    int size() const { return n_; }

private:
    int n_ = 0;
    std::vector<Image*> cells_;
};

}  // namespace eng
