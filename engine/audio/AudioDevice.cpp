#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {

constexpr int FIRST_CHANNELS = 16;

struct Voice {
    const AudioClip* clip = nullptr;
    float length = 0;
    float volume = 1;
    bool loop = false;
    bool paused = false;
    // Streamed from its file on the mixer's one music stream; `parked` when another voice
    // took the stream while this one was paused (or had ended), `position` then says where.
    bool streamed = false;
    bool parked = false;
    // Samples made for this voice alone (a streamed clip resumed while the stream is busy).
    std::shared_ptr<std::vector<Uint8>> ownPcm;
    Mix_Chunk* ownChunk = nullptr;
    double start = 0;     // headless: clock time at which the clip was at 0
    double position = 0;  // where a paused voice stopped (headless, or parked)
    int channel = -1;
    long frame = 0;            // frame of the start, to keep the record's volume in step
    size_t playedIndex = 0;    // its entry in Played()
    unsigned playedEpoch = 0;  // ClearPlayed invalidates playedIndex
};

struct State {
    bool open = false;
    bool ownsSdlAudio = false;
    std::unordered_map<AudioDevice::VoiceId, Voice> voices;
    AudioDevice::VoiceId nextId = 1;
    std::vector<PlayedSound> played;
    unsigned playedEpoch = 0;
    std::map<std::string, Mix_Chunk*> chunks;  // by file; null when the file would not decode
    std::vector<AudioDevice::VoiceId> channelOwner;
    std::map<std::string, float> measured;  // by file
    std::set<std::string> reported;
    std::map<std::string, Mix_Music*> musics;  // by file; null when it would not open
    AudioDevice::VoiceId streamHolder = 0;
    float streamSeconds = AudioDevice::STREAM_SECONDS;
};

// Never destroyed: sources freed during static destruction may still stop their voices.
State& S() {
    static State* state = new State;
    return *state;
}

int MixVolume(float volume) {
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

void WarnOnce(const std::string& key, const std::string& message) {
    if (S().reported.insert(key).second) Log::Warning(message);
}

uint32_t Le32(const std::string& d, size_t o) {
    return uint32_t(uint8_t(d[o])) | (uint32_t(uint8_t(d[o + 1])) << 8) |
           (uint32_t(uint8_t(d[o + 2])) << 16) | (uint32_t(uint8_t(d[o + 3])) << 24);
}

// Duration of an Ogg Vorbis or Opus file: the last page's granule position over the rate.
// Reads only the head and the tail of the file; 0 when the file is not understood.
float OggLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return 0;
    const std::streamoff size = in.tellg();
    if (size < 64) return 0;
    std::string head(static_cast<size_t>(std::min<std::streamoff>(size, 4096)), '\0');
    in.seekg(0);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    double rate = 0;
    uint64_t preSkip = 0;
    if (auto v = head.find("\x01vorbis"); v != std::string::npos && v + 16 <= head.size()) {
        rate = Le32(head, v + 12);
    } else if (auto o = head.find("OpusHead"); o != std::string::npos && o + 12 <= head.size()) {
        rate = 48000;
        preSkip = uint8_t(head[o + 10]) | (uint32_t(uint8_t(head[o + 11])) << 8);
    }
    if (rate <= 0) return 0;
    const std::streamoff tailSize = std::min<std::streamoff>(size, 65536);
    std::string tail(static_cast<size_t>(tailSize), '\0');
    in.seekg(size - tailSize);
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    for (size_t p = tail.rfind("OggS"); p != std::string::npos;
         p = p ? tail.rfind("OggS", p - 1) : std::string::npos) {
        if (p + 14 > tail.size() || tail[p + 4] != 0) continue;
        uint64_t granule = Le32(tail, p + 6) | (uint64_t(Le32(tail, p + 10)) << 32);
        if (granule == ~uint64_t(0)) continue;  // a page on which no packet ends
        if (granule <= preSkip) return 0;
        return static_cast<float>((granule - preSkip) / rate);
    }
    return 0;
}

Mix_Chunk* LoadChunk(const AudioClip* clip) {
    auto it = S().chunks.find(clip->file);
    if (it != S().chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip->file.c_str());
    if (!chunk) Log::Warning("audio clip does not decode: " + clip->file + " (" + Mix_GetError() + ")");
    S().chunks[clip->file] = chunk;
    return chunk;
}

// A channel that is neither playing nor paused; grows the mixer when all are in use.
int FreeChannel() {
    int count = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < count; ++ch)
        if (!Mix_Playing(ch)) return ch;
    int grown = Mix_AllocateChannels(count > 0 ? count * 2 : FIRST_CHANNELS);
    return grown > count ? count : -1;
}

bool OwnsChannel(AudioDevice::VoiceId id, const Voice& v) {
    auto& owners = S().channelOwner;
    return v.channel >= 0 && static_cast<size_t>(v.channel) < owners.size() && owners[v.channel] == id;
}

Voice* Find(AudioDevice::VoiceId id) {
    auto it = S().voices.find(id);
    return it == S().voices.end() ? nullptr : &it->second;
}

double HeadlessPosition(const Voice& v) {
    return v.paused ? v.position : Time::unscaledTime - v.start;
}

void FreeOwnChunk(Voice& v) {
    if (v.ownChunk) Mix_FreeChunk(v.ownChunk);
    v.ownChunk = nullptr;
    v.ownPcm.reset();
}

void DropVoices() {
    for (auto& [id, v] : S().voices) FreeOwnChunk(v);
    S().voices.clear();
    S().channelOwner.clear();
    S().streamHolder = 0;
}

bool IsLong(const AudioClip* clip) {
    return AudioDevice::ClipLength(clip) > S().streamSeconds;
}

// A long clip's decoded samples are let go once no voice plays them.
void ReleaseChunkIfUnused(const AudioClip* clip) {
    if (!clip || !IsLong(clip)) return;
    auto it = S().chunks.find(clip->file);
    if (it == S().chunks.end()) return;
    for (auto& [id, v] : S().voices)
        if (v.clip && v.clip->file == clip->file && v.channel >= 0 && !v.ownChunk) return;
    if (it->second) Mix_FreeChunk(it->second);
    S().chunks.erase(it);
}

Mix_Music* MusicFor(const AudioClip* clip) {
    auto it = S().musics.find(clip->file);
    if (it != S().musics.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(clip->file.c_str());
    if (!m)
        WarnOnce("stream:" + clip->file,
                 "audio clip does not stream: " + clip->file + " (" + Mix_GetError() + ")");
    S().musics[clip->file] = m;
    return m;
}

// Where the stream is in its clip, within one pass of a looping clip.
double StreamPosition(const Voice& v) {
    Mix_Music* m = MusicFor(v.clip);
    if (!m) return 0;
    double at = Mix_GetMusicPosition(m);
    double length = Mix_MusicDuration(m);
    if (at < 0) return 0;
    return length > 0 ? std::fmod(at, length) : at;
}

// A new voice may take the stream when no voice sounds on it.
bool StreamFree() {
    Voice* holder = Find(S().streamHolder);
    return !holder || holder->paused || !Mix_PlayingMusic();
}

// The holder gives the stream up and waits, parked, where it stopped.
void ParkHolder() {
    if (Voice* holder = Find(S().streamHolder)) {
        holder->position = holder->paused ? StreamPosition(*holder) : 0;
        holder->parked = true;
    }
    Mix_HaltMusic();
    S().streamHolder = 0;
}

bool PlayOnStream(AudioDevice::VoiceId id, Voice& v, double from) {
    Mix_Music* m = MusicFor(v.clip);
    if (!m) return false;
    ParkHolder();
    Mix_VolumeMusic(MixVolume(v.volume));
    if (Mix_PlayMusic(m, v.loop ? -1 : 1) < 0) {
        WarnOnce("play:" + v.clip->file,
                 "audio clip would not play: " + v.clip->file + " (" + Mix_GetError() + ")");
        return false;
    }
    if (from > 0) Mix_SetMusicPosition(from);
    S().streamHolder = id;
    v.streamed = true;
    v.parked = false;
    return true;
}

bool PlayChunk(AudioDevice::VoiceId id, Voice& v, Mix_Chunk* chunk) {
    int ch = FreeChannel();
    if (ch < 0) {
        WarnOnce("channels", "no mixer channel free; a sound was dropped");
        return false;
    }
    Mix_Volume(ch, MixVolume(v.volume));  // before play, so no sample goes out too loud
    if (Mix_PlayChannel(ch, chunk, v.loop ? -1 : 0) < 0) {
        WarnOnce("play:" + v.clip->file,
                 "audio clip would not play: " + v.clip->file + " (" + Mix_GetError() + ")");
        return false;
    }
    auto& owners = S().channelOwner;
    if (owners.size() <= static_cast<size_t>(ch)) owners.resize(ch + 1, 0);
    owners[ch] = id;
    v.channel = ch;
    return true;
}

// A parked voice resumes while another voice sounds on the stream: its decoded samples
// play on a channel from where it stopped (turned round for a loop, so each pass is whole).
bool ResumeOnChannel(AudioDevice::VoiceId id, Voice& v) {
    Mix_Chunk* whole = LoadChunk(v.clip);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!whole || !Mix_QuerySpec(&freq, &format, &channels)) return false;
    const size_t frame = static_cast<size_t>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
    size_t at = static_cast<size_t>(v.position * freq) * frame;
    if (at >= whole->alen) at = 0;
    v.ownPcm = std::make_shared<std::vector<Uint8>>(whole->abuf + at, whole->abuf + whole->alen);
    if (v.loop) v.ownPcm->insert(v.ownPcm->end(), whole->abuf, whole->abuf + at);
    v.ownChunk = Mix_QuickLoad_RAW(v.ownPcm->data(), static_cast<Uint32>(v.ownPcm->size()));
    ReleaseChunkIfUnused(v.clip);
    v.streamed = false;
    if (v.ownChunk && PlayChunk(id, v, v.ownChunk)) return true;
    FreeOwnChunk(v);
    v.streamed = true;  // still parked where it was
    return false;
}

// A device opened late (a browser lets sound start only after the player's first touch):
// the looping voices started before it, the music, go on audibly (a streamed one where the
// clock has it, a decoded one from its start), paused ones paused; the one-shots' moment has
// passed. Ids stay, so their sources keep them.
void CarryLoops(const std::unordered_map<AudioDevice::VoiceId, Voice>& before) {
    for (const auto& [id, old] : before) {
        if (!old.loop) continue;
        Voice v;
        v.clip = old.clip;
        v.loop = true;
        v.volume = old.volume;
        v.frame = old.frame;
        const double length = AudioDevice::ClipLength(old.clip);
        const double at = length > 0 ? std::fmod(HeadlessPosition(old), length) : 0;
        bool started = IsLong(v.clip) && StreamFree() && PlayOnStream(id, v, at);
        if (!started) {
            Mix_Chunk* chunk = LoadChunk(v.clip);
            started = chunk && PlayChunk(id, v, chunk);
        }
        if (!started) continue;
        S().voices.emplace(id, std::move(v));
        if (old.paused) AudioDevice::Pause(id);
    }
}

}  // namespace

bool AudioDevice::Open() {
    State& s = S();
    if (s.open) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("no audio device, sound is off: ") + SDL_GetError());
            return false;
        }
        s.ownsSdlAudio = true;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("audio output would not open, sound is off: ") + Mix_GetError());
        if (s.ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.ownsSdlAudio = false;
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(FIRST_CHANNELS);
    std::unordered_map<VoiceId, Voice> before;
    before.swap(s.voices);
    DropVoices();
    s.open = true;
    CarryLoops(before);
    Log::Info(std::string("audio output open: ") +
              (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    return true;
}

void AudioDevice::Close() {
    State& s = S();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    DropVoices();
    for (auto& [file, chunk] : s.chunks)
        if (chunk) Mix_FreeChunk(chunk);
    s.chunks.clear();
    for (auto& [file, music] : s.musics)
        if (music) Mix_FreeMusic(music);
    s.musics.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (s.ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.ownsSdlAudio = false;
    s.open = false;
}

bool AudioDevice::IsHeadless() {
    return !S().open;
}

const std::vector<PlayedSound>& AudioDevice::Played() {
    return S().played;
}

void AudioDevice::ClearPlayed() {
    S().played.clear();
    ++S().playedEpoch;
}

void AudioDevice::StreamClipsLongerThan(float seconds) {
    S().streamSeconds = seconds;
}

size_t AudioDevice::DecodedBytes() {
    size_t sum = 0;
    for (auto& [file, chunk] : S().chunks)
        if (chunk) sum += chunk->alen;
    for (auto& [id, v] : S().voices)
        if (v.ownPcm) sum += v.ownPcm->size();
    return sum;
}

float AudioDevice::ClipLength(const AudioClip* clip) {
    if (!clip) return 0;
    if (clip->length > 0) return clip->length;
    State& s = S();
    if (auto it = s.measured.find(clip->file); it != s.measured.end()) return it->second;
    float length = 0;
    if (clip->file.ends_with(".ogg")) length = OggLength(clip->file);
    if (length <= 0 && s.open) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_Chunk* chunk = LoadChunk(clip);
        if (chunk && Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
            const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
            if (bytes > 0)
                length = static_cast<float>(chunk->alen) / static_cast<float>(freq * channels * bytes);
        }
    }
    if (length > 0) s.measured[clip->file] = length;  // unknown may become known once the device opens
    return length;
}

AudioDevice::VoiceId AudioDevice::Start(const AudioClip* clip, float volume, bool loop) {
    State& s = S();
    if (!clip || clip->file.empty()) return 0;
    Voice v;
    v.clip = clip;
    v.loop = loop;
    v.volume = volume;
    v.frame = Time::frameCount;
    const VoiceId id = s.nextId;
    if (s.open) {
        // A long clip streams when the stream is free; otherwise it is decoded like the rest.
        bool started = IsLong(clip) && StreamFree() && PlayOnStream(id, v, 0);
        if (!started) {
            Mix_Chunk* chunk = LoadChunk(clip);
            started = chunk && PlayChunk(id, v, chunk);
        }
        if (!started) {
            ReleaseChunkIfUnused(clip);
            return 0;
        }
    } else {
        v.length = ClipLength(clip);
        v.start = Time::unscaledTime;
        v.playedIndex = s.played.size();
        v.playedEpoch = s.playedEpoch;
        s.played.push_back({clip->name, volume, Time::unscaledTime});
    }
    ++s.nextId;
    s.voices.emplace(id, std::move(v));
    return id;
}

void AudioDevice::SetVolume(VoiceId id, float volume) {
    Voice* v = Find(id);
    if (!v) return;
    v->volume = volume;
    State& s = S();
    if (v->streamed && s.streamHolder == id) Mix_VolumeMusic(MixVolume(volume));
    if (OwnsChannel(id, *v)) Mix_Volume(v->channel, MixVolume(volume));
    // Set in the frame of its start, it is the volume the sound is heard at.
    if (!s.open && v->frame == Time::frameCount && v->playedEpoch == s.playedEpoch &&
        v->playedIndex < s.played.size())
        s.played[v->playedIndex].volume = volume;
}

void AudioDevice::Pause(VoiceId id) {
    Voice* v = Find(id);
    if (!v || !IsPlaying(id)) return;
    if (v->streamed) {
        Mix_PauseMusic();
    } else if (v->channel >= 0) {
        Mix_Pause(v->channel);
    } else {
        v->position = HeadlessPosition(*v);
    }
    v->paused = true;
}

void AudioDevice::UnPause(VoiceId id) {
    Voice* v = Find(id);
    if (!v || !v->paused) return;
    v->paused = false;
    if (v->streamed && !v->parked) {
        Mix_ResumeMusic();
    } else if (v->streamed) {
        if (!(StreamFree() && PlayOnStream(id, *v, v->position)) && !ResumeOnChannel(id, *v))
            v->paused = true;  // nothing could sound; it stays paused
    } else if (v->channel >= 0) {
        if (OwnsChannel(id, *v)) Mix_Resume(v->channel);
    } else {
        v->start = Time::unscaledTime - v->position;
    }
}

void AudioDevice::Stop(VoiceId id) {
    auto it = S().voices.find(id);
    if (it == S().voices.end()) return;
    Voice& v = it->second;
    if (v.streamed && S().streamHolder == id) {
        Mix_HaltMusic();
        S().streamHolder = 0;
    }
    if (OwnsChannel(id, v)) {
        Mix_HaltChannel(v.channel);
        S().channelOwner[v.channel] = 0;
    }
    FreeOwnChunk(v);
    const AudioClip* clip = v.clip;
    S().voices.erase(it);
    if (S().open) ReleaseChunkIfUnused(clip);
}

bool AudioDevice::IsPlaying(VoiceId id) {
    Voice* v = Find(id);
    if (!v || v->paused) return false;
    if (v->streamed) return !v->parked && S().streamHolder == id && Mix_PlayingMusic() && !Mix_PausedMusic();
    if (v->channel >= 0) return OwnsChannel(id, *v) && Mix_Playing(v->channel) && !Mix_Paused(v->channel);
    return v->loop || HeadlessPosition(*v) < v->length;
}

bool AudioDevice::IsPaused(VoiceId id) {
    Voice* v = Find(id);
    return v && v->paused;
}

size_t AudioDevice::VoiceCount() {
    return S().voices.size();
}

}  // namespace eng
