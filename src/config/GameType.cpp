/*
 * Holds the fixed table of game types and looks rows up by id or leaderboard name; the pointers
 * handed out lead into that constant table, so they stay valid for the whole run.
 */
#include "config/GameType.h"

#include <array>
#include <cstring>

namespace {

// Each row fills the fields of GameType in declaration order, so a field inserted in the struct
// needs a value at the same place in every row.
constexpr std::array<GameType, 4> TYPES = {{
    {GameType::PLAIN_8, 8, 0.84f, -2.94f, -2.15f, 0.4f, 1.0f, "MapData0808", "BEST0808", "PravoliteTarnel",
     "CLASSIC 8\u00d78", false, false},
    {GameType::TIMED, 8, 0.84f, -2.94f, -2.15f, 0.4f, 1.0f, "MapData0808R", "BEST0808R", "PravoliteRTarnel",
     "AGAINST TIME", false, true},
    {GameType::PLAIN_10, 10, 0.67f, -3.01f, -2.23f, 0.5f, 0.796f, "MapData", "BEST", "Block_quorvat_jewelcu",
     "BIG 10\u00d710", false, false},
    {GameType::BOMBS, 8, 0.84f, -2.94f, -2.15f, 0.4f, 1.0f, "MapData0808B", "BEST0808B", "PravoliteBTarnel",
     "BOMBS", true, false},
}};

}  // namespace

std::span<const GameType> GameType::All() {
    return TYPES;
}

const GameType* GameType::Find(int id) {
    for (const GameType& t : TYPES)
        if (t.id == id) return &t;
    return nullptr;
}

const GameType* GameType::FindByName(const char* nameGame) {
    for (const GameType& t : TYPES)
        if (std::strcmp(t.nameGame, nameGame) == 0) return &t;
    return nullptr;
}

const char* GameType::TitleOf(int id) {
    const GameType* t = Find(id);
    return t ? t->title : "?";
}
