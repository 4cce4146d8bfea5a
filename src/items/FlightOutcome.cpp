/*
 * Works out on a plain grid of statuses which cells the rocket flights will clear, chain launches
 * included, without touching the live board.
 */
#include "items/FlightOutcome.h"

std::vector<FlightPath> LaunchPaths(int i, int j) {
    std::vector<FlightPath> out;
    // Each flight starts on the rocket's own cell: from (2, 5) the vertical ones begin at row 2
    // and the horizontal ones at column 5.
    for (int z = 0; z < 4; ++z) out.push_back({i, j, z, (z == 0 || z == 2) ? i : j});
    return out;
}

void SettleFlights(std::vector<std::vector<int>>& status, std::vector<FlightPath> flights) {
    const int n = static_cast<int>(status.size());
    // Each rocket is emptied before its flights are queued, so the queue stays finite.
    while (!flights.empty()) {
        const FlightPath f = flights.back();
        flights.pop_back();
        const bool vertical = f.z == 0 || f.z == 2;
        // Up and right count upwards, down and left count downwards.
        const int step = (f.z == 0 || f.z == 3) ? 1 : -1;
        for (int k = f.next; k >= 0 && k < n; k += step) {
            const int i = vertical ? k : f.i;
            const int j = vertical ? f.j : k;
            // Empty cells do not stop a flight; it goes on to the edge.
            if (j < 0 || j >= static_cast<int>(status[i].size()) || status[i][j] == 0) continue;
            const bool rocket = status[i][j] == 4;
            status[i][j] = 0;
            if (rocket)
                for (const FlightPath& p : LaunchPaths(i, j)) flights.push_back(p);
        }
    }
}
