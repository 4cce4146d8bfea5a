#pragma once
#include <string>

namespace eng {

// The player's own folders as the desktop names them (the XDG user directories of
// $XDG_CONFIG_HOME/user-dirs.dirs), for files the player keeps, unlike the game's data.
class UserDirs {
public:
    // XDG_PICTURES_DIR when it names an absolute folder (or one under $HOME), else
    // $HOME/Pictures; empty without a home. Not created here.
    static std::string Pictures();
    // Reads a user-dirs.dirs text; empty when the entry is missing or unusable.
    static std::string PicturesFrom(const std::string& userDirsText, const std::string& home);
    // Points Pictures() elsewhere (tests); empty restores the desktop's folder.
    static void SetPicturesPath(const std::string& path);
};

}  // namespace eng
