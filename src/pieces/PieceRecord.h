#pragma once

// One tray piece as saved games and tutorial boards keep it: its template, its slot and its
// jewel.
class PieceRecord {
public:
    PieceRecord() = default;
    PieceRecord(int id_, int idPosInBot_, int idTypeJewel_)
        : id(id_), idPosInBot(idPosInBot_), idTypeJewel(idTypeJewel_) {}
    int id = 0;
    int idPosInBot = 0;
    int idTypeJewel = 0;
    bool operator==(const PieceRecord&) const = default;
};
