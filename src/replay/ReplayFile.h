#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "replay/Replay.h"

// The replay file (.mwr): binary, little-endian, versioned, with a CRC-32 at its end. Every
// read checks sizes, counts, ranges and versions, and a file that fails any of them is refused
// with a reason; nothing in a file can make a read allocate more than the file's own size
// allows. The layout is written down in docs/HEADLESS.md.
class ReplayFile {
public:
    static constexpr size_t MAX_BYTES = 65536;
    static constexpr size_t MAX_PLAYER_BYTES = 128;
    static constexpr size_t MAX_NAME_BYTES = 96;
    static constexpr size_t DAILY_BYTES = 10;
    static constexpr size_t MAX_SEGMENTS = 64;
    // No segment is longer than this (4 hours of ticks); the checker also caps the sum.
    static constexpr uint32_t MAX_SEGMENT_TICKS = 4u * 3600u * Replay::TICKS_PER_SECOND;
    static constexpr std::string_view MAGIC = "MWRP";

    static std::string Write(const Replay& replay);
    static bool Read(std::string_view bytes, Replay& out, std::string& error);
    // The header alone (type, score, date, player): for lists of replays. Checks the CRC too.
    static bool ReadHeader(std::string_view bytes, Replay& out, std::string& error);

    static bool Load(const std::string& path, Replay& out, std::string& error);
    // Through a temporary file and a rename.
    static bool Save(const std::string& path, const Replay& replay);

    static uint32_t Crc32(std::string_view bytes);
};
