#pragma once
#include <string>
#include <vector>

#include "board/Cells.h"
#include "config/Data.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "game/Manager.h"
#include "leaderboard/RankTabs.h"
#include "pieces/Block.h"
#include "scenes/GamePlayScene.h"
#include "storage/PlayerPrefs.h"
#include "support/TempDataDir.h"

// The real GamePlay scene, headless, with its own data directory, opened until the first
// three pieces have slid into the tray. The player is past the tutorial unless `countHelp`
// says otherwise. No test framework here, so that the benchmarks can drive it too; the tests'
// GamePlayFixture adds checked pieces.
class GamePlayDriver {
public:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr int HELP_DONE = 4;

    explicit GamePlayDriver(int gameType = 10, uint64_t seed = 1, int countHelp = HELP_DONE, int width = 540,
                            int height = 960)
        : host(seed, width, height), helpAtStart(countHelp) {
        // The scene reads the stored game and best score: nothing may come from an earlier test.
        Utilities::PlayerPrefs::Reset();
        Data::ResetForTests();
        RankTabs::ResetForTests();
        Data::isSound = 1;
        Data::idTypeGame = gameType;
        Data::countHelp = countHelp;
        RegisterGamePlayScene();
        host.LoadScene("GamePlay");
    }
    ~GamePlayDriver() {
        eng::AudioDevice::ClearPlayed();
        Data::ResetForTests();
        RankTabs::ResetForTests();
        Utilities::PlayerPrefs::Reset();
    }

    // Until the pieces of the first batch rest in their slots. Tests of other rules keep
    // rockets off the board: with the chance counter far below every draw, the rocket rule
    // still draws (the random sequence is the game's) but never places one.
    void OpenTray(bool withRockets = false) {
        host.RunFor(Manager::FirstStepDelay() + Manager::BLOCKS_IN_TIME + 0.1f);
        if (!withRockets) NoRockets();
        eng::AudioDevice::ClearPlayed();
    }
    void NoRockets() { manager().items.ratioShowRocket = NO_ROCKETS; }
    static constexpr int NO_ROCKETS = -1000000;

    Manager& manager() const { return *Manager::instance; }
    Cells& cells() const { return *Cells::instance; }
    std::vector<Block*> tray() const { return Manager::instance->LiveBlocks(); }

    // Replaces the tray with pieces of the given ids in slots 0, 1, 2…, resting in place.
    std::vector<Block*> SetTray(const std::vector<int>& ids, int jewel = 2) {
        manager().ResetBlock();
        for (int slot = 0; slot < static_cast<int>(ids.size()); ++slot) {
            Block* b = manager().CreateBlock(ids[slot], slot, jewel);
            manager().tray.blocks.push_back(b->WeakSelf<Block>());
        }
        manager().BlocksIn();
        host.RunFor(Manager::BLOCKS_IN_TIME + 0.1f);
        return tray();
    }

    void Fill(int i, int j, int jewel = 0) { cells().SetActiveCell(true, jewel, 1, i, j); }
    void FillAllBut(const std::vector<std::pair<int, int>>& holes) {
        for (int i = 0; i < Data::MATRIX_N; ++i)
            for (int j = 0; j < Data::MATRIX_N; ++j) {
                bool hole = false;
                for (auto [hi, hj] : holes) hole = hole || (hi == i && hj == j);
                if (!hole) Fill(i, j);
            }
    }

    // Screen point under which the piece is grabbed: the centre of its root.
    eng::Vector3 GrabPoint(const Block* b) const { return b->mTranform->position(); }
    // The finger position that puts the carried piece's anchor square on cell (i, j).
    eng::Vector3 FingerFor(const Block* b, int i, int j) const {
        const eng::Vector3 anchor = b->trans[0]->localPosition() * Data::SCALE_MOVE;
        const eng::Vector3 cell = Data::MatrixToPos(i, j);
        return {cell.x - anchor.x, cell.y - anchor.y - Block::HOLD_ABOVE_FINGER, 0};
    }

    void Touch(eng::TouchPhase phase, eng::Vector3 world) {
        host.QueueTouchWorld(phase, world);
        host.Frame(FRAME);
    }
    // Touch down on the piece and hold still until the pick-up has finished.
    void PickUp(const Block* b) {
        const eng::Vector3 p = GrabPoint(b);
        Touch(eng::TouchPhase::Began, p);
        for (int k = 0; k < 9; ++k) Touch(eng::TouchPhase::Stationary, p);
    }
    // Moves the finger in `steps` frames from where it was to `to`.
    void MoveFinger(eng::Vector3 from, eng::Vector3 to, int steps = 6) {
        for (int k = 1; k <= steps; ++k)
            Touch(eng::TouchPhase::Moved, from + (to - from) * (float(k) / steps));
    }
    // Picks the piece up and carries it until its anchor is over (i, j), still held; returns
    // where the finger rests.
    eng::Vector3 CarryTo(const Block* b, int i, int j) {
        const eng::Vector3 start = GrabPoint(b);
        PickUp(b);
        const eng::Vector3 finger = FingerFor(b, i, j);
        MoveFinger(start, finger);
        return finger;
    }
    // A whole drag of the piece to put its anchor on (i, j), released there.
    void DragTo(const Block* b, int i, int j) { Touch(eng::TouchPhase::Ended, CarryTo(b, i, j)); }

    static std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const auto& p : eng::AudioDevice::Played()) out.push_back(p.clip);
        return out;
    }
    static bool Played(const std::string& name) { return VolumeOf(name) >= 0; }
    static float VolumeOf(const std::string& name) {
        for (const auto& p : eng::AudioDevice::Played())
            if (p.clip == name) return p.volume;
        return -1;
    }

    eng::HeadlessHost host;
    // The tutorial count of this installation until one is stored.
    int helpAtStart;
    TempDataDir temp{"gameplay"};  // made after the host, dropped before it
};
