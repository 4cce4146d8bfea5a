#pragma once
// The real board scene for the benchmarks: the tests' driver of the scene (without the test
// framework), game type 10 (the board scene skips the tutorial), opened until the first pieces
// rest in the tray.
#include "engine/core/Log.h"
#include "game/scenes/GamePlayDriver.h"

class GameBench : public GamePlayDriver {
public:
    explicit GameBench(int width = 540, int height = 960) : GamePlayDriver(10, 1, HELP_DONE, width, height) {
        eng::Log::SetQuiet(true);
        OpenTray();
    }

    // Fills every cell for which `filled(i, j)` holds and empties the others.
    template <class Pred>
    void Board(Pred filled, int jewel = 1) {
        for (int i = 0; i < Data::MATRIX_N; ++i)
            for (int j = 0; j < Data::MATRIX_N; ++j)
                cells().SetActiveCell(filled(i, j), jewel, filled(i, j) ? 1 : 0, i, j);
    }
};
