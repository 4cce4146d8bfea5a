// The replay file: any bytes are either refused with a reason or give a replay that writes
// back to bytes that read to the same replay.
#include <cstdlib>

#include "replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    Replay header;
    std::string headerError;
    const bool headerOk = ReplayFile::ReadHeader(bytes, header, headerError);
    if (!ReplayFile::Read(bytes, replay, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!headerOk || header.score != replay.score || header.gameType != replay.gameType) std::abort();
    Replay back;
    if (!ReplayFile::Read(ReplayFile::Write(replay), back, error) || !(back == replay)) std::abort();
    return 0;
}
