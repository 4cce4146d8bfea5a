/*
 * Checks how audio sources play, pause, loop and stop, mostly on the headless device. There a
 * start is written to a record instead of being heard, and a voice ends when its clip's length has
 * passed on the unscaled clock. The device and its record are static, so SetUp and TearDown close
 * the one and clear the other around each test. The clips are short WAV files in a temporary
 * directory; clip lengths are also measured from small Ogg files built by hand. The last tests
 * open the device through SDL's driver variable, first with a driver that does not exist, then
 * with the dummy one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/TestWav.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"

using namespace eng;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Closing comes first, so that the test starts headless whatever the one before it left
        // open.
        AudioDevice::Close();
        AudioDevice::ClearPlayed();
        testaudio::WriteWav(dir.path() / "half.wav", 0.5);
        testaudio::WriteWav(dir.path() / "tick.wav", 0.2);
        // The length is stated here and matches the file written above; a clip with length 0 has
        // it measured from the file instead.
        half = {"half", (dir.path() / "half.wav").string(), 0.5f};
        tick = {"tick", (dir.path() / "tick.wav").string(), 0.2f};
    }
    void TearDown() override {
        AudioDevice::Close();
        AudioDevice::ClearPlayed();
    }
    // Starts nothing. The caller plays the source, which lets a test set the volume first or pass
    // a null clip and hand over the real one later.
    AudioSource* MakeSource(const AudioClip* clip, bool loop = false) {
        auto* s = World::Create("speaker")->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetLoop(loop);
        return s;
    }

    HeadlessHost host;
    testaudio::TempDir dir{"audio-source"};
    AudioClip half, tick;
};

TEST_F(AudioSourceTest, HeadlessStartsAreRecordedWithNameVolumeAndTime) {
    // Lets the clock run first, so that the recorded time is compared with one that has moved on.
    host.RunFor(0.5f);
    AudioSource* a = MakeSource(&half);
    a->SetVolume(0.6f);
    a->Play();
    MakeSource(&tick)->Play();
    ASSERT_EQ(AudioDevice::Played().size(), 2u);
    EXPECT_EQ(AudioDevice::Played()[0].clip, "half");
    EXPECT_FLOAT_EQ(AudioDevice::Played()[0].volume, 0.6f);
    // Exact equality holds because no frame passes between Play and this line.
    EXPECT_DOUBLE_EQ(AudioDevice::Played()[0].time, Time::unscaledTime);
    EXPECT_EQ(AudioDevice::Played()[1].clip, "tick");
    EXPECT_FLOAT_EQ(AudioDevice::Played()[1].volume, 1.0f);
    AudioDevice::ClearPlayed();
    EXPECT_TRUE(AudioDevice::Played().empty());
}

TEST_F(AudioSourceTest, HeadlessPlayingFollowsClipLengthOnTheUnscaledClock) {
    Time::timeScale = 0;  // sound is not slowed by the game's time scale
    AudioSource* once = MakeSource(&half);
    AudioSource* looped = MakeSource(&half, true);
    once->Play();
    looped->Play();
    // 0.45 s is inside the 0.5 s clip and the next 0.1 s goes past its end. The loop then runs for
    // ten more clip lengths.
    host.RunFor(0.45f);
    EXPECT_TRUE(once->isPlaying());
    host.RunFor(0.1f);
    EXPECT_FALSE(once->isPlaying());
    host.RunFor(5);
    EXPECT_TRUE(looped->isPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndUnPauseResumesFromIt) {
    AudioSource* s = MakeSource(&half);
    s->UnPause();  // not paused: nothing happens
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    host.RunFor(0.25f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // The pause lasts twice the clip's length: if paused time counted, the voice would be over by
    // now.
    host.RunFor(1);
    s->UnPause();
    host.RunFor(0.2f);  // 0.45 s of the 0.5 s played
    EXPECT_TRUE(s->isPlaying());
    host.RunFor(0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioDevice::Played().size(), 1u);  // resuming is not a new start
}

TEST_F(AudioSourceTest, PlayRestartsAndStopEnds) {
    AudioSource* s = MakeSource(&half);
    s->Play();
    host.RunFor(0.4f);
    s->Play();
    // 0.8 s since the first Play is more than the clip holds, but the second Play began again from
    // the top, so the voice is 0.4 s in.
    host.RunFor(0.4f);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->Pause();  // on a stopped source: harmless
    s->UnPause();
    EXPECT_FALSE(s->isPlaying());
    // Each Play is a start of its own, a restart included; Pause and UnPause on the stopped source
    // add none.
    EXPECT_EQ(AudioDevice::Played().size(), 2u);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndASetInTheStartFrameIsTheRecordedVolume) {
    struct Case {
        float set;
        float expected;
    };
    // Not-a-number is false in every ordered comparison, so a clamp made of plain comparisons
    // could let it through; it has to come out as 0.
    const Case cases[] = {{0.3f, 0.3f}, {-1, 0}, {2, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        AudioDevice::ClearPlayed();
        AudioSource* s = MakeSource(&half);
        s->Play();
        // Set after Play but with no frame in between, so the entry already recorded must take the
        // new volume.
        s->SetVolume(c.set);
        EXPECT_FLOAT_EQ(s->volume(), c.expected) << c.set;
        ASSERT_EQ(AudioDevice::Played().size(), 1u);
        EXPECT_FLOAT_EQ(AudioDevice::Played()[0].volume, c.expected) << c.set;
    }
    AudioDevice::ClearPlayed();
    AudioSource* late = MakeSource(&half);
    late->SetVolume(0.5f);
    late->Play();
    // Ends the start frame; from here on the recorded volume is fixed.
    host.Frame();
    late->SetVolume(0.9f);  // later changes are not a start
    EXPECT_FLOAT_EQ(AudioDevice::Played().back().volume, 0.5f);
}

TEST_F(AudioSourceTest, NothingStartsWithoutAUsableClip) {
    AudioClip missing{"missing", "", 1};
    // The casts give both entries the same pointer type, without which the braced list has no type
    // to deduce.
    for (const AudioClip* clip :
         {static_cast<const AudioClip*>(nullptr), static_cast<const AudioClip*>(&missing)}) {
        AudioSource* s = MakeSource(clip);
        s->Play();
        EXPECT_FALSE(s->isPlaying());
    }
    EXPECT_TRUE(AudioDevice::Played().empty());
}

// Music may arrive after the start (the web build fetches it after its first frame): what the
// source was asked before its clip came decides whether the clip starts on arrival.
TEST_F(AudioSourceTest, AClipThatArrivesLateStartsOnlyWhereALoopWasAskedFor) {
    enum Step { Play, Pause, UnPause, Stop };
    // `started` tells whether the clip's arrival adds a start to the record, `playing` whether the
    // source sounds afterwards. A loop paused before the clip came has the first without the
    // second: it gets a voice, held at its beginning.
    struct Case {
        const char* what;
        bool loop;
        std::vector<Step> before;
        bool started, playing;
    };
    const Case cases[] = {
        {"a loop asked to play starts", true, {Play}, true, true},
        {"a loop paused since starts paused", true, {Play, Pause}, true, false},
        {"a loop paused and resumed starts", true, {Play, Pause, UnPause}, true, true},
        {"a loop stopped since stays silent", true, {Play, Stop}, false, false},
        {"a loop never asked stays silent", true, {}, false, false},
        {"a one-shot's moment has passed", false, {Play}, false, false},
    };
    for (const Case& c : cases) {
        AudioDevice::ClearPlayed();
        AudioSource* s = MakeSource(nullptr, c.loop);
        for (Step step : c.before) {
            if (step == Play) s->Play();
            if (step == Pause) s->Pause();
            if (step == UnPause) s->UnPause();
            if (step == Stop) s->Stop();
        }
        // Puts a frame between the requests and the clip, so that the clip really comes late.
        host.Frame();
        s->SetClip(&half);
        EXPECT_EQ(AudioDevice::Played().size(), c.started ? 1u : 0u) << c.what;
        EXPECT_EQ(s->isPlaying(), c.playing) << c.what;
        // Two seconds are four lengths of the clip, so a source still playing here must be
        // looping.
        host.RunFor(2);  // a loop runs on; once started, it is the ordinary voice
        EXPECT_EQ(s->isPlaying(), c.playing) << c.what;
        // UnPause wakes a voice that is paused and cannot create one. The paused loop therefore
        // plays from here on, while the sources that never started stay silent.
        s->UnPause();
        EXPECT_EQ(s->isPlaying(), c.started) << c.what;
        s->SetClip(&tick);  // a clip given to a source with a voice is read by the next Play only
        EXPECT_EQ(AudioDevice::Played().size(), c.started ? 1u : 0u) << c.what;
        s->Stop();
    }
}

TEST_F(AudioSourceTest, DestroyingTheSourceEndsItsVoice) {
    // Voices are counted against this number, so the test does not depend on the device holding
    // none.
    const size_t before = AudioDevice::VoiceCount();
    AudioSource* s = MakeSource(&half, true);
    s->Play();
    EXPECT_EQ(AudioDevice::VoiceCount(), before + 1);
    World::Destroy(s->gameObject());
    // Destruction waits for the end of the frame, and the voice goes with it.
    host.Frame();
    EXPECT_EQ(AudioDevice::VoiceCount(), before);
}

// An Ogg stream reduced to what the length needs: the codec header and a last page.
void WriteOgg(const std::filesystem::path& file, const std::string& codecHeader, uint64_t lastGranule) {
    std::ofstream out(file, std::ios::binary);
    // Four bytes of pattern, version, type, eight bytes of position with the lowest first and 13
    // zeros make up the 27 bytes of a page header. Checksum and segment count stay zero, so the
    // length has to be found without relying on them.
    auto page = [&](uint64_t granule, const std::string& body) {
        out.write("OggS", 4);
        out.put(0);
        out.put(0);
        for (int i = 0; i < 8; ++i) out.put(static_cast<char>((granule >> (8 * i)) & 0xff));
        out.write(std::string(13, '\0').data(), 13);  // serial, sequence, checksum, segment count
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
    };
    page(0, codecHeader + std::string(40, '\0'));
    page(lastGranule, std::string(20, '\x55'));
    page(~uint64_t(0), std::string(20, '\x55'));  // no packet ends here: not a length
}

TEST_F(AudioSourceTest, ClipLengthMeasuresOggFilesAndKeepsParsedLengths) {
    using std::string_literals::operator""s;
    // The s suffix keeps the zero bytes; a plain literal would end at the first one. Numbers are
    // stored lowest byte first: 44 ac is 0xac44, or 44100, and 38 01 below is 0x0138, or 312.
    const std::string vorbis = "\x01vorbis"s + "\0\0\0\0"s + "\x02"s + "\x44\xac\0\0"s;  // 44100 Hz
    const std::string opus = "OpusHead"s + "\x01\x02"s + "\x38\x01"s + "\x80\xbb\0\0"s;  // pre-skip 312
    WriteOgg(dir.path() / "v.ogg", vorbis, 88200);
    // Opus positions count 48000 to the second and include the pre-skip: (144312 - 312) / 48000 is
    // 3 s. For the Vorbis file 88200 / 44100 is 2 s.
    WriteOgg(dir.path() / "o.ogg", opus, 48000 * 3 + 312);
    std::ofstream(dir.path() / "junk.ogg") << std::string(200, 'x');
    struct Case {
        AudioClip clip;
        float seconds;
    };
    // Length 0 asks for a measurement. Junk and an absent file come out as 0 rather than as an
    // error, and `half` keeps the length it was given.
    const Case cases[] = {
        {{"v", (dir.path() / "v.ogg").string(), 0}, 2.0f},
        {{"o", (dir.path() / "o.ogg").string(), 0}, 3.0f},
        {{"junk", (dir.path() / "junk.ogg").string(), 0}, 0.0f},
        {{"nofile", (dir.path() / "none.ogg").string(), 0}, 0.0f},
        {half, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(AudioDevice::ClipLength(&c.clip), c.seconds, 1e-4) << c.clip.name;
    EXPECT_EQ(AudioDevice::ClipLength(nullptr), 0.0f);
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the pointer from getenv may no longer be valid once setenv
        // has run.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    // Runs on each way out of the scope, a skipped test included. A variable that was not set
    // before is removed, not left empty.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Kept as a bare pointer, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(AudioSourceTest, OpeningWithoutAnAudioDeviceLogsAndStaysHeadless) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    std::vector<std::string> warnings;
    // The sink refers to the local vector, so it has to be taken out again before the test
    // returns.
    Log::SetSink([&](LogLevel level, const std::string& m) {
        if (level == LogLevel::Warning) warnings.push_back(m);
    });
    EXPECT_FALSE(AudioDevice::Open());
    Log::SetSink({});
    EXPECT_TRUE(AudioDevice::IsHeadless());
    EXPECT_EQ(warnings.size(), 1u);
    MakeSource(&half)->Play();
    EXPECT_EQ(AudioDevice::Played().size(), 1u);  // still recording
}

TEST_F(AudioSourceTest, MixerPlaysManyAtOncePausesAndStops) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Log::SetQuiet(true);
    const bool open = AudioDevice::Open();
    Log::SetQuiet(false);
    if (!open) GTEST_SKIP() << "SDL_mixer would not open even on the dummy driver";
    EXPECT_FALSE(AudioDevice::IsHeadless());
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {  // more than the first channel allocation
        // Loops, because a single pass could run out while the checks below are still going on.
        sources.push_back(MakeSource(&half, true));
        sources.back()->Play();
    }
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(AudioDevice::Played().empty());  // a real device is heard, not recorded
    sources[0]->Pause();
    EXPECT_FALSE(sources[0]->isPlaying());
    sources[0]->UnPause();
    EXPECT_TRUE(sources[0]->isPlaying());
    sources[1]->SetVolume(0.2f);
    sources[1]->Stop();
    EXPECT_FALSE(sources[1]->isPlaying());
    MakeSource(&tick)->Play();  // reuses the channel just freed
    // The stop and the reuse of its channel must leave the neighbouring voices playing.
    EXPECT_TRUE(sources[2]->isPlaying());
    AudioClip unparsed{"unparsed", half.file, 0};  // measured from the decoded samples
    EXPECT_NEAR(AudioDevice::ClipLength(&unparsed), 0.5f, 1e-3);
    // Closing ends the voices too: the loop resumed above does not go on headless.
    AudioDevice::Close();
    EXPECT_TRUE(AudioDevice::IsHeadless());
    EXPECT_FALSE(sources[0]->isPlaying());
}

}  // namespace
