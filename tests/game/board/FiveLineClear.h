#pragma once
// A drop that clears five lines on the 10 x 10 board, as a player makes it: rows 0-4 full
// but for one column, a scatter of jewels above, and the five-square bar carried over the
// gap, still held. Shared by the picture test and the benchmark of the heaviest frames.
#include "game/scenes/GamePlayDriver.h"

class FiveLineClear {
public:
    static constexpr int BAR5 = 24;  // five squares in a column
    static constexpr int COLUMN = 4;

    // `afterFrame` runs after each frame of the carry (to draw it).
    template <class AfterFrame>
    static eng::Vector3 CarryTheBar(GamePlayDriver& g, AfterFrame afterFrame) {
        for (int i = 0; i < Data::MATRIX_N; ++i)
            for (int j = 0; j < Data::MATRIX_N; ++j) {
                const bool filled = i < 5 ? j != COLUMN : (i * 7 + j * 3) % 5 == 0;
                g.cells().SetActiveCell(filled, 1, filled ? 1 : 0, i, j);
            }
        Block* bar = g.SetTray({BAR5, 28, 0})[0];
        const eng::Vector3 start = g.GrabPoint(bar);
        const eng::Vector3 finger = g.FingerFor(bar, 4, COLUMN);
        auto frame = [&](eng::TouchPhase phase, eng::Vector3 at) {
            g.host.QueueTouchWorld(phase, at);
            g.host.Frame(GamePlayDriver::FRAME);
            afterFrame();
        };
        frame(eng::TouchPhase::Began, start);
        for (int k = 0; k < 9; ++k) frame(eng::TouchPhase::Stationary, start);
        for (int k = 1; k <= 6; ++k) frame(eng::TouchPhase::Moved, start + (finger - start) * (k / 6.0f));
        return finger;
    }

    static bool Cleared(const GamePlayDriver& g) {
        return !g.cells().IsActiveCell(0, 0) && !g.cells().IsActiveCell(4, COLUMN);
    }
};
