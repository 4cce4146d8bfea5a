#pragma once
#include <string>

namespace eng {

// A message the player must see before the game ends without its window (another copy is
// running, say). SDL's own box needs the X server's bitmap fonts, which many desktops no
// longer install; when it cannot show, the box is drawn in a small window of our own with
// the game's font. Returns once the player has dismissed it (OK, Enter, Escape, close), or
// false at once when no box of either kind could be shown.
class NoticeBox {
public:
    static bool Show(const std::string& title, const std::string& text);
};

}  // namespace eng
