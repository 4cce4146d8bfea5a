#pragma once
#include <optional>

namespace eng {

// Whether the system reports any way onto a network: some interface other than loopback is
// up. Says nothing about whether a given server answers.
class Network {
public:
    static bool IsReachable();
    // Tests pin the answer; nullopt asks the system again.
    static void SetReachableForTests(std::optional<bool> reachable);
};

}  // namespace eng
