#pragma once
#include <string>
#include <vector>

// The piece templates, registered as World prefabs "Block_<id>". Ids 0 to 19 come in families
// of four turns (k, k + 5, k + 10, k + 15), 20 to 27 in pairs (k, k + 4), and 28 on have a
// single orientation. Each template is laid out on the tray row with its squares
// DISTANCE_BLOCK_ROOT apart, the anchor square first.
class PieceCatalogue {
public:
    static constexpr int FIRST_SINGLE_ORIENTATION = 28;
    static constexpr float TRAY_Y = -4.04f;

    // Safe to call more than once.
    static void Register();
    static int Count();
    static std::string PrefabName(int id);
    // Template names by id, for Manager::objectPrefabs.
    static std::vector<std::string> PrefabNames();
    // The id of the next quarter turn of a piece (itself when it has one orientation).
    static int NextOrientation(int id);
    // Rows of '#' and '.', top row first; the anchor is the first '#' in reading order.
    static const std::vector<std::string>& Shape(int id);
};
