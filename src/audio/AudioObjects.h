#pragma once

class PoolsSound;
class MusicManager;

// For scene builders: registers the "Sound" player template and makes the sound pool and the
// music player (looping "Music/bg" and "Music/saveme"). Call it in every scene; from the
// second scene on, the new copies destroy themselves and the first ones keep serving.
// Returns the objects just made, which may be those doomed copies.
struct AudioObjects {
    PoolsSound* pool = nullptr;
    MusicManager* music = nullptr;
};
AudioObjects CreateAudioObjects();
