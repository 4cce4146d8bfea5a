#include "engine/platform/WebStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// FS.syncfs runs in the background; Module.mwSyncs counts the finished ones (the page test
// waits on it) and a failure is logged without losing the copy in memory.
// clang-format off
EM_JS(void, mw_sync_data_folder, (), {
    // A page whose game went to another tab stores nothing more: that tab has the data now.
    if (Module.mwStopped) return;
    if (Module.mwSyncing) {
        Module.mwSyncAgain = true;
        return;
    }
    var run = function() {
        Module.mwSyncing = true;
        FS.syncfs(
            false, function(err) {
                Module.mwSyncing = false;
                if (err)
                    console.warn('saving the data folder to browser storage failed: ' + err);
                else
                    Module.mwSyncs = (Module.mwSyncs || 0) + 1;
                if (Module.mwSyncAgain) {
                    Module.mwSyncAgain = false;
                    run();
                }
            });
    };
    run();
});
// clang-format on
#endif

namespace eng {

namespace {
bool g_changed = false;
}

void WebStorage::MarkChanged() {
    g_changed = true;
}

void WebStorage::SyncIfChanged() {
    if (g_changed) SyncNow();
}

void WebStorage::SyncNow() {
    g_changed = false;
#ifdef __EMSCRIPTEN__
    mw_sync_data_folder();
#endif
}

}  // namespace eng
