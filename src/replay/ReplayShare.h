#pragma once
#include <string>
#include <string_view>

#include "replay/Replay.h"

// A replay shared from the browser: the page's address with the replay in its fragment while
// the link fits (ReplayLink), else the replay's file, downloaded, and a link that asks
// whoever opens it to pick that file. The browser's share sheet takes the link where there is
// one; otherwise it goes to the clipboard and the page says so.
class ReplayShare {
public:
    static constexpr std::string_view FILE_FRAGMENT = "replay=file";
    static constexpr const char* FILE_NAME = "mirrowen-replay.mwr";

    // What follows the "#" of the shared link.
    static std::string Fragment(const Replay& replay);
    // False outside the browser (the caller shares the desktop's way).
    static bool Offer(const Replay& replay);
};
