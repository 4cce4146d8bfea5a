#pragma once

namespace eng {

// The web build keeps the data folder in the browser's IndexedDB (mounted by the page before
// the game starts). Files are written to memory first and reach IndexedDB only when synced:
// every replaced file marks the folder changed, the host syncs once at the end of a frame that
// changed it and whenever the page is hidden. On the desktop all of this does nothing.
class WebStorage {
public:
    static void MarkChanged();
    // Starts a sync when something changed since the last one; a sync already running is
    // followed by one more, so the last write always reaches storage.
    static void SyncIfChanged();
    static void SyncNow();
};

}  // namespace eng
