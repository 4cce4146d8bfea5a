#pragma once

// Scene data of the special items, for the GamePlay scene builder. Run after Data::Init.
//
// RegisterItemTemplates() registers the templates "Bomb" (count on a dark bomb, the hot
// look for the last counts), "Rocket" (grows from a small scale when placed), "RocketFly"
// (pointing up, its trail behind it) and "TimeAdd" (a clock jewel with its seconds).
//
// BuildItemObjects() makes the pools "PoolsBomb", "PoolsRocket" and "PoolAddTime" at the
// world origin (items are placed by world position) and "TimeCount", the clock of the timed
// board below the board, its frame hidden until a game of type 9 starts it.
void RegisterItemTemplates();
void BuildItemObjects();
