#include "engine/net/Network.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

namespace eng {

namespace {

std::optional<bool>& Pinned() {
    static std::optional<bool> pinned;
    return pinned;
}

}  // namespace

bool Network::IsReachable() {
    if (Pinned()) return *Pinned();
#ifdef __EMSCRIPTEN__
    // The browser's own guess: false when it knows it is offline.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
    ifaddrs* list = nullptr;
    // When the system cannot tell, trying the request costs less than a wrong notice.
    if (getifaddrs(&list) != 0) return true;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        up = a->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
#endif
}

void Network::SetReachableForTests(std::optional<bool> reachable) {
    Pinned() = reachable;
}

}  // namespace eng
