#pragma once
#include <string>

// The player's comfort settings beside the sound and music switches: how loud effects and
// music play, calmer motion, larger text and a board with stronger contrast. Kept in the
// player's preferences; a damaged value falls back to its default.
struct PlayerOptions {
    static constexpr int MAX_VOLUME = 100;  // percent
    static constexpr int TEXT_SIZES[] = {100, 125, 150};

    int effectsVolume = MAX_VOLUME;
    int musicVolume = MAX_VOLUME;
    bool reducedMotion = false;
    int textSize = TEXT_SIZES[0];
    bool highContrast = false;

    static inline const std::string KEY_EFFECTS_VOLUME = "OptionEffectsVolume";
    static inline const std::string KEY_MUSIC_VOLUME = "OptionMusicVolume";
    static inline const std::string KEY_REDUCED_MOTION = "OptionReducedMotion";
    static inline const std::string KEY_TEXT_SIZE = "OptionTextSize";
    static inline const std::string KEY_HIGH_CONTRAST = "OptionHighContrast";

    // The settings in force.
    static PlayerOptions& Current();
    // Shakes, sweeps, wobbles and pulses stay still; timings and random draws never change.
    static bool ReducedMotion() { return Current().reducedMotion; }
    // Reads the stored settings (the keys and buttons too); reduced motion not yet chosen
    // follows the platform's wish.
    static void Load(bool platformPrefersReducedMotion);
    // Stores the settings in force, flushes them and puts the text size in force.
    static void Save();

    float EffectsLevel() const { return static_cast<float>(effectsVolume) / MAX_VOLUME; }
    float MusicLevel() const { return static_cast<float>(musicVolume) / MAX_VOLUME; }
    float TextScale() const { return static_cast<float>(textSize) / TEXT_SIZES[0]; }
    // The next of the three text sizes, after the largest the smallest.
    static int NextTextSize(int size);
};
