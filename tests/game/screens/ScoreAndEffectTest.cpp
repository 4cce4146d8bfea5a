/*
 * Checks the floating score labels and the praise sprite that ScoreAndEffect::SetActive shows for
 * cleared lines. SetUp builds the in-game bar and runs one frame; the tests then call SetActive,
 * move a headless clock forward and read visibility, scale and position at chosen moments. The
 * first argument, the line count, picks the praise and its side limit, and the second picks the
 * label. Loops that call SetActive again first let the previous animation run out.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/effects/EffectsFixture.h"
#include "scenes/GamePlayUIObjects.h"
#include "scenes/UIKit.h"
#include "screens/ScoreAndEffect.h"

namespace {

// The scene's floating labels and praise, as the in-game bar's scene data makes them.
class ScoreAndEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildGamePlayUI();
        se = ScoreAndEffect::instance.Get();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use se
        // without checking it.
        ASSERT_NE(se, nullptr);
        host.Frame();
    }
    eng::Transform* Label(int id) const { return se->scores[id]; }
    bool Shown(eng::Transform* t) const { return t->gameObject()->activeSelf(); }
    std::string PraiseSprite() const { return se->sprEffect->sprite()->name; }

    // Declared before the host, so it is made first and destroyed last.
    TempInstall install;
    eng::HeadlessHost host;
    ScoreAndEffect* se = nullptr;
};

TEST_F(ScoreAndEffectTest, EverythingRestsHiddenAtScaleZero) {
    ASSERT_EQ(se->scores.size(), 6u);
    for (eng::Transform* t : se->scores) {
        EXPECT_FALSE(Shown(t));
        EXPECT_EQ(t->localScale().x, 0);
    }
    EXPECT_FALSE(Shown(se->effect));
    EXPECT_EQ(se->effect->localScale().x, 0);
}

TEST_F(ScoreAndEffectTest, OneLineShowsOnlyTheLabelJustAboveTheCentreFor1Point2Seconds) {
    const eng::Vector3 po(-2.9f, 1.3f, -3);
    se->SetActive(1, 4, po, 72);
    EXPECT_EQ(se->txtScores[4]->text(), "72");
    EXPECT_TRUE(Shown(Label(4)));
    // At -2.9 the label lies further out than -2.52, the limit for two lines, so an unchanged x
    // shows that no limit was applied.
    EXPECT_NEAR(Label(4)->position().x, po.x, 1e-5) << "a single line is not clamped";
    EXPECT_NEAR(Label(4)->position().y, po.y + 0.1f, 1e-5);
    EXPECT_NEAR(Label(4)->position().z, -3, 1e-5);
    EXPECT_FALSE(Shown(se->effect));
    host.RunFor(1.0f);
    EXPECT_NEAR(Label(4)->localScale().x, 1, 1e-4) << "grown with a bounce in 1 s";
    // The stops at 1.15 s and 1.25 s that follow bracket the 1.2 s after which the label goes.
    host.RunFor(0.15f);
    EXPECT_TRUE(Shown(Label(4)));
    host.RunFor(0.1f);
    EXPECT_FALSE(Shown(Label(4)));
    EXPECT_EQ(Label(4)->localScale().x, 0);
    for (int id = 0; id < 6; ++id) {
        if (id == 4) continue;
        EXPECT_FALSE(Shown(Label(id))) << id;
    }
}

TEST_F(ScoreAndEffectTest, SeveralLinesShowThePraiseForTheirCountClampedInsideTheBoard) {
    struct Case {
        int rows;
        float x;
        const char* praise;
        float shownX;
    };
    // The side limit tightens as the count rises: x -3 becomes -2.52 for two lines and -2.4 for
    // three, while four or more stop at 1.9 on either side. Seven lines reuse the praise for five,
    // and x 1.0 is within its limit and stays.
    for (Case c : {Case{2, -3.0f, "praise_2", -2.52f}, Case{3, -3.0f, "praise_3", -2.4f},
                   Case{4, 3.0f, "praise_4", 1.9f}, Case{5, -3.0f, "praise_5", -1.9f},
                   Case{7, 2.0f, "praise_5", 1.9f}, Case{2, 1.0f, "praise_2", 1.0f}}) {
        const eng::Vector3 po(c.x, 0.8f, -3);
        se->SetActive(c.rows, 1, po, 216);
        EXPECT_EQ(PraiseSprite(), std::string("Sprites/") + c.praise) << c.rows << " lines";
        EXPECT_TRUE(Shown(se->effect));
        EXPECT_NEAR(se->effect->position().x, c.shownX, 1e-5) << c.rows << " lines at x " << c.x;
        EXPECT_NEAR(se->effect->position().y, po.y + 0.6f, 1e-5);
        EXPECT_NEAR(Label(1)->position().x, c.shownX, 1e-5);
        EXPECT_NEAR(Label(1)->position().y, po.y, 1e-5);
        // The limit's index is the line count less 2, held at 3: two lines give 0, and both five
        // and seven give 3.
        EXPECT_NEAR(se->PosXLimit(std::min(c.rows - 2, 3), c.x), c.shownX, 1e-6);
        // Longer than the 1.6 s a label stays with praise, so the next case starts from rest.
        host.RunFor(2.0f);
    }
}

// The board's column is its background's width, the same on every board size.
TEST_F(ScoreAndEffectTest, PraiseGrownToItsFullSizeStaysInsideTheBoardColumn) {
    const float half = UIKit::Sprite("board_bg")->width() / 2;
    for (int rows = 2; rows <= 5; ++rows)
        for (float x : {-3.3f, -2.0f, 0.0f, 2.0f, 3.3f}) {
            se->SetActive(rows, 1, {x, 0.8f, -3}, 216);
            host.RunFor(1.0f);
            const eng::SpriteRenderer& praise = *se->sprEffect;
            // A renderer with a size of its own is measured by that size, otherwise by its
            // sprite's width; the scale on the next line applies to both.
            const float drawn = praise.size.x > 0 ? praise.size.x : praise.sprite()->width();
            const float width = drawn * se->effect->lossyScale().x;
            const float centre = se->effect->position().x;
            EXPECT_GE(centre - width / 2, -half - 1e-4f) << rows << " lines at x " << x;
            EXPECT_LE(centre + width / 2, half + 1e-4f) << rows << " lines at x " << x;
            // A praise shrunk to almost nothing would pass both edge checks, so it must also keep
            // more than 35 % of its sprite's width.
            EXPECT_GT(width, 0.35f * praise.sprite()->width()) << "still readable, " << rows << " lines";
            host.RunFor(1.0f);
        }
}

TEST_F(ScoreAndEffectTest, WithPraiseTheLabelGrowsAfter0Point4AndGoesAt1Point6Seconds) {
    se->SetActive(3, 2, {0, 0, -3}, 432);
    // The stops lie 0.05 s from the moments they test: 0.35 s comes before the growth at 0.4 s,
    // and 1.55 s and 1.65 s lie around the end at 1.6 s.
    host.RunFor(0.35f);
    EXPECT_TRUE(Shown(Label(2)));
    EXPECT_EQ(Label(2)->localScale().x, 0) << "waits 0.4 s";
    EXPECT_GT(se->effect->localScale().x, 0) << "the praise grows at once";
    host.RunFor(0.9f);  // 1.25 s
    EXPECT_FALSE(Shown(se->effect));
    EXPECT_TRUE(Shown(Label(2)));
    host.RunFor(0.3f);  // 1.55 s
    EXPECT_TRUE(Shown(Label(2)));
    host.RunFor(0.1f);  // 1.65 s
    EXPECT_FALSE(Shown(Label(2)));
    EXPECT_EQ(Label(2)->localScale().x, 0);
}

TEST_F(ScoreAndEffectTest, AJewelTypeWithoutLabelStillShowsThePraise) {
    // The labels run from 0 to 5, so 9 has none; the praise must not depend on finding one.
    se->SetActive(2, 9, {0, 0, -3}, 216);
    EXPECT_TRUE(Shown(se->effect));
    for (eng::Transform* t : se->scores) EXPECT_FALSE(Shown(t));
}

}  // namespace
