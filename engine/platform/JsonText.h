#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

// Deeper than any file of the game nests.
constexpr int MAX_JSON_DEPTH = 64;

// Parses outside JSON text (files, scripts): a discarded value when it is not JSON or nests
// arrays and objects deeper than `maxDepth`, which would otherwise cost memory out of all
// proportion to its size.
nlohmann::json ParseJsonLimited(const std::string& text, int maxDepth = MAX_JSON_DEPTH);

}  // namespace eng
