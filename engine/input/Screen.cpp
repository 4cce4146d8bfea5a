#include "engine/input/Screen.h"

namespace eng {

int Screen::width = 540;
int Screen::height = 960;
float Screen::dpi = 96;
int Screen::targetFrameRate = 60;
float Screen::safeX = 0, Screen::safeY = 0, Screen::safeWidth = 540, Screen::safeHeight = 960;
unsigned long Screen::sizeVersion = 0;

void Screen::SetSize(int w, int h) {
    // Clamped before the comparison, so repeated 0 x 0 calls count as one size, and the height
    // stays usable as a divisor.
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    if (w == width && h == height) return;
    width = w;
    height = h;
    // A new size resets the safe area to the full screen.
    safeX = safeY = 0;
    safeWidth = static_cast<float>(w);
    safeHeight = static_cast<float>(h);
    ++sizeVersion;
}

}  // namespace eng
