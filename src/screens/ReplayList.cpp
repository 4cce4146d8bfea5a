/*
 * Fills a fixed set of rows from the replay folder and starts watching the one pressed. Opening
 * reads the folder anew through Fill, which keeps in paths_ the file behind each visible row, and
 * RowButton relies on that match.
 */
#include "screens/ReplayList.h"

#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Graphic.h"
#include "replay/PlaybackController.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayRecorder.h"
#include "screens/DialogPop.h"
#include "screens/Share.h"

void ReplayList::Awake() {
    eng::ClaimInstance(instance, this);
}

bool ReplayList::IsOpen() const {
    return frame && frame->activeSelf();
}

void ReplayList::SetActive(bool open) {
    if (!frame) return;
    if (open) {
        Fill();
        frame->SetActive(true);
        Data::idPopup = DialogId::REPLAYS;
        DialogPop::Play(frame->transform(), nullptr);
        return;
    }
    frame->SetActive(false);
    // Cleared only if the number is still this list's, so that closing doesn't wipe another
    // dialog's.
    if (Data::idPopup == DialogId::REPLAYS) Data::idPopup = DialogId::NONE;
}

void ReplayList::Fill() {
    const std::vector<ReplayLibrary::Entry> entries = ReplayLibrary::List(ReplayRecorder::Folder());
    paths_.clear();
    // With 5 rows and 3 replays, rows 0 to 2 show and paths_ holds 3 paths, so RowButton ignores
    // row 3. Replays beyond the last row are left out.
    for (size_t k = 0; k < rows.size(); ++k) {
        const bool used = k < entries.size();
        rows[k]->SetActive(used);
        if (!used) continue;
        paths_.push_back(entries[k].path);
        if (k < rowTexts.size()) rowTexts[k]->SetText(ReplayLibrary::Describe(entries[k].header));
    }
    if (emptyText) emptyText->gameObject()->SetActive(entries.empty());
}

void ReplayList::RowButton(int row) {
    if (row < 0 || row >= static_cast<int>(paths_.size())) return;
    Replay replay;
    std::string error;
    // Opening is tried only after a successful load; if either fails, the list stays open.
    if (ReplayFile::Load(paths_[row], replay, error) && PlaybackController::Open(replay, error)) {
        SetActive(false);
        return;
    }
    eng::Log::Warning("cannot watch " + paths_[row] + ": " + error);
    if (Share* share = Share::instance.Get()) share->ShowNotice("This replay cannot be watched");
}
