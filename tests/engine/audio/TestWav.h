/*
 * Gives audio tests real files to play: a writer that emits a WAV header byte by byte, independent
 * of the host's byte order, and a scoped folder to keep the files in.
 */
#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace testaudio {

// Writes a silent 8 kHz mono 16-bit PCM WAV of the given length.
inline void WriteWav(const std::filesystem::path& file, double seconds) {
    std::filesystem::create_directories(file.parent_path());
    const uint32_t rate = 8000, byteRate = rate * 2;
    // Adding 0.5 rounds to a whole number of samples before the doubling to bytes, so the size
    // stays even: 0.2 s gives 1600 samples and 3200 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(seconds * rate + 0.5) * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(byteRate);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < dataBytes; ++i) out.put(0);
}

// A fresh directory under the system's temporary folder, removed with the object.
class TempDir {
public:
    explicit TempDir(const std::string& tag) {
        // The process id keeps parallel test runs apart; within one process, live objects need
        // different tags.
        path_ =
            std::filesystem::temp_directory_path() / ("mirrowen-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testaudio
