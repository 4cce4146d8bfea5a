#pragma once
#include <string>
#include <vector>

namespace eng {

// Short spoken updates for screen-reader players. The browser build puts each one in the
// page's polite live region (#announcer); the desktop has no such region and only keeps the
// last few, for tests.
class Announcer {
public:
    static void Say(const std::string& text);
    static const std::vector<std::string>& Said();
    static void Clear();
    static constexpr size_t KEPT = 64;
};

}  // namespace eng
