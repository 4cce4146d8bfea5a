#pragma once

// Registers the menu scene "Menu", where the application starts and a game type is chosen.
void RegisterMenuScene();
