#pragma once
#include <vector>

// Where the rocket flights under way will have left the board: a saved game is written as the
// board will stand once they have landed, so that a game resumed from it neither loses the
// flights' work nor gets a launched rocket back.

// A flight still to come: from cell (i, j) in direction z (0 up, 1 left, 2 down, 3 right),
// the next board index it will clear (a row when vertical, a column when horizontal).
struct FlightPath {
    int i = 0;
    int j = 0;
    int z = 0;
    int next = 0;
};

// The four flights of a rocket launched from (i, j); its own cell is cleared first.
std::vector<FlightPath> LaunchPaths(int i, int j);

// Runs every flight to the edge of `status` (rows of cell statuses, 0 empty, 4 rocket): each
// filled cell on the way is emptied, and a rocket reached adds its own four flights.
void SettleFlights(std::vector<std::vector<int>>& status, std::vector<FlightPath> flights);
