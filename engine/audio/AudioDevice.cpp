#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <fstream>
#include <map>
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
    bool loop = false;
    bool paused = false;
    double start = 0;     // headless: clock time at which the clip was at 0
    double position = 0;  // headless: where a paused voice stopped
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

void DropVoices() {
    S().voices.clear();
    S().channelOwner.clear();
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
    DropVoices();
    s.open = true;
    Log::Info(std::string("audio output open: ") +
              (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    return true;
}

void AudioDevice::Close() {
    State& s = S();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : s.chunks)
        if (chunk) Mix_FreeChunk(chunk);
    s.chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (s.ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.ownsSdlAudio = false;
    s.open = false;
    DropVoices();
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
    v.frame = Time::frameCount;
    if (s.open) {
        Mix_Chunk* chunk = LoadChunk(clip);
        if (!chunk) return 0;
        int ch = FreeChannel();
        if (ch < 0) {
            WarnOnce("channels", "no mixer channel free; a sound was dropped");
            return 0;
        }
        Mix_Volume(ch, MixVolume(volume));  // before play, so no sample goes out too loud
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
            WarnOnce("play:" + clip->file,
                     "audio clip would not play: " + clip->file + " (" + Mix_GetError() + ")");
            return 0;
        }
        if (s.channelOwner.size() <= static_cast<size_t>(ch)) s.channelOwner.resize(ch + 1, 0);
        v.channel = ch;
    } else {
        v.length = ClipLength(clip);
        v.start = Time::unscaledTime;
        v.playedIndex = s.played.size();
        v.playedEpoch = s.playedEpoch;
        s.played.push_back({clip->name, volume, Time::unscaledTime});
    }
    const VoiceId id = s.nextId++;
    if (v.channel >= 0) s.channelOwner[v.channel] = id;
    s.voices.emplace(id, v);
    return id;
}

void AudioDevice::SetVolume(VoiceId id, float volume) {
    Voice* v = Find(id);
    if (!v) return;
    if (OwnsChannel(id, *v)) Mix_Volume(v->channel, MixVolume(volume));
    // Set in the frame of its start, it is the volume the sound is heard at.
    State& s = S();
    if (v->channel < 0 && v->frame == Time::frameCount && v->playedEpoch == s.playedEpoch &&
        v->playedIndex < s.played.size())
        s.played[v->playedIndex].volume = volume;
}

void AudioDevice::Pause(VoiceId id) {
    Voice* v = Find(id);
    if (!v || !IsPlaying(id)) return;
    if (v->channel >= 0) {
        Mix_Pause(v->channel);
    } else {
        v->position = HeadlessPosition(*v);
    }
    v->paused = true;
}

void AudioDevice::UnPause(VoiceId id) {
    Voice* v = Find(id);
    if (!v || !v->paused) return;
    if (v->channel >= 0) {
        if (OwnsChannel(id, *v)) Mix_Resume(v->channel);
    } else {
        v->start = Time::unscaledTime - v->position;
    }
    v->paused = false;
}

void AudioDevice::Stop(VoiceId id) {
    auto it = S().voices.find(id);
    if (it == S().voices.end()) return;
    Voice& v = it->second;
    if (OwnsChannel(id, v)) {
        Mix_HaltChannel(v.channel);
        S().channelOwner[v.channel] = 0;
    }
    S().voices.erase(it);
}

bool AudioDevice::IsPlaying(VoiceId id) {
    Voice* v = Find(id);
    if (!v || v->paused) return false;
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
