/*
 * Keeps one shared set of comfort settings and moves it between memory and the player's
 * preferences. Loading checks each number on the way in, so a stored value out of range cannot
 * reach the levels and scales worked out from it. Both loading and saving pass the text scale on
 * to the interface, and loading also brings in the saved controls.
 */
#include "config/PlayerOptions.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>

#include "config/SavedControls.h"
#include "engine/ui/Graphic.h"
#include "storage/PlayerPrefs.h"

namespace {

using Utilities::PlayerPrefs;

// A whole number as stored, or the default for one missing or of another kind.
int ReadInt(const std::string& key, int defaultValue) {
    const std::optional<std::string> text = PlayerPrefs::GetString(key);
    int value = 0;
    if (!text) return defaultValue;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // The whole text has to be a number: "80" gives 80, but "80x" stops before the end and gives
    // the default.
    return ec == std::errc() && ptr == end ? value : defaultValue;
}

int ReadVolume(const std::string& key) {
    // A number out of range is pulled to the nearest limit, 250 to 100 and -5 to 0, while
    // unreadable text means full volume.
    return std::clamp(ReadInt(key, PlayerOptions::MAX_VOLUME), 0, PlayerOptions::MAX_VOLUME);
}

bool IsTextSize(int size) {
    return std::find(std::begin(PlayerOptions::TEXT_SIZES), std::end(PlayerOptions::TEXT_SIZES), size) !=
           std::end(PlayerOptions::TEXT_SIZES);
}

}  // namespace

PlayerOptions& PlayerOptions::Current() {
    static PlayerOptions current;
    return current;
}

void PlayerOptions::Load(bool platformPrefersReducedMotion) {
    PlayerOptions& o = Current();
    o.effectsVolume = ReadVolume(KEY_EFFECTS_VOLUME);
    o.musicVolume = ReadVolume(KEY_MUSIC_VOLUME);
    // HasKey tells a stored false from no choice at all. Save writes this key with the others, so
    // after any save the platform's wish no longer counts.
    o.reducedMotion = PlayerPrefs::HasKey(KEY_REDUCED_MOTION) ? PlayerPrefs::GetBool(KEY_REDUCED_MOTION)
                                                              : platformPrefersReducedMotion;
    const int size = ReadInt(KEY_TEXT_SIZE, TEXT_SIZES[0]);
    o.textSize = IsTextSize(size) ? size : TEXT_SIZES[0];
    o.highContrast = PlayerPrefs::GetBool(KEY_HIGH_CONTRAST, false);
    eng::Text::SetInterfaceScale(o.TextScale());
    SavedControls::Load();
}

void PlayerOptions::Save() {
    const PlayerOptions& o = Current();
    PlayerPrefs::SetInt(KEY_EFFECTS_VOLUME, o.effectsVolume);
    PlayerPrefs::SetInt(KEY_MUSIC_VOLUME, o.musicVolume);
    PlayerPrefs::SetBool(KEY_REDUCED_MOTION, o.reducedMotion);
    PlayerPrefs::SetInt(KEY_TEXT_SIZE, o.textSize);
    PlayerPrefs::SetBool(KEY_HIGH_CONTRAST, o.highContrast);
    PlayerPrefs::Flush();
    eng::Text::SetInterfaceScale(o.TextScale());
}

int PlayerOptions::NextTextSize(int size) {
    const auto* it = std::find(std::begin(TEXT_SIZES), std::end(TEXT_SIZES), size);
    // Goes 100, 125, 150 and back to 100; a size not in the list also gives 100.
    if (it == std::end(TEXT_SIZES) || std::next(it) == std::end(TEXT_SIZES)) return TEXT_SIZES[0];
    return *std::next(it);
}
