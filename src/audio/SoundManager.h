#pragma once
#include <string>

// The one way to play a sound effect: a clip of the resource folder "Sounds" by name.
class SoundManager {
public:
    // Plays once at `volume` (0 to 1) times the effects volume while Data::isSound is 1; an
    // unknown name plays nothing.
    static void PlaySound(const std::string& name, float volume);
};
