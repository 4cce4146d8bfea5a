/*
 * Drives the game's sound effects and music through a headless world and judges them by the log of
 * starts that AudioDevice keeps. An effect goes from SoundManager::PlaySound to PoolsSound, which
 * supplies a player object and a clip; music goes through MusicManager and its two sources. The
 * switches in Data, the static instances and the device's log are shared by the whole process, so
 * each setup puts them into a known state before building a scene. Most checks need a frame to
 * pass first, since scene loads take effect in host.Frame().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioObjects.h"
#include "audio/MusicManager.h"
#include "audio/PoolsSound.h"
#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "config/Data.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/TestWav.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/platform/Resources.h"

using eng::AudioDevice;
using eng::World;

namespace {

// The game's own clips, plus one of exactly 0.8 s put into the pool's table.
class AudioTest : public ::testing::Test {
protected:
    // The order matters: the wav must exist before its clip is used, the switches are set before
    // any audio object is made, and the pool must exist before the extra clip can go into its
    // table. A failed ASSERT here also keeps the test body from running, so the tests can use both
    // instances without checking them.
    void SetUp() override {
        testaudio::WriteWav(dir.path() / "test_long.wav", 0.8);
        longClip = {"test_long", (dir.path() / "test_long.wav").string(), 0.8f};
        Data::ResetForTests();
        Data::isSound = 1;
        Data::isMusic = 1;
        AudioDevice::Close();
        // Both scenes create the audio objects, so going from one to the other brings a second
        // pool and music manager into a world that already has them. The markers show which
        // scene's objects are present.
        World::RegisterScene("AudioA", [] {
            World::Create("markerA");
            CreateAudioObjects();
        });
        World::RegisterScene("AudioB", [] {
            World::Create("markerB");
            CreateAudioObjects();
        });
        host.LoadScene("AudioA");
        host.Frame();
        ASSERT_TRUE(PoolsSound::instance && MusicManager::instance);
        // The table holds a pointer to the fixture's own clip, not a copy.
        PoolsSound::instance->audioClips["test_long"] = &longClip;
        // Empties the log after the scene has started, so a test counts only the starts it causes
        // itself.
        AudioDevice::ClearPlayed();
    }
    void TearDown() override {
        AudioDevice::ClearPlayed();
        Data::ResetForTests();
    }

    static std::vector<std::string> PlayedNames() {
        std::vector<std::string> out;
        for (auto& p : AudioDevice::Played()) out.push_back(p.clip);
        return out;
    }
    // AllObjects can still list objects that are already destroyed, so these are skipped;
    // otherwise a player that has ended would be counted.
    static size_t Live(const std::string& name) {
        size_t n = 0;
        for (eng::GameObject* go : World::AllObjects()) n += !go->IsDestroyed() && go->name == name;
        return n;
    }
    static MusicManager& Music() { return *MusicManager::instance; }

    // Members are destroyed in reverse order: the host goes first, then the clip that the pool's
    // table points to, and last the folder with the clip's file.
    testaudio::TempDir dir{"game-audio"};
    eng::AudioClip longClip;
    eng::HeadlessHost host;
};

TEST_F(AudioTest, ThePoolHoldsEveryClipOfTheSoundsFolderByName) {
    std::set<std::string> files;
    for (auto& e : std::filesystem::directory_iterator(eng::Resources::Root() + "/Sounds"))
        if (e.path().extension() == ".wav" || e.path().extension() == ".ogg")
            files.insert(e.path().stem().string());
    // The fixture added this name to the table by hand; the folder has no such file.
    files.insert("test_long");
    std::set<std::string> keys;
    for (auto& [name, clip] : PoolsSound::instance->audioClips) {
        keys.insert(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name, name);
    }
    EXPECT_EQ(keys, files);
    EXPECT_TRUE(PoolsSound::instance->pooledObjects.empty());
}

TEST_F(AudioTest, PlayersComeFromTheTemplateAndOutliveTheScene) {
    PoolsSound& pool = *PoolsSound::instance;
    EXPECT_EQ(pool.GetObjectForType("Sound", true, true), nullptr);  // no idle player to hand out
    // The object's name comes from the template, whatever type is asked for. The last argument
    // chooses between a child of the pool and an object without a parent.
    Sound* child = pool.GetObjectForType("ignored", false, true);
    Sound* root = pool.GetObjectForType("ignored", false, false);
    ASSERT_TRUE(child && root);
    EXPECT_EQ(child->gameObject()->name, "Sound");
    EXPECT_EQ(child->transform()->parent(), pool.transform());
    EXPECT_EQ(root->transform()->parent(), nullptr);
    EXPECT_TRUE(root->audioSource);
    World::LoadScene("AudioB");
    host.Frame();
    // The player without a parent survives the load too, so its survival does not depend on
    // hanging under the pool.
    EXPECT_EQ(Live("Sound"), 2u);
    pool.objectPrefab = "NoSuchTemplate";
    EXPECT_EQ(pool.GetObjectForType("Sound", false, true), nullptr);
}

TEST_F(AudioTest, EffectsSoundOnlyWhileTheSoundSwitchIsExactlyOne) {
    struct Case {
        int isSound;
        size_t starts;
    };
    // The values 2 and -1 would pass a plain truth test or a check for non-zero; both must stay
    // silent.
    for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{2, 0}, Case{-1, 0}}) {
        AudioDevice::ClearPlayed();
        Data::isSound = c.isSound;
        SoundManager::PlaySound("erase", 0.6f);
        EXPECT_EQ(AudioDevice::Played().size(), c.starts) << "isSound " << c.isSound;
    }
    host.Frame();
    EXPECT_EQ(Live("Sound"), 1u);  // only the one that sounded made a player
    AudioDevice::ClearPlayed();
    Data::isSound = 0;
    Music().Play(Music().audioSourceBG, 1);
    EXPECT_TRUE(Music().IsPlaying(Music().audioSourceBG));  // music has its own switch
    EXPECT_EQ(PlayedNames(), std::vector<std::string>{"bg"});
}

TEST_F(AudioTest, ASoundAlreadyPlayingRunsOnWhenTheSwitchIsTurnedOff) {
    SoundManager::PlaySound("test_long", 0.8f);
    auto* player = World::Find("Sound")->GetComponent<Sound>();
    Data::isSound = 0;
    // Stays below the clip's 0.8 s, so the player still exists when its pointer is used below.
    host.RunFor(0.5f);
    EXPECT_TRUE(player->audioSource->isPlaying());
}

TEST_F(AudioTest, SeveralEffectsSoundAtOnceEachOnItsOwnPlayer) {
    SoundManager::PlaySound("erase", 0.6f);
    SoundManager::PlaySound("erase", 0.6f);
    SoundManager::PlaySound("test_long", 0.8f);
    EXPECT_EQ(PlayedNames(), (std::vector<std::string>{"erase", "erase", "test_long"}));
    EXPECT_FLOAT_EQ(AudioDevice::Played()[0].volume, 0.6f);
    EXPECT_FLOAT_EQ(AudioDevice::Played()[2].volume, 0.8f);
    host.Frame();
    auto players = World::FindObjectsOfType<Sound>();
    ASSERT_EQ(players.size(), 3u);
    for (Sound* s : players) {
        EXPECT_TRUE(s->audioSource->isPlaying());
        EXPECT_EQ(s->transform()->parent(), PoolsSound::instance->transform());
    }
}

TEST_F(AudioTest, APlayerLivesForItsClipsLengthEvenAcrossASceneChange) {
    SoundManager::PlaySound("test_long", 0.8f);
    // Frames last 1/60 s and a part frame counts as a whole one: 0.4 s is 24 frames, the scene
    // load 1, 0.36 s is 21.6 and so 22, together 47. The clip's 0.8 s is 48 frames, so the two
    // checks sit one frame either side of its end.
    host.RunFor(0.4f);
    World::LoadScene("AudioB");
    host.Frame();
    ASSERT_EQ(World::ActiveSceneName(), "AudioB");
    EXPECT_EQ(World::Find("markerA"), nullptr);
    host.RunFor(0.36f);  // 47 frames, 0.783 s since the start
    EXPECT_EQ(Live("Sound"), 1u);
    host.RunFor(0.03f);  // 49 frames, 0.817 s
    EXPECT_EQ(Live("Sound"), 0u);
}

TEST_F(AudioTest, ANameWithoutAClipPlaysNothingAndLeavesNoPlayer) {
    static int run = 0;  // warnings come once per name and process; a new name each repetition
    const std::string unknown = "no_such_sound_" + std::to_string(++run);
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so it has to be replaced before the test
    // returns.
    eng::Log::SetSink([&](eng::LogLevel, const std::string& m) { warnings.push_back(m); });
    // The unknown name goes first because warnings[0] is expected to contain it. Among the others,
    // "../Sounds/erase" would lead back to a real clip if it were simply joined to the folder's
    // path, yet it must not play.
    for (const std::string& name : {unknown, std::string(), std::string("../Sounds/erase"),
                                    std::string("Sounds/erase"), std::string("..\\x")})
        SoundManager::PlaySound(name, 1);
    eng::Log::SetSink({});
    host.Frame();
    EXPECT_TRUE(AudioDevice::Played().empty());
    EXPECT_EQ(Live("Sound"), 0u);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find(unknown), std::string::npos);
}

TEST_F(AudioTest, AClipMissingFromTheTableIsLoadedFromTheSoundsFolder) {
    // Covers both ways a table can lack a clip: no entry at all, and an entry holding null.
    PoolsSound::instance->audioClips.erase("move");
    PoolsSound::instance->audioClips["move_bad"] = nullptr;  // not usable either
    SoundManager::PlaySound("move", 0.8f);
    SoundManager::PlaySound("move_bad", 0.8f);
    EXPECT_EQ(PlayedNames(), (std::vector<std::string>{"move", "move_bad"}));
}

TEST_F(AudioTest, WithoutAPoolNothingSounds) {
    eng::HeadlessHost bare;  // a fresh world with no audio objects
    SoundManager::PlaySound("erase", 1);
    bare.Frame();
    EXPECT_TRUE(AudioDevice::Played().empty());
    EXPECT_EQ(World::ObjectCount(), 0u);
}

TEST_F(AudioTest, MusicPlaysOnlyWhileTheMusicSwitchIsOne) {
    eng::AudioSource* bg = Music().audioSourceBG;
    Data::isMusic = 0;
    Music().Play(bg, 1);
    EXPECT_FALSE(Music().IsPlaying(bg));
    Data::isMusic = 1;
    Music().Play(bg, 0.5f);
    EXPECT_TRUE(Music().IsPlaying(bg));
    // One start in the log, because the Play call made with the switch at 0 left no entry.
    ASSERT_EQ(AudioDevice::Played().size(), 1u);
    EXPECT_FLOAT_EQ(AudioDevice::Played()[0].volume, 0.5f);  // the volume set right after the start
    // One second past the track's end, where a source that did not loop would have stopped.
    host.RunFor(AudioDevice::ClipLength(bg->clip()) + 1);    // it loops
    EXPECT_TRUE(Music().IsPlaying(bg));
    Music().Pause(bg);
    EXPECT_FALSE(Music().IsPlaying(bg));
    host.RunFor(1);
    Music().UnPause(bg);
    EXPECT_TRUE(Music().IsPlaying(bg));
    Music().Stop(bg);
    EXPECT_FALSE(Music().IsPlaying(bg));
    EXPECT_EQ(AudioDevice::Played().size(), 1u);  // unpausing is not a new start
    EXPECT_FALSE(Music().IsPlaying(nullptr));
    // Has nothing to check afterwards; the call only has to return without a crash.
    Music().Play(nullptr, 1);
}

TEST_F(AudioTest, TheContinueOfferSwapsTheTracks) {
    eng::AudioSource* bg = Music().audioSourceBG;
    eng::AudioSource* save = Music().audioSourceSave;
    Music().Play(bg, 1);
    Music().Pause(bg);
    Music().Play(save, 1);
    EXPECT_FALSE(Music().IsPlaying(bg));
    EXPECT_TRUE(Music().IsPlaying(save));
    Music().Pause(save);
    Music().Play(bg, 1);
    EXPECT_TRUE(Music().IsPlaying(bg));
    EXPECT_FALSE(Music().IsPlaying(save));
    // Play on a paused track counts as a new start, so "bg" appears twice; UnPause would have
    // added no entry.
    EXPECT_EQ(PlayedNames(), (std::vector<std::string>{"bg", "saveme", "bg"}));
}

TEST_F(AudioTest, ThePoolAndTheMusicServeTheWholeRunAndLaterCopiesDestroyThemselves) {
    PoolsSound* pool = PoolsSound::instance.Get();
    MusicManager* music = MusicManager::instance.Get();
    ASSERT_TRUE(pool && music);
    music->Play(music->audioSourceBG, 1);
    // The fixture starts in AudioA, so this order makes two real changes, the second back to the
    // first scene.
    for (const char* scene : {"AudioB", "AudioA"}) {
        World::LoadScene(scene);
        host.Frame();  // the load
        host.Frame();  // the copies it brought are freed
        EXPECT_EQ(PoolsSound::instance.Get(), pool) << scene;
        EXPECT_EQ(MusicManager::instance.Get(), music) << scene;
        EXPECT_EQ(World::FindObjectsOfType<PoolsSound>().size(), 1u) << scene;
        EXPECT_EQ(World::FindObjectsOfType<MusicManager>().size(), 1u) << scene;
        EXPECT_TRUE(music->IsPlaying(music->audioSourceBG)) << scene;  // the menu's music plays on
    }
    SoundManager::PlaySound("erase", 0.6f);
    // Looks at the last entry, since the music's start is still in the log before it.
    EXPECT_EQ(AudioDevice::Played().back().clip, "erase");
}

}  // namespace

namespace {

// The game's own assets, from the default root.
TEST(AudioAssetsTest, EverySoundTheGamePlaysHasAClipAndTheMusicHasALength) {
    eng::HeadlessHost host;
    const char* names[] = {"move",          "move_bad",
                           "erase",         "sound_good",
                           "sound_great",   "sound_amazing",
                           "sound_exilent", "Down",
                           "over",          "Up",
                           "boomActive",    "boomEat",
                           "boomBreak",     "RocketsFlight",
                           "appear",        "ReliveCountdown",
                           "Countdown",     "btn",
                           "dialog",        "score",
                           "newbest",       "LowTick"};
    for (const char* name : names) {
        // The path is relative to the resource root and has no extension.
        const eng::AudioClip* clip = eng::Resources::LoadAudioClip(std::string("Sounds/") + name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        // Finding a clip does not show that it can be heard, so its length is checked separately.
        EXPECT_GT(AudioDevice::ClipLength(clip), 0.0f) << name;
    }
    for (const char* track : {"Music/bg", "Music/saveme"}) {
        const eng::AudioClip* clip = eng::Resources::LoadAudioClip(track);
        ASSERT_NE(clip, nullptr) << track;
        EXPECT_GT(AudioDevice::ClipLength(clip), 1.0f) << track;
    }
}

}  // namespace

// The web build fetches the music and the effects after its first frame: the track the game
// asked for before it came starts when it arrives, the other track stays silent, and the
// effects play from then on.
TEST(LateMusicTest, TheTrackAskedForBeforeItArrivedStartsWhenItArrivesAndEffectsPlayFromThen) {
    testaudio::TempDir dir{"late-music"};
    // The root is shared by the whole process, and other tests read the game's real assets through
    // it, so it is put back at the end.
    const std::string savedRoot = eng::Resources::Root();
    // Set before the host and the scene exist, so the pool and the music manager start with an
    // empty folder.
    eng::Resources::SetRoot(dir.path().string());
    Data::ResetForTests();
    Data::isMusic = 1;
    AudioDevice::Close();
    AudioDevice::ClearPlayed();
    {
        // The inner scope ends the host before the root is switched back below.
        eng::HeadlessHost host;
        World::RegisterScene("LateMusic", [] { CreateAudioObjects(); });
        host.LoadScene("LateMusic");
        host.Frame();
        MusicManager& music = *MusicManager::instance;
        // There is no clip to start yet, but the request and its volume of 0.7 must be remembered
        // until the file comes.
        music.Play(music.audioSourceBG, 0.7f);
        host.Frame();
        EXPECT_TRUE(AudioDevice::Played().empty());
        testaudio::WriteWav(dir.path() / "Music" / "bg.wav", 1.0);
        testaudio::WriteWav(dir.path() / "Music" / "saveme.wav", 1.0);
        host.Frame();
        EXPECT_TRUE(AudioDevice::Played().empty()) << "nothing looks before the page says the files came";
        eng::Resources::AssetsArrived();
        host.Frame();
        // Exactly one start: both tracks arrived, but only one had been asked for.
        ASSERT_EQ(AudioDevice::Played().size(), 1u);
        EXPECT_EQ(AudioDevice::Played()[0].clip, "bg");
        EXPECT_FLOAT_EQ(AudioDevice::Played()[0].volume, 0.7f);
        EXPECT_TRUE(music.IsPlaying(music.audioSourceBG));
        EXPECT_FALSE(music.IsPlaying(music.audioSourceSave));
        ASSERT_NE(music.audioSourceSave->clip(), nullptr) << "the other track is ready for its turn";
        music.Play(music.audioSourceSave, 1);
        EXPECT_TRUE(music.IsPlaying(music.audioSourceSave));

        Data::isSound = 1;
        AudioDevice::ClearPlayed();
        // Unlike music, an effect asked for too early is dropped. If it were kept, the log would
        // hold two starts after the second call below instead of one.
        SoundManager::PlaySound("btn", 1);
        EXPECT_TRUE(AudioDevice::Played().empty());
        testaudio::WriteWav(dir.path() / "Sounds" / "btn.wav", 0.1);
        eng::Resources::AssetsArrived();
        host.Frame();
        // Checked before the next PlaySound, so the entry cannot come from that call loading the
        // missing clip itself.
        EXPECT_EQ(PoolsSound::instance->audioClips.count("btn"), 1u) << "the pool reads the folder again";
        SoundManager::PlaySound("btn", 1);
        ASSERT_EQ(AudioDevice::Played().size(), 1u);
        EXPECT_EQ(AudioDevice::Played()[0].clip, "btn");
    }
    AudioDevice::ClearPlayed();
    Data::ResetForTests();
    eng::Resources::SetRoot(savedRoot);
}
