#include "engine/net/Network.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace eng {

namespace {

std::optional<bool>& Pinned() {
    static std::optional<bool> pinned;
    return pinned;
}

}  // namespace

bool Network::IsReachable() {
    if (Pinned()) return *Pinned();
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
}

void Network::SetReachableForTests(std::optional<bool> reachable) {
    Pinned() = reachable;
}

}  // namespace eng
