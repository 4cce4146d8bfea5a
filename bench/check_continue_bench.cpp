// The game-over test after a drop (Manager::CheckAbilitiContinue) on a crowded 10 x 10
// board with three pieces in the tray. Goal: under 20 us per test in every case.
#include <benchmark/benchmark.h>

#include "GameBench.h"

namespace {

constexpr int THREE_BY_THREE = 30, TWO_BY_THREE = 23, THREE_BY_TWO = 27, TWO_BY_TWO = 29, SINGLE = 28;

// Full lines on every third row and column: 2 x 2 islands everywhere, so a 3 x 3 tries
// every empty anchor and fails only on its later squares.
bool Lattice(int i, int j) {
    return i % 3 == 2 || j % 3 == 2;
}

// Eight empty cells: single holes and, when `withSquare`, one 2 x 2 hole in a corner.
bool Crowded(int i, int j, bool withSquare) {
    if (withSquare && i < 2 && j < 2) return false;
    const int holes[][2] = {{5, 5}, {7, 3}, {9, 9}, {3, 8}};
    for (const auto& h : holes)
        if (h[0] == i && h[1] == j) return false;
    return true;
}

// The 3 x 3 is tested first and fits nowhere; the other two fit, so the test ends there.
void BM_ThreeByThreeTriesEveryAnchor(benchmark::State& state) {
    GameBench g;
    g.Board(Lattice);
    g.SetTray({THREE_BY_THREE, TWO_BY_TWO, SINGLE});
    for (auto _ : state) g.manager().CheckAbilitiContinue();
}

// Only the 2 x 2 fits, in one place: the search runs again for the hint, which is shown.
void BM_OnlyOneFitsWithItsHint(benchmark::State& state) {
    GameBench g;
    g.Board([](int i, int j) { return Crowded(i, j, true); });
    g.SetTray({THREE_BY_THREE, TWO_BY_THREE, TWO_BY_TWO});
    for (auto _ : state) {
        g.manager().CheckAbilitiContinue();
        g.cells().ResetUnique();  // the next pick-up takes the hint away
    }
}

// No piece fits: the test of the three pieces that ends the game (the ending itself,
// which writes the store and starts the end effects, is not part of the figure).
void BM_NothingFits(benchmark::State& state) {
    GameBench g;
    g.Board([](int i, int j) { return Crowded(i, j, false); });
    const std::vector<Block*> tray = g.SetTray({THREE_BY_THREE, TWO_BY_THREE, THREE_BY_TWO});
    for (auto _ : state)
        for (Block* b : tray) benchmark::DoNotOptimize(g.manager().CheckAbilitiBlock(b));
}

BENCHMARK(BM_ThreeByThreeTriesEveryAnchor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OnlyOneFitsWithItsHint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NothingFits)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
