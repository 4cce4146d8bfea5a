#include "engine/platform/Announcer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__
// The same words twice in a row are only read again when the region changes: clear it first.
// clang-format off
EM_JS(void, mw_announce, (const char* text), {
    var region = document.getElementById('announcer');
    if (!region) return;
    region.textContent = '';
    var words = UTF8ToString(text);
    setTimeout(function() { region.textContent = words; }, 50);
});
// clang-format on
#endif

namespace {

std::vector<std::string>& Kept() {
    static std::vector<std::string> said;
    return said;
}

}  // namespace

void Announcer::Say(const std::string& text) {
    if (text.empty()) return;
#ifdef __EMSCRIPTEN__
    mw_announce(text.c_str());
#endif
    std::vector<std::string>& said = Kept();
    if (said.size() >= KEPT) said.erase(said.begin());
    said.push_back(text);
}

const std::vector<std::string>& Announcer::Said() {
    return Kept();
}

void Announcer::Clear() {
    Kept().clear();
}

}  // namespace eng
