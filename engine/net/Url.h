#pragma once
#include <string>

namespace eng {

// Pieces of URLs.
class Url {
public:
    // Percent-encodes everything but the unreserved characters (letters, digits, - . _ ~),
    // so the value arrives unchanged whatever it holds (spaces, "&", "=", "+", UTF-8).
    static std::string EscapeQueryValue(const std::string& value);
};

}  // namespace eng
