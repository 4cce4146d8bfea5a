/*
 * Turns a resource path into a file under one root folder and reads just enough of it to fill in a
 * sprite's size or a clip's length; neither pixels nor samples are decoded here. Sprites and clips
 * stay in maps keyed by root and path, and callers get pointers into those maps, never ownership.
 * A new root drops no entries, it only leads later lookups to other keys. A miss is cached too, as
 * an entry with an empty file name; AssetsArrived clears such clips but not such sprites. Text is
 * read from disk on each call.
 */
#include "engine/platform/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string& RootDir() {
    static std::string root = MIRROWEN_SOURCE_DIR "/assets";
    return root;
}

// The first extension that names a regular file wins, so the order of `exts` is a priority. The
// extension is appended, not swapped: "a.b" is tried as "a.b.svg". Empty when none fits.
std::string FindFile(const std::string& path, std::initializer_list<const char*> exts) {
    for (const char* ext : exts) {
        fs::path p = fs::path(RootDir()) / (path + ext);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return "";
}

float ParseLength(const std::string& text) {
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    return end == text.c_str() ? 0 : v;
}

// The digits and points that open attribute `name`'s quoted value in a tag ("" without);
// the name follows white space, so a `stroke-width` is no `width`. (A scene opens with a
// hundred sprites: a plain search, where a regular expression took near half of their loading.)
std::string AttributeNumber(const std::string& tag, const std::string& name) {
    const std::string key = name + "=\"";
    // In `<svg stroke-width="2" width="64">` the first hit for `width="` follows a '-' and is
    // skipped; the second follows a space and gives "64".
    for (size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        const size_t from = at + key.size();
        // Without a closing character the search gives npos, which min turns into the end of the
        // tag. "64px" yields "64".
        const size_t to = std::min(tag.find_first_not_of("0123456789.", from), tag.size());
        return tag.substr(from, to - from);
    }
    return "";
}

void ReadSvgSize(const std::string& file, Sprite& s) {
    std::ifstream in(file);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cut to the bytes really read, so a short file leaves no NUL padding to search.
    head.resize(static_cast<size_t>(in.gcount()));
    auto svg = head.find("<svg");
    if (svg == std::string::npos) return;
    // When the '>' lies beyond the head, the count becomes huge and substr simply stops at the end
    // of the head.
    std::string tag = head.substr(svg, head.find('>', svg) - svg);
    if (std::string w = AttributeNumber(tag, "width"); !w.empty()) s.pixelWidth = ParseLength(w);
    if (std::string h = AttributeNumber(tag, "height"); !h.empty()) s.pixelHeight = ParseLength(h);
}

// A PNG starts with an 8-byte signature and the IHDR chunk's length and type, so the width sits at
// byte 16 and the height at 20, both big-endian: 00 00 01 00 is 256. A shorter file leaves the
// size as it was.
void ReadPngSize(const std::string& file, Sprite& s) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), 24);
    if (in.gcount() < 24) return;
    auto be32 = [&](int o) {
        return (uint32_t(h[o]) << 24) | (uint32_t(h[o + 1]) << 16) | (uint32_t(h[o + 2]) << 8) | h[o + 3];
    };
    s.pixelWidth = static_cast<float>(be32(16));
    s.pixelHeight = static_cast<float>(be32(20));
}

// Seconds are the data chunk's bytes over the byte rate from the fmt chunk: 352800 bytes at 176400
// per second last 2 s. The rate must be met before the data; otherwise the length is 0.
float WavLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), {});
    auto le32 = [&](size_t o) {
        return uint32_t(uint8_t(data[o])) | (uint32_t(uint8_t(data[o + 1])) << 8) |
               (uint32_t(uint8_t(data[o + 2])) << 16) | (uint32_t(uint8_t(data[o + 3])) << 24);
    };
    if (data.size() < 44 || data.compare(0, 4, "RIFF") != 0) return 0;
    uint32_t byteRate = 0;
    for (size_t o = 12; o + 8 <= data.size();) {
        uint32_t size = le32(o + 4);
        if (data.compare(o, 4, "fmt ") == 0 && o + 16 <= data.size()) byteRate = le32(o + 16);
        if (data.compare(o, 4, "data") == 0) return byteRate ? static_cast<float>(size) / byteRate : 0;
        o += 8 + size + (size & 1);
    }
    return 0;
}

std::map<std::string, std::unique_ptr<AudioClip>>& Clips() {
    static std::map<std::string, std::unique_ptr<AudioClip>> clips;
    return clips;
}

int g_arrivals = 0;

}  // namespace

void Resources::SetRoot(const std::string& assetsDir) {
    RootDir() = assetsDir;
}
const std::string& Resources::Root() {
    return RootDir();
}

const Sprite* Resources::LoadSprite(const std::string& path) {
    static std::map<std::string, std::unique_ptr<Sprite>> cache;
    // The newline keeps root and path apart, so "a" + "bc" and "ab" + "c" get different keys.
    auto& slot = cache[RootDir() + '\n' + path];
    if (slot) return slot.get();
    slot = std::make_unique<Sprite>();
    slot->name = path;
    slot->file = FindFile(path, {".svg", ".png"});
    if (slot->file.empty()) {
        Log::Warning("sprite not found: " + path);
    } else if (slot->file.ends_with(".svg")) {
        ReadSvgSize(slot->file, *slot);
    } else {
        ReadPngSize(slot->file, *slot);
    }
    return slot.get();
}

bool Resources::LoadText(const std::string& path, std::string& out) {
    // The empty extension comes last, so a path that already carries its extension also works.
    // `out` is untouched when nothing is found.
    std::string file = FindFile(path, {".txt", ".json", ""});
    if (file.empty()) return false;
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

const AudioClip* Resources::LoadAudioClip(const std::string& path) {
    auto& slot = Clips()[RootDir() + '\n' + path];
    // An entry with an empty file is a remembered miss and spares another search of the disk.
    if (slot) return slot->file.empty() ? nullptr : slot.get();
    slot = std::make_unique<AudioClip>();
    slot->name = fs::path(path).filename().string();
    slot->file = FindFile(path, {".wav", ".ogg"});
    if (slot->file.empty()) return nullptr;
    // An .ogg clip keeps length 0.
    if (slot->file.ends_with(".wav")) slot->length = WavLength(slot->file);
    return slot.get();
}

void Resources::AssetsArrived() {
    // LoadAudioClip never hands out a missing clip, so no caller's pointer dangles after this.
    std::erase_if(Clips(), [](const auto& entry) { return entry.second->file.empty(); });
    ++g_arrivals;
}

int Resources::Arrivals() {
    return g_arrivals;
}

std::vector<const AudioClip*> Resources::LoadAllAudioClips(const std::string& folder) {
    std::vector<const AudioClip*> out;
    std::error_code ec;
    fs::path dir = fs::path(RootDir()) / folder;
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        auto ext = entry.path().extension().string();
        if (ext == ".wav" || ext == ".ogg") names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting gives the same list on each run.
    std::sort(names.begin(), names.end());
    for (auto& n : names)
        if (const AudioClip* c = LoadAudioClip(folder + "/" + n)) out.push_back(c);
    return out;
}

}  // namespace eng
