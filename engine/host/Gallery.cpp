/*
 * Collects the sprite names, lays them out in a fixed-width grid whose height grows with their
 * number, and renders that one frame to a PNG. Checkerboards and pictures go into the frame's
 * world list and captions into its overlay. Nothing is drawn until the whole frame is built,
 * because the renderer is created at the frame's size.
 */
#include "engine/host/Gallery.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

constexpr int kColumns = 8;
constexpr int kCell = 200;    // square area of one picture
constexpr int kCaption = 26;  // name strip under it
constexpr int kPad = 12;
constexpr float kNamePx = 13;

}  // namespace

bool RenderGallery(const std::string& pngPath) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and ends in the warning below.
    for (const auto& entry : fs::directory_iterator(fs::path(Resources::Root()) / "Sprites", ec)) {
        std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".svg" || ext == ".png"))
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    // A name present as both SVG and PNG gets one cell, since loading goes by name without
    // extension. unique drops only neighbours, hence the sort first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    if (names.empty()) {
        Log::Warning("gallery: no sprites in " + Resources::Root() + "/Sprites");
        return false;
    }

    // Rounds up: 17 names give (17 + 7) / 8 = 3 rows. Cells are 224 by 250, so that frame is 1792
    // by 750.
    const int rows = (static_cast<int>(names.size()) + kColumns - 1) / kColumns;
    const int cellW = kCell + 2 * kPad, cellH = kCell + kCaption + 2 * kPad;
    Frame frame;
    frame.width = kColumns * cellW;
    frame.height = rows * cellH;
    frame.background = Color::FromBytes(58, 58, 66);
    const Affine2D flip{1, 0, 0, -1, 0, 0};  // text layout is y-up

    for (size_t i = 0; i < names.size(); ++i) {
        // Index 9 falls in column 1, row 1, so its picture area starts at x = 224 + 12 = 236, y =
        // 250 + 12 = 262.
        float x = static_cast<float>(static_cast<int>(i) % kColumns * cellW + kPad);
        float y = static_cast<float>(static_cast<int>(i) / kColumns * cellH + kPad);
        // A checkerboard behind each picture shows its transparency.
        for (int cy = 0; cy < 4; ++cy)
            for (int cx = 0; cx < 4; ++cx) {
                DrawItem tile;
                tile.color = (cx + cy) % 2 ? Color::FromBytes(92, 92, 104) : Color::FromBytes(74, 74, 84);
                tile.SetRect(x + cx * kCell / 4.0f, y + cy * kCell / 4.0f, kCell / 4.0f, kCell / 4.0f);
                frame.world.push_back(tile);
            }
        const Sprite* s = Resources::LoadSprite("Sprites/" + names[i]);
        // A sprite that fails this test still keeps its checkerboard and caption, so the gap shows
        // in the grid.
        if (s && !s->file.empty() && s->pixelWidth > 0 && s->pixelHeight > 0) {
            // The smaller ratio makes both sides fit. A 100x50 picture gets f = 2, is drawn at
            // 200x100 and sits 50 below the top of its area.
            float f = std::min(kCell / s->pixelWidth, kCell / s->pixelHeight);
            float w = s->pixelWidth * f, h = s->pixelHeight * f;
            DrawItem it;
            it.kind = DrawKind::Sprite;
            it.sprite = s;
            it.raster = f;
            it.SetRect(x + (kCell - w) / 2, y + (kCell - h) / 2, w, h);
            frame.world.push_back(it);
        }
        TextParams name;
        name.text = names[i];
        name.fontSize = kNamePx;
        name.bold = false;
        name.color = Color::FromBytes(235, 235, 240);
        name.align = TextAlign::Center;
        name.valign = VAlign::Middle;
        float ty = y + kCell;
        // The strip is given with negated y and flip negates it back: for ty = 212, -238 to -212
        // lands on 212 to 238.
        EmitText(frame.overlay, name, flip, x, -(ty + kCaption), x + kCell, -ty);
    }

    auto renderer = Renderer::Headless(frame.width, frame.height);
    if (!renderer) return false;
    renderer->Draw(frame);
    return renderer->SavePNG(pngPath);
}

}  // namespace eng
