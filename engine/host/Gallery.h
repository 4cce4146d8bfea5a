#pragma once
#include <string>

namespace eng {

// Draws every sprite of assets/Sprites (SVG and PNG) on a grid, each with its name under
// it, into one PNG; headless (software renderer). False when nothing could be written.
bool RenderGallery(const std::string& pngPath);

}  // namespace eng
