// The replay checker's answer as the leaderboard server reads it: no crash on any output a
// misbehaving checker could print, and what is accepted keeps the bounds the judge relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "CheckerVerdict.h"

namespace {

using lbserver::CheckerVerdict;

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<CheckerVerdict> verdict = CheckerVerdict::Parse(line, error);
    Require(verdict.has_value() == error.empty());
    if (!verdict) return 0;
    Require(verdict->reason.size() <= CheckerVerdict::MAX_TEXT_BYTES);
    Require(verdict->player.size() <= CheckerVerdict::MAX_TEXT_BYTES);
    Require(verdict->name.size() <= CheckerVerdict::MAX_TEXT_BYTES);
    Require(verdict->ok ? verdict->score >= 0 && verdict->type >= 0 : verdict->player.empty());
    return 0;
}
