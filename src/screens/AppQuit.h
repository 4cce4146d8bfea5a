#pragma once

// Leaving the application from a button or the Escape key: the window closes after this
// frame, once the game has been told it goes to the background.
class AppQuit {
public:
    static void Quit();
};
