#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/TestWav.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"

using namespace eng;

namespace {

// The mixer on SDL's dummy driver, which consumes sound in real time. Clips longer than
// 0.3 s stream, as the music tracks do in the game.
class StreamedMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device is global and SDL reads the driver variable when audio is initialised, so a
        // device that is already open has to be closed before the variable is set.
        AudioDevice::Close();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        testaudio::WriteWav(dir.path() / "track.wav", 0.5);
        testaudio::WriteWav(dir.path() / "other.wav", 0.6);
        testaudio::WriteWav(dir.path() / "tick.wav", 0.2);
        // The last field repeats the length given to WriteWav; keep the two in step. Here 0.5 and
        // 0.6 lie above the 0.3 limit and 0.2 below it.
        track = {"track", (dir.path() / "track.wav").string(), 0.5f};
        other = {"other", (dir.path() / "other.wav").string(), 0.6f};
        tick = {"tick", (dir.path() / "tick.wav").string(), 0.2f};
        AudioDevice::StreamClipsLongerThan(0.3f);
        Log::SetQuiet(true);
        // The result is kept instead of asserted, so that each test can skip itself when the
        // device does not open.
        open = AudioDevice::Open();
        Log::SetQuiet(false);
    }
    void TearDown() override {
        AudioDevice::Close();
        // The limit is static and outlives the fixture, so later tests in the same process would
        // inherit 0.3 s without this.
        AudioDevice::StreamClipsLongerThan(AudioDevice::STREAM_SECONDS);
    }
    AudioSource* MakeSource(const AudioClip* clip, bool loop) {
        auto* s = World::Create("speaker")->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetLoop(loop);
        return s;
    }
    // Waits up to five seconds of real time for the source to fall silent.
    static bool EndsWithin5s(AudioSource* s) {
        // 250 polls of 20 ms make the five seconds. The state is read once more after the loop, so
        // a source that ends during the last delay still counts.
        for (int i = 0; i < 250 && s->isPlaying(); ++i) SDL_Delay(20);
        return !s->isPlaying();
    }

    HeadlessHost host;
    // TearDown runs before the members are destroyed, so the device is closed by the time this
    // folder and its tracks are deleted.
    testaudio::TempDir dir{"streamed-music"};
    AudioClip track, other, tick;
    bool open = false;
};

TEST_F(StreamedMusicTest, ALongClipStreamsFromItsFileWhileShortOnesAreDecoded) {
    if (!open) GTEST_SKIP() << "SDL_mixer would not open even on the dummy driver";
    AudioSource* music = MakeSource(&track, true);
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(AudioDevice::DecodedBytes(), 0u) << "nothing of the track is decoded ahead";
    AudioSource* effect = MakeSource(&tick, false);
    effect->Play();
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_GT(AudioDevice::DecodedBytes(), 0u);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(StreamedMusicTest, AStreamPausesResumesAndLoopsWhileASinglePassEnds) {
    if (!open) GTEST_SKIP() << "SDL_mixer would not open even on the dummy driver";
    AudioSource* once = MakeSource(&track, false);
    once->Play();
    once->Pause();
    EXPECT_FALSE(once->isPlaying());
    once->UnPause();
    EXPECT_TRUE(once->isPlaying());
    EXPECT_TRUE(EndsWithin5s(once)) << "a single pass ends with its clip";
    AudioSource* looped = MakeSource(&track, true);
    looped->Play();
    // At 0.8 s a looping source is inside its second pass, which runs from 0.5 to 1.0 s.
    SDL_Delay(800);  // past the end of the 0.5 s clip
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_EQ(AudioDevice::DecodedBytes(), 0u);
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(StreamedMusicTest, ASecondTrackWhileOneStreamsIsDecodedAndLetGoWhenStopped) {
    if (!open) GTEST_SKIP() << "SDL_mixer would not open even on the dummy driver";
    AudioSource* first = MakeSource(&track, true);
    AudioSource* second = MakeSource(&other, true);
    first->Play();
    second->Play();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying()) << "both sound at once";
    EXPECT_GT(AudioDevice::DecodedBytes(), 0u);
    // The count is device-wide, so zero after this stop also shows that the first track was never
    // decoded.
    second->Stop();
    EXPECT_EQ(AudioDevice::DecodedBytes(), 0u) << "a long clip's samples go with its last voice";
    EXPECT_TRUE(first->isPlaying());
}

TEST_F(StreamedMusicTest, APausedTrackLendsTheStreamAndResumesOnIt) {
    if (!open) GTEST_SKIP() << "SDL_mixer would not open even on the dummy driver";
    // The continue offer: the background track pauses, the offer's track plays, then the
    // background track comes back.
    AudioSource* background = MakeSource(&track, true);
    AudioSource* offer = MakeSource(&other, true);
    background->Play();
    background->Pause();
    offer->Play();
    EXPECT_TRUE(offer->isPlaying());
    EXPECT_FALSE(background->isPlaying());
    EXPECT_EQ(AudioDevice::DecodedBytes(), 0u) << "the offer's track took the stream";
    offer->Pause();
    background->UnPause();
    EXPECT_TRUE(background->isPlaying());
    EXPECT_FALSE(offer->isPlaying());
    EXPECT_EQ(AudioDevice::DecodedBytes(), 0u) << "back on the stream";
    offer->UnPause();  // the stream is busy now: the offer resumes from its samples
    EXPECT_TRUE(offer->isPlaying());
    EXPECT_TRUE(background->isPlaying());
    EXPECT_GT(AudioDevice::DecodedBytes(), 0u);
    offer->Stop();
    EXPECT_EQ(AudioDevice::DecodedBytes(), 0u);
    background->Play();  // a restart takes the stream again from the top
    EXPECT_TRUE(background->isPlaying());
    // The background was already playing when Play was called again, so a count of one shows that
    // the restart replaced its voice and did not add another.
    EXPECT_EQ(AudioDevice::VoiceCount(), 1u);
}

// The browser opens the device at the player's first touch, after the menu asked for its
// music: the loops go on audibly (paused ones stay paused), the one-shots are let go.
TEST_F(StreamedMusicTest, ADeviceOpenedLateCarriesOnTheLoopsStartedBeforeIt) {
    if (!open) GTEST_SKIP() << "SDL_mixer would not open even on the dummy driver";
    struct Case {
        const char* what;
        const AudioClip* clip;  // long clips stream, short ones are decoded
        bool paused;
    };
    for (const Case& c : {Case{"a streamed loop", &track, false}, Case{"a decoded loop", &tick, false},
                          Case{"a paused loop", &track, true}}) {
        SCOPED_TRACE(c.what);
        AudioDevice::Close();
        AudioSource* music = MakeSource(c.clip, true);
        AudioSource* blip = MakeSource(&other, false);
        music->Play();
        blip->Play();
        if (c.paused) music->Pause();
        host.RunFor(0.2f);
        ASSERT_TRUE(AudioDevice::IsHeadless());
        Log::SetQuiet(true);
        ASSERT_TRUE(AudioDevice::Open());
        Log::SetQuiet(false);
        EXPECT_EQ(music->isPlaying(), !c.paused);
        EXPECT_FALSE(blip->isPlaying());
        EXPECT_EQ(AudioDevice::VoiceCount(), 1u);
        music->UnPause();
        EXPECT_TRUE(music->isPlaying()) << "the carried voice is the source's own";
        World::Destroy(music->gameObject());
        World::Destroy(blip->gameObject());
        host.RunFor(0.02f);
    }
}

}  // namespace
