/*
 * Turns a replay into the fragment of a link and, in the browser, passes it to a page script that
 * shares it. Fragment chooses between a link that carries the replay and the fixed FILE_FRAGMENT;
 * Offer recognises the second case by comparing with that constant and saves a file for the script
 * to download.
 */
#include "replay/ReplayShare.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "replay/ReplayFile.h"
#include "replay/ReplayLink.h"

#ifdef __EMSCRIPTEN__
// The link is the page's own address with the fragment; `file`, when given, is downloaded.
// clang-format off
EM_JS(void, mw_share_replay, (const char* fragment, const char* text, const char* file, const char* name), {
    var url = location.href.split('#')[0] + '#' + UTF8ToString(fragment);
    var body = UTF8ToString(text), path = UTF8ToString(file);
    if (path) {
        var a = document.createElement('a');
        a.href = URL.createObjectURL(new Blob([FS.readFile(path)], {type : 'application/octet-stream'}));
        a.download = UTF8ToString(name);
        document.body.appendChild(a);
        a.click();
        // The object URL has to outlive the click, since the download reads from it; it is
        // released a second later.
        setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    }
    var copy = function() {
        if (!navigator.clipboard) return;
        navigator.clipboard.writeText(url).then(function() {
            if (Module.mwNotice) Module.mwNotice(path ? 'Replay file saved, its link copied' : 'Replay link copied to the clipboard');
        }, function() {});
    };
    if (navigator.share) navigator.share({title : 'Mirrowen', text : body, url : url}).catch(function(e) {
        // AbortError means the player closed the share sheet, so nothing is copied; any other
        // failure falls back to the clipboard.
        if (e.name != 'AbortError') copy();
    });
    else copy();
});
// clang-format on
#endif

std::string ReplayShare::Fragment(const Replay& replay) {
    const std::string bytes = ReplayFile::Write(replay);
    return ReplayLink::Fits(bytes) ? ReplayLink::Fragment(bytes) : std::string(FILE_FRAGMENT);
}

bool ReplayShare::Offer(const Replay& replay) {
#ifdef __EMSCRIPTEN__
    const std::string fragment = Fragment(replay);
    // Stays empty when the link carries the replay, which tells the script to skip the download.
    std::string file;
    if (fragment == FILE_FRAGMENT) {
        file = "/cache/" + std::string(FILE_NAME);
        if (!ReplayFile::Save(file, replay)) file.clear();
    }
    const std::string text = "Watch my Mirrowen game: " + std::to_string(replay.score) + " points";
    mw_share_replay(fragment.c_str(), text.c_str(), file.c_str(), FILE_NAME);
    return true;
#else
    (void)replay;
    return false;
#endif
}
