#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// A replay carried in a link's fragment, `#replay=<base64url without padding>`, so that the
// record travels with the link itself. Past MAX_LINK_CHARS a link is too long to paste
// anywhere; such a replay is shared as a file instead.
class ReplayLink {
public:
    static constexpr std::size_t MAX_LINK_CHARS = 8000;
    static constexpr std::string_view KEY = "replay=";

    // "replay=..." for the replay file's bytes.
    static std::string Fragment(std::string_view bytes);
    static bool Fits(std::string_view bytes);
    // The bytes of the replay in `text`: a whole link, its fragment (with or without the "#")
    // or only the encoded part. False with a reason for anything else; never reads more than
    // `maxBytes` of output.
    static bool Decode(std::string_view text, std::size_t maxBytes, std::string& bytes, std::string& error);
};
