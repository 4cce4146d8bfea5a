#pragma once

// Scene data of the leaderboard.
//
// BuildLeaderBoard(order) puts the closed leaderboard screen on a canvas of its own at that
// sorting order and registers its two row templates; it also makes the run-long network
// client when it is missing. Both scenes call it.
void BuildLeaderBoard(int canvasOrder);

// Makes the network client (kept for the whole run) unless it exists.
void CreateDataServer();
