/*
 * Works out the pictures folder in order of preference: the override, the entry in user-dirs.dirs,
 * then Pictures under the home folder. PicturesFrom does the parsing on plain text and a given
 * home, so it depends on neither the environment nor the disk. An empty string means "not usable"
 * throughout and moves the search to the next choice.
 */
#include "engine/platform/UserDirs.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

// Only this much of the file is read; an entry beyond it is not seen.
constexpr std::streamsize MAX_USER_DIRS_BYTES = 64 * 1024;
// The '=' is part of the key, so a longer name with the same beginning does not match.
const std::string KEY = "XDG_PICTURES_DIR=";

std::string& PicturesOverride() {
    static std::string path;
    return path;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The value of a line in the file's shell-like form: "$HOME/Pictures" or "/abs/path".
std::string Unquote(const std::string& value, const std::string& home) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return "";
    std::string v = value.substr(1, value.size() - 2);
    // Escapes are not decoded, so a value that contains one is refused rather than misread.
    if (v.find('"') != std::string::npos || v.find('\\') != std::string::npos) return "";
    if (v.rfind("$HOME", 0) == 0) {
        if (home.empty()) return "";
        std::string rest = v.substr(5);
        // Refuses names that merely begin with $HOME, such as "$HOMES/x". With home "/h",
        // "$HOME/Pictures" becomes "/h/Pictures".
        if (!rest.empty() && rest.front() != '/') return "";
        // "$HOME/" alone means no folder of its own: the fallback is better.
        if (rest.empty() || rest == "/") return "";
        return home + rest;
    }
    return v.size() > 1 && v.front() == '/' ? v : "";
}

}  // namespace

std::string UserDirs::PicturesFrom(const std::string& text, const std::string& home) {
    std::istringstream in(text);
    std::string line, found;
    while (std::getline(in, line)) {
        // The key must start the line, which leaves out comments. The last entry wins, even when
        // it is unusable and empties an earlier result.
        if (line.rfind(KEY, 0) == 0) found = Unquote(line.substr(KEY.size()), home);
    }
    return found;
}

std::string UserDirs::Pictures() {
    if (!PicturesOverride().empty()) return PicturesOverride();
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of the default under home.
    if (config.empty() || config.front() != '/') config = home.empty() ? "" : home + "/.config";
    if (!config.empty()) {
        std::ifstream file(config + "/user-dirs.dirs");
        std::string text(static_cast<size_t>(MAX_USER_DIRS_BYTES), '\0');
        file.read(text.data(), MAX_USER_DIRS_BYTES);
        // A file that did not open counts 0 bytes, which leaves the text empty and leads to the
        // fallback below.
        text.resize(static_cast<size_t>(std::max<std::streamsize>(0, file.gcount())));
        const std::string pictures = PicturesFrom(text, home);
        if (!pictures.empty()) return pictures;
    }
    return home.empty() ? "" : home + "/Pictures";
}

void UserDirs::SetPicturesPath(const std::string& path) {
    PicturesOverride() = path;
}

}  // namespace eng
