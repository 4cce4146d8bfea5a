#pragma once
#include <string>
#include <vector>

#include "engine/platform/Resources.h"

namespace eng {

// One sound started on the device, as recorded in headless mode.
struct PlayedSound {
    std::string clip;
    float volume = 0;
    double time = 0;  // unscaled engine seconds at the start
};

// The mixer behind every AudioSource. Until Open succeeds the device is headless: nothing is
// heard, each start is recorded in Played(), and a voice plays for its clip's length on the
// unscaled engine clock (a looping voice until stopped). Open starts SDL_mixer. A clip longer
// than STREAM_SECONDS (music) is streamed from its file on the mixer's one music stream
// when no other voice sounds there; every other voice is a decoded chunk on its own
// channel, more channels are allocated when all are busy. A paused streamed voice that
// gives the stream up resumes from where it was. The decoded samples of a long clip are
// freed when no voice plays them. Main thread only.
class AudioDevice {
public:
    static constexpr float STREAM_SECONDS = 8;
    // Opens the output. Without audio hardware this logs and stays headless (returns false).
    // The looping voices started while headless go on audibly (a streamed one where the
    // clock has it), the others are dropped.
    static bool Open();
    // Back to headless; every voice is stopped and the decoded clips are freed.
    static void Close();
    static bool IsHeadless();

    static const std::vector<PlayedSound>& Played();
    static void ClearPlayed();

    // Seconds of a clip: the parsed length, else measured from the file (Ogg) or the decoded
    // data; 0 when unknown.
    static float ClipLength(const AudioClip* clip);

    using VoiceId = unsigned;  // 0 is no voice
    // Starts a clip from its beginning; `loop` holds for the voice's life. 0 when nothing
    // could be started.
    static VoiceId Start(const AudioClip* clip, float volume, bool loop);
    static void SetVolume(VoiceId voice, float volume);
    static void Pause(VoiceId voice);
    static void UnPause(VoiceId voice);
    // Ends the voice; the id is dead afterwards.
    static void Stop(VoiceId voice);
    // Sounding now: started, not paused, not run to its end.
    static bool IsPlaying(VoiceId voice);
    static bool IsPaused(VoiceId voice);
    static size_t VoiceCount();

    // Bytes of decoded samples held now.
    static size_t DecodedBytes();
    // Which clips stream: those longer than `seconds` (STREAM_SECONDS unless changed).
    static void StreamClipsLongerThan(float seconds);
};

}  // namespace eng
