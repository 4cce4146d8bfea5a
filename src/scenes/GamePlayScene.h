#pragma once

// Registers the board scene "GamePlay" and the templates it makes pieces from. The scene
// starts a game of Data::idTypeGame, which must be set before the scene loads.
void RegisterGamePlayScene();
