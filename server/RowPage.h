#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "LeaderboardRequest.h"

namespace lbserver {

// One page of a period's rows, best first, with its JSON array written once when it is made: a
// page kept for many readers goes into each reply as it is, without building it again.
class RowPage {
public:
    explicit RowPage(std::vector<PlayerRow> rows);

    const std::vector<PlayerRow>& Rows() const { return rows_; }
    // [{"player_name":...,"score":...,"avt":...,"rank":...,"position":...,"verified":...},...]
    std::string_view Json() const { return json_; }

private:
    std::vector<PlayerRow> rows_;
    std::string json_;
};

}  // namespace lbserver
