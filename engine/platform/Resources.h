#pragma once
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace eng {

struct AudioClip {
    std::string name;  // file name without extension
    std::string file;
    float length = 0;  // seconds
};

// Assets by resource path relative to the assets folder, without extension.
class Resources {
public:
    static void SetRoot(const std::string& assetsDir);
    static const std::string& Root();
    // Cached for the whole run; a missing sprite logs once and gives an empty sprite.
    static const Sprite* LoadSprite(const std::string& path);
    static bool LoadText(const std::string& path, std::string& out);
    // Cached for the whole run, a missing clip as missing (nullptr) until AssetsArrived.
    static const AudioClip* LoadAudioClip(const std::string& path);
    static std::vector<const AudioClip*> LoadAllAudioClips(const std::string& folder);
    // Files were added under the root after the start (the web build fetches the music after
    // its first frame): clips found missing are looked for again, and Arrivals() counts up so
    // that whoever holds no clip for a path knows to ask again.
    static void AssetsArrived();
    static int Arrivals();
};

}  // namespace eng
