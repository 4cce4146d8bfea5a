/*
 * Tests the pool of crack markers, the set-up of a single marker and the line preview that uses
 * both. A request takes an idle marker if there is one and otherwise makes a new one, unless
 * pooled ones alone are asked for; a release moves the markers in use to the idle list or destroys
 * them. The later tests place a marker for a jewel id and check its scale, depth and looping
 * animation, and the last one lets the real board request the markers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/Cells.h"
#include "config/BPoint.h"
#include "config/Data.h"
#include "effects/CrackController.h"
#include "effects/PoolCrack.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/effects/EffectsFixture.h"
#include "scenes/EffectObjects.h"

namespace {

// Gives an empty string when track 0 has no entry or the entry has no animation, so a test can
// check that nothing plays without touching a null pointer.
std::string PlayingName(CrackController* c) {
    auto entry = c->mSkeletonGraphic->state().GetCurrent(0);
    return entry && entry->animation ? entry->animation->name : "";
}

std::string SpriteName(CrackController* c) {
    const eng::Sprite* s = c->gameObject()->GetComponent<eng::SpriteRenderer>()->sprite();
    return s ? s->name : "";
}

class PoolCrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Data::idTypeGame = 8;
        Data::Init();
        RegisterEffectTemplates();
        pool = eng::World::Create("PoolCrack")->AddComponent<PoolCrack>();
        host.Frame();
    }
    std::vector<CrackController*> Take(int n, bool onlyPooled = false) {
        std::vector<CrackController*> out;
        for (int k = 0; k < n; ++k) out.push_back(pool->GetObjectForType(onlyPooled, true));
        return out;
    }

    TempInstall install;
    eng::HeadlessHost host;
    PoolCrack* pool = nullptr;
};

TEST_F(PoolCrackTest, ReleasedMarkersAreHiddenAndHandedOutAgainOldestFirst) {
    std::vector<CrackController*> first = Take(3);
    for (CrackController* c : first) {
        EXPECT_EQ(c->gameObject()->name, "Crack");
        EXPECT_EQ(c->transform()->parent(), pool->transform());
    }
    EXPECT_EQ(pool->CountCurrent(), 3);
    pool->PoolObject(false);
    EXPECT_EQ(pool->CountCurrent(), 0);
    EXPECT_EQ(pool->CountPooled(), 3);
    for (CrackController* c : first) EXPECT_FALSE(c->gameObject()->activeSelf());
    host.Frame();
    std::vector<CrackController*> again = Take(4);
    // The first three come back in the order they were taken; the set below then has four members
    // only if the fourth is not one of them again.
    EXPECT_EQ(std::vector<CrackController*>(again.begin(), again.begin() + 3), first);
    EXPECT_EQ(std::set<CrackController*>(again.begin(), again.end()).size(), 4u) << "the fourth is new";
    for (CrackController* c : again) EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_EQ(CountNamed("Crack"), 4);
}

TEST_F(PoolCrackTest, OnlyPooledRequestsNeverMakeMarkers) {
    // With nothing idle such a request returns null, so its caller has to check the result.
    EXPECT_EQ(pool->GetObjectForType(true, true), nullptr);
    EXPECT_EQ(CountNamed("Crack"), 0);
    CrackController* made = pool->GetObjectForType(false, false);
    EXPECT_EQ(made->transform()->parent(), nullptr) << "left where it was made";
    pool->PoolObject(false);
    EXPECT_EQ(pool->GetObjectForType(true, true), made);
    EXPECT_EQ(pool->GetObjectForType(true, true), nullptr);
}

TEST_F(PoolCrackTest, DestroyingTakesOnlyTheMarkersOfItsList) {
    struct Case {
        bool destroyInUse;  // PoolObject(true); otherwise PoolObject()
        // Three are made and released, then one is taken again: one in use and two idle.
        // PoolObject(true) removes the one in use and leaves 2; PoolObject() removes the idle pair
        // and leaves 1.
        int liveAfter;
    };
    for (Case c : {Case{true, 2}, Case{false, 1}}) {
        // Both lists are emptied first, so the counts of one case do not carry over into the next.
        pool->PoolObject(true);
        pool->PoolObject();
        host.Frame();
        Take(3);
        pool->PoolObject(false);
        Take(1);  // one in use, two idle
        if (c.destroyInUse)
            pool->PoolObject(true);
        else
            pool->PoolObject();
        host.Frame();
        EXPECT_EQ(CountNamed("Crack"), c.liveAfter) << (c.destroyInUse ? "in use" : "idle");
        EXPECT_EQ(pool->CountCurrent() + pool->CountPooled(), c.liveAfter);
    }
}

TEST_F(PoolCrackTest, AnIdleMarkerDestroyedElsewhereIsSkipped) {
    std::vector<CrackController*> two = Take(2);
    pool->PoolObject(false);
    eng::World::Destroy(two[0]->gameObject());
    host.Frame();
    // The destroyed marker was the older one and would have been handed out first; the request
    // goes on to the next instead of returning null.
    EXPECT_EQ(pool->GetObjectForType(true, true), two[1]);
}

TEST_F(PoolCrackTest, SetTranformScalesPlacesInFrontAndLoopsTheJewelsCrack) {
    struct Case {
        int gameType;
        int jewel;
        float scale;
        const char* animation;
    };
    for (Case c : {Case{8, 3, 1.0f, "red"}, Case{10, 0, 0.796f, "skyblue"}, Case{8, 5, 1.0f, "orange"},
                   Case{10, 4, 0.796f, "purple"}}) {
        Data::idTypeGame = c.gameType;
        Data::Init();
        CrackController* crack = pool->GetObjectForType(false, true);
        // The scale passed is 1.0, so the expected scale is the factor of the game type: 1.0 for 8
        // and 0.796 for 10. The depth goes from 0.3 to 0.1.
        crack->SetTranform(1.0f, {0.5f, -1.2f, 0.3f}, c.jewel);
        EXPECT_NEAR(crack->transform()->localScale().x, c.scale, 1e-5);
        EXPECT_NEAR(crack->transform()->position().z, 0.1f, 1e-5) << "0.2 nearer the camera";
        EXPECT_NEAR(crack->transform()->position().x, 0.5f, 1e-5);
        EXPECT_EQ(PlayingName(crack), c.animation);
        EXPECT_TRUE(crack->mSkeletonGraphic->state().GetCurrent(0)->loop);
        host.RunFor(0.15f);
        EXPECT_EQ(SpriteName(crack), "Sprites/crack_" + std::to_string(c.jewel) + "_1");
        pool->PoolObject(true);
    }
}

TEST_F(PoolCrackTest, AJewelIdWithoutCrackPlaysNothing) {
    CrackController* crack = pool->GetObjectForType(false, true);
    // The ids with a crack run from 0 to 5, so these lie just below, just above and far above the
    // range.
    for (int id : {-1, 6, 99}) {
        crack->SetTranform(1.0f, {}, id);
        EXPECT_EQ(PlayingName(crack), "") << id;
    }
}

TEST(CrackControllerTest, ColourNamesFollowTheJewelIds) {
    CrackController crack;
    EXPECT_EQ(crack.mStatus[CrackController::skyblue], "skyblue");
    EXPECT_EQ(crack.mStatus[CrackController::green], "green");
    EXPECT_EQ(crack.mStatus[CrackController::pink], "pink");
    EXPECT_EQ(crack.mStatus[CrackController::red], "red");
    EXPECT_EQ(crack.mStatus[CrackController::purple], "purple");
    EXPECT_EQ(crack.mStatus[CrackController::orange], "orange");
}

// The line preview on the real board.
class CrackPreviewTest : public GamePlaySceneFixture {};

TEST_F(CrackPreviewTest, ACompletableRowShowsOneCrackPerCellThenReusesAndDestroysThem) {
    Open(8);
    RunUntil(3.0);
    Cells& cells = *Cells::instance;
    ASSERT_TRUE(cells.IsBuilt());
    // Row 2 is filled except for column 4, so the one-cell piece at (2, 4) completes it.
    for (int k = 0; k < Data::MATRIX_N; ++k)
        if (k != 4) cells.SetActiveCell(true, 1, 1, 2, k);
    const std::vector<BPoint> piece = {BPoint(2, 4, 1)};

    cells.CheckAbilitySpriteCells(piece, 3);
    PoolCrack& pool = *PoolCrack::instance;
    ASSERT_EQ(pool.CountCurrent(), Data::MATRIX_N);
    std::set<CrackController*> shown;
    std::set<int> columns;
    for (auto& w : pool.currentObjects) {
        EXPECT_EQ(PlayingName(w.Get()), "red");
        // PosToMatrix gives the row in x and the column in y. MATRIX_N markers with MATRIX_N
        // different columns mean one marker on each cell of the row.
        BPoint at = Data::PosToMatrix(w->transform()->position());
        EXPECT_EQ(at.x, 2);
        columns.insert(at.y);
        shown.insert(w.Get());
    }
    EXPECT_EQ(columns.size(), static_cast<size_t>(Data::MATRIX_N));

    host.Frame(FRAME);
    cells.ResetAbilitySpriteCells(piece);
    cells.CheckAbilitySpriteCells(piece, 3);
    std::set<CrackController*> again;
    for (auto& w : pool.currentObjects) again.insert(w.Get());
    EXPECT_EQ(again, shown) << "moving the piece reuses the markers";
    EXPECT_EQ(CountNamed("Crack"), Data::MATRIX_N);

    pool.PoolObject(true);  // what a drop does first
    host.Frame(FRAME);
    EXPECT_EQ(CountNamed("Crack"), 0);
}

}  // namespace
