#pragma once
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// Scene data of the board, for the GamePlay scene builder. Run after Data::Init.
//
// BuildBoard(parent, localPosition) registers the templates "Cell" (a Cell with its face
// showing the empty-cell sprite, 0.84 units square at scale 1, a switched-off sprite mask,
// status 0) and "CellShadown" (a CellShadown with its sprite renderer), then makes:
//   - "Board": the Cells component, with the board background "BoardBackground" as a child
//     centred under the cells just behind them (z 0.2);
//   - "MyResources": the empty cell, the six jewels, the end-block sprites and the three
//     end captions (no moves, time up, bomb);
//   - "PoolsCellShadown": the pool of preview and overlay squares, at the origin.
// Returns the board object. Drag mapping needs its world transform to be the identity during
// play: if it hangs under a container that slides into view, pass the local position that
// cancels the container's resting place.
eng::GameObject* BuildBoard(eng::Transform* parent = nullptr, eng::Vector3 localPosition = {});

// Registers the two templates only (BuildBoard calls it).
void RegisterBoardTemplates();
