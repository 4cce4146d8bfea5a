/*
 * Plays a small block board by itself in an endless loop, drawn as a grid of coloured UI images.
 * The board at any moment is worked out from the time alone, by replaying a fixed script from the
 * start, so no play state is carried between frames and the time may jump. Build comes before
 * Show: it makes the images in the same row-by-row order as the computed cells, and Show then only
 * recolours them.
 */
#include "engine/ads/AdDemoBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace eng {

namespace {

const Color JEWELS[6] = {Color::FromBytes(90, 200, 255),  Color::FromBytes(120, 225, 100),
                         Color::FromBytes(255, 130, 205), Color::FromBytes(255, 100, 95),
                         Color::FromBytes(180, 130, 255), Color::FromBytes(255, 180, 70)};
const Color EMPTY_COLOR = Color::FromBytes(28, 26, 70);
const Color FLASH_COLOR = Color::White();

// The script: the board fills its third row from the left three cells at a time, clears it,
// then its middle column from the bottom, clears it, and so on, over a few cells that stay.
struct Placement {
    std::vector<int> cells;
    int jewel;
};

std::vector<Placement> Script(int n) {
    std::vector<Placement> out;
    // The min keeps the row on the board when n is below 3.
    const int row = std::min(2, n - 1), column = n / 2;
    int jewel = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int start = 0; start < n; start += 3) {
            Placement p{{}, jewel++ % 6};
            // The last group may be short: with n = 8 the groups are cells 0-2, 3-5 and 6-7.
            for (int k = start; k < std::min(n, start + 3); ++k)
                p.cells.push_back(pass == 0 ? row * n + k : k * n + column);
            out.push_back(p);
        }
    return out;
}

// Relies on empty cells being negative and jewels being 0 or more.
bool Full(const std::vector<int>& b, int n, int index, bool isRow) {
    for (int k = 0; k < n; ++k)
        if (b[isRow ? index * n + k : k * n + index] < 0) return false;
    return true;
}

// Marks every full line as clearing; true when there was one.
bool MarkFullLines(std::vector<int>& b, int n) {
    // Marks are gathered first and written afterwards, so a cell shared by a full row and a full
    // column counts for both.
    std::vector<int> marks;
    for (int i = 0; i < n; ++i) {
        if (Full(b, n, i, true))
            for (int k = 0; k < n; ++k) marks.push_back(i * n + k);
        if (Full(b, n, i, false))
            for (int k = 0; k < n; ++k) marks.push_back(k * n + i);
    }
    for (int m : marks) b[m] = AdDemoBoard::CLEARING;
    return !marks.empty();
}

void Clear(std::vector<int>& b) {
    for (int& c : b)
        if (c == AdDemoBoard::CLEARING) c = AdDemoBoard::EMPTY;
}

}  // namespace

std::vector<int> AdDemoBoard::Frame(int n, double t) {
    if (n <= 0) return {};
    std::vector<int> board(static_cast<size_t>(n * n), EMPTY);
    // A few jewels that stay, away from the lines the script fills.
    for (int k = 0; k < n; k += 3) board[static_cast<size_t>(((n - 1) * n + k))] = k % 6;
    const std::vector<Placement> script = Script(n);
    // One step more than the placements, for the opening board: n = 8 gives 6 placements and a
    // cycle of 7 steps.
    const double cycle = STEP_SECONDS * static_cast<double>(script.size() + 1);
    double local = std::fmod(std::max(0.0, t), cycle);
    for (const Placement& p : script) {
        if (local < STEP_SECONDS) break;
        local -= STEP_SECONDS;
        // Ends a flash still showing from the placement before.
        Clear(board);
        for (int c : p.cells) board[static_cast<size_t>(c)] = p.jewel;
        // Here local is the time since this placement landed. At 3.5 steps with n = 8, the third
        // placement completes the row with half a step left, and the row flashes only while that
        // is under FLASH_SECONDS.
        if (MarkFullLines(board, n) && local >= FLASH_SECONDS) Clear(board);
    }
    return board;
}

void AdDemoBoard::Build(int n, float side) {
    n_ = n;
    // Drops the pointers to the old images before their objects are destroyed.
    cells_.clear();
    for (Transform* child : transform()->children()) World::Destroy(child->gameObject());
    const float pitch = side / static_cast<float>(n), square = pitch * 0.88f;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            GameObject* go = UI::CreateObject("Cell", transform());
            RectTransform* rt = UI::RectOf(go);
            rt->sizeDelta = {square, square};
            // Centres the grid on the parent: n = 4 and side 4 put the centres at -1.5, -0.5, 0.5
            // and 1.5.
            rt->anchoredPosition = {(static_cast<float>(j) + 0.5f) * pitch - side / 2,
                                    (static_cast<float>(i) + 0.5f) * pitch - side / 2};
            Image* image = go->AddComponent<Image>();
            image->raycastTarget = false;
            cells_.push_back(image);
        }
}

void AdDemoBoard::Show(double t) {
    const std::vector<int> frame = Frame(n_, t);
    for (size_t k = 0; k < cells_.size() && k < frame.size(); ++k) {
        const int c = frame[k];
        cells_[k]->SetColor(c == EMPTY ? EMPTY_COLOR : c == CLEARING ? FLASH_COLOR : JEWELS[c % 6]);
    }
}

}  // namespace eng
