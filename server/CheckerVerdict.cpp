/*
 * Turns the checker's line into a CheckerVerdict, or into nothing with a reason in the error text.
 * Parse settles the shape and the ok flag first, since that flag decides which members are read
 * next: the game's or the refusal's. Reading stops at the first bad member, so its message is the
 * one reported.
 */
#include "CheckerVerdict.h"

#include <nlohmann/json.hpp>

namespace lbserver {

namespace {

using Json = nlohmann::json;

// A text member, when present, must be a string no longer than MAX_TEXT_BYTES.
bool ReadText(const Json& json, const char* name, bool required, std::string& out, std::string& error) {
    auto it = json.find(name);
    // An absent optional member counts as read and leaves out untouched, so the struct's empty
    // default stands.
    if (it == json.end()) {
        if (required) error = std::string("the checker's answer has no ") + name;
        return !required;
    }
    if (!it->is_string() || it->get_ref<const std::string&>().size() > CheckerVerdict::MAX_TEXT_BYTES) {
        error = std::string("the checker's ") + name + " is not a short text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadInteger(const Json& json, const char* name, int64_t lo, int64_t hi, int64_t& out,
                 std::string& error) {
    auto it = json.find(name);
    // A number above INT64_MAX is held unsigned and wraps when read as int64_t:
    // 18446744073709551615 becomes -1. The unsigned comparison refuses it whatever lo is. 8.0 is
    // refused too, being a float.
    if (it == json.end() || !it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi ||
        (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(hi))) {
        error = std::string("the checker's ") + name + " is not a whole number in range";
        return false;
    }
    out = it->get<int64_t>();
    return true;
}

bool ReadPlayed(const Json& json, CheckerVerdict& v, std::string& error) {
    int64_t type = 0, rules = 0;
    bool ok = ReadInteger(json, "type", 0, INT32_MAX, type, error) &&
              ReadInteger(json, "score", 0, INT64_MAX, v.score, error) &&
              ReadInteger(json, "rules", 0, INT32_MAX, rules, error) &&
              ReadText(json, "player", true, v.player, error) &&
              ReadText(json, "name", false, v.name, error) &&
              ReadText(json, "daily", false, v.daily, error) && ReadText(json, "seed", false, v.seed, error);
    // The INT32_MAX bounds keep these casts lossless. They also run after a failure, but Parse
    // then drops the half-filled verdict.
    v.type = static_cast<int>(type);
    v.rules = static_cast<int>(rules);
    return ok;
}

}  // namespace

std::optional<CheckerVerdict> CheckerVerdict::Parse(std::string_view line, std::string& error) {
    // The false turns exceptions off: malformed text gives a discarded value instead.
    Json json = Json::parse(line.begin(), line.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the checker's answer is not a JSON object";
        return std::nullopt;
    }
    auto ok = json.find("ok");
    if (ok == json.end() || !ok->is_boolean()) {
        error = "the checker's answer has no ok";
        return std::nullopt;
    }
    CheckerVerdict verdict;
    verdict.ok = ok->get<bool>();
    bool read =
        verdict.ok ? ReadPlayed(json, verdict, error) : ReadText(json, "reason", true, verdict.reason, error);
    if (!read) return std::nullopt;
    return verdict;
}

}  // namespace lbserver
