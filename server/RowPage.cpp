/*
 * Writes a page's rows as a JSON array once, in the constructor, and keeps the text beside the
 * rows.
 */
#include "RowPage.h"

#include "JsonText.h"

namespace lbserver {

namespace {

// A row's text without its names: its numbers and mark.
constexpr size_t ROW_BYTES = 96;

}  // namespace

RowPage::RowPage(std::vector<PlayerRow> rows) : rows_(std::move(rows)) {
    // An estimate that leaves out the names: 10 rows reserve 962 bytes, and the string grows if
    // they need more.
    json_.reserve(2 + rows_.size() * ROW_BYTES);
    json_ += '[';
    for (const PlayerRow& row : rows_) {
        // More than the opening bracket means a row came before, so a comma is due.
        if (json_.size() > 1) json_ += ',';
        json_ += "{\"player_name\":";
        AppendJsonString(json_, row.playerName);
        json_ += ",\"score\":";
        AppendJsonInt(json_, row.score);
        json_ += ",\"avt\":";
        AppendJsonInt(json_, row.avt);
        json_ += ",\"rank\":";
        AppendJsonInt(json_, row.rank);
        json_ += ",\"position\":";
        // The rank goes out under two keys with the same number.
        AppendJsonInt(json_, row.rank);
        json_ += ",\"verified\":";
        AppendJsonBool(json_, row.verified);
        json_ += '}';
    }
    json_ += ']';
}

}  // namespace lbserver
