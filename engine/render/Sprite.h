#pragma once
#include <string>

namespace eng {

// A picture loaded from assets/ by resource path ("Sprites/jewel_0"). Sizes are in world
// units at 100 pixels per unit for world sprites and in canvas pixels for UI sprites; the
// pivot is the centre.
struct Sprite {
    std::string name;  // resource path without extension
    std::string file;  // absolute file path, empty when missing
    float pixelWidth = 0;
    float pixelHeight = 0;
    float width() const { return pixelWidth / 100.0f; }
    float height() const { return pixelHeight / 100.0f; }
};

}  // namespace eng
