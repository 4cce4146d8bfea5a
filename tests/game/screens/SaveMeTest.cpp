/*
 * Opens the offer through Manager::ShowSaveMe or a real last move, then checks the popup id, the
 * pause and game-over flags, the music tracks and the sounds played. The ScreensFixture tests load
 * a board first and then accept, decline or hide the offer. The last test needs a video that
 * really plays, so it runs on FlowFixture instead.
 */
#include "audio/MusicManager.h"
#include "engine/ads/HouseAds.h"
#include "game/game/FlowFixture.h"
#include "game/screens/ScreensFixture.h"
#include "screens/SaveMe.h"
#include "support/SettingScope.h"

namespace {

class SaveMeTest : public ScreensFixture {
protected:
    SaveMe& offer() { return *SaveMe::instance; }
    // Takes a pointer to member, so one helper can ask about either track. A missing MusicManager
    // counts as not playing.
    static bool Playing(eng::AudioSource* MusicManager::*track) {
        MusicManager* m = MusicManager::instance.Get();
        return m && m->IsPlaying(m->*track);
    }
};

TEST_F(SaveMeTest, TheOfferHasItsOwnMusicWhileItIsOpen) {
    struct Case {
        int isMusic;
    };
    for (Case c : {Case{1}, Case{0}}) {
        SCOPED_TRACE(c.isMusic);
        OpenGame(8);
        Data::isMusic = c.isMusic;
        // As the menu leaves it: the background music plays only when music is on.
        MusicManager* music = MusicManager::instance.Get();
        if (c.isMusic == 1)
            music->Play(music->audioSourceBG, 1);
        else
            music->Pause(music->audioSourceBG);
        // Pins the starting state: with music on, the later check that the background is silent
        // would prove nothing if it had never played.
        ASSERT_EQ(Playing(&MusicManager::audioSourceBG), c.isMusic == 1);
        Manager::instance->ShowSaveMe();
        EXPECT_EQ(Data::idPopup, 7);
        EXPECT_TRUE(offer().imageShadow->enabled);
        EXPECT_TRUE(offer().Frame->activeSelf());
        EXPECT_EQ(Playing(&MusicManager::audioSourceSave), c.isMusic == 1);
        EXPECT_FALSE(Playing(&MusicManager::audioSourceBG));
        offer().Hide();
        EXPECT_EQ(Data::idPopup, 0) << "at once";
        EXPECT_FALSE(Playing(&MusicManager::audioSourceSave));
        EXPECT_EQ(Playing(&MusicManager::audioSourceBG), c.isMusic == 1);
        // One frame beyond 0.4 s, so the closing is checked after its end and not on its edge. The
        // popup id and the music were read with no frame run since Hide().
        Run(0.4f + FRAME);
        EXPECT_FALSE(offer().Frame->activeSelf());
        EXPECT_FALSE(offer().imageShadow->enabled);
    }
}

TEST_F(SaveMeTest, DecliningEndsTheGame) {
    OpenGame(8);
    Manager::instance->SetScore(12);
    Manager::instance->ShowSaveMe();
    Run(0.5f);
    // Drops the sounds made so far, so that the count of "over" covers the tap alone.
    eng::AudioDevice::ClearPlayed();
    Tap(Child(offer().Frame, "ButtonNoThank"));
    EXPECT_TRUE(Data::isGameOver);
    EXPECT_TRUE(Data::isPauseGame);
    EXPECT_EQ(Count("over"), 1);
}

TEST_F(SaveMeTest, AVideoThatIsNoLongerThereEndsTheGameInsteadOfLeavingItStuck) {
    SettingScope noAds("ads_enabled", "false", "true");
    OpenGame(8);
    Manager::instance->SetScore(12);
    Manager::instance->ShowSaveMe();
    Run(0.5f);
    eng::AudioDevice::ClearPlayed();
    offer().ButtonOK();
    EXPECT_FALSE(Data::isViewVideo);
    EXPECT_TRUE(Data::isPauseGame);
    EXPECT_EQ(Count("over"), 1);
}

// The video starts over the offer: once it has played to its end the board comes back, never
// the offer that was answered.
TEST(SaveMeVideo, TheAnsweredOfferDoesNotComeBackAfterTheVideo) {
    FlowFixture f;
    f.OpenTray();
    f.WaitForVideo();
    f.BoardWithOneMoveLeft(30);
    f.PlayTheLastMove();
    ASSERT_EQ(Data::idPopup, 7);
    SaveMe& offer = *SaveMe::instance;
    offer.ButtonOK();
    ASSERT_EQ(eng::HouseAds::Shown(), eng::ShownAd::RewardedVideo);
    f.RunUntil([] { return eng::HouseAds::Shown() == eng::ShownAd::None; }, 10);
    ASSERT_EQ(eng::HouseAds::Shown(), eng::ShownAd::None) << "the video did not end";
    EXPECT_TRUE(Data::isFinishVideoReward);
    // Checks each frame of the two seconds, so an offer that flashes up for a single frame fails
    // too.
    for (float after = 0; after < 2.0f; after += FlowFixture::FRAME) {
        ASSERT_FALSE(offer.Frame->activeInHierarchy()) << "the offer is back after the video";
        ASSERT_FALSE(offer.imageShadow->enabled) << "its shade is back after the video";
        f.host.Frame(FlowFixture::FRAME);
    }
}

}  // namespace
