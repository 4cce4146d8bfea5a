/*
 * Checks the piece shapes and their turning order, and then the blocks built from them. Squares
 * reads a shape's text rows into a set of coordinates, Normalised takes away its position, and
 * Clockwise turns it, so that a turned shape can be compared with the next orientation by plain
 * equality. The last test creates each catalogue piece in a live scene and checks its squares and
 * its collider.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "engine/input/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenes/GamePlayFixture.h"
#include "scenes/PieceCatalogue.h"

namespace {

using Cells_ = std::set<std::pair<int, int>>;  // (x to the right, y upwards)

// Text rows run downwards while y runs upwards, so row r lands at y = -r. A row "#." above a row
// "##" gives (0, 0), (0, -1) and (1, -1).
Cells_ Squares(const std::vector<std::string>& rows) {
    Cells_ out;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
            if (rows[r][c] == '#') out.insert({c, -r});
    return out;
}

// Moved so that the lowest x and the lowest y are 0: shapes compare without their position.
Cells_ Normalised(const Cells_& s) {
    // Start above any coordinate so that the first square sets both; an empty shape stays empty.
    int mx = INT32_MAX, my = INT32_MAX;
    for (auto [x, y] : s) mx = std::min(mx, x), my = std::min(my, y);
    Cells_ out;
    for (auto [x, y] : s) out.insert({x - mx, y - my});
    return out;
}

// With y upwards, (x, y) to (y, -x) is a quarter turn clockwise. The bar (0, 0), (1, 0) becomes
// (0, 0), (0, -1), and after normalising (0, 1), (0, 0).
Cells_ Clockwise(const Cells_& s) {
    Cells_ out;
    for (auto [x, y] : s) out.insert({y, -x});
    return Normalised(out);
}

// Counts the orientations passed until the id comes round again: 20 goes to 24 and back to 20,
// which makes 2. A chain that never returns is cut off at 9, which fails the comparison instead of
// hanging the test.
int Cycle(int id) {
    int n = 1;
    for (int next = PieceCatalogue::NextOrientation(id); next != id;
         next = PieceCatalogue::NextOrientation(next)) {
        if (++n > 8) break;
    }
    return n;
}

TEST(PieceCatalogue, OrientationFamiliesCycleThroughQuarterTurns) {
    ASSERT_GE(PieceCatalogue::Count(), 31);
    for (int id = 0; id < PieceCatalogue::Count(); ++id) {
        // Ids 0 to 19 have four orientations, 20 to 27 two, and the rest look the same after each
        // quarter turn.
        const int expected = id < 20 ? 4 : id < 28 ? 2 : 1;
        EXPECT_EQ(Cycle(id), expected) << "id " << id;
        const Cells_ shape = Normalised(Squares(PieceCatalogue::Shape(id)));
        const Cells_ next = Normalised(Squares(PieceCatalogue::Shape(PieceCatalogue::NextOrientation(id))));
        // For a piece with one orientation next is the shape itself, so this also proves its
        // symmetry.
        EXPECT_EQ(Clockwise(shape), next) << "id " << id;
    }
}

TEST(PieceCatalogue, TheFamiliesFollowTheIdLayout) {
    // One turn adds 5 and the last group wraps round, so id 2 leads to 7 and id 17 back to 2.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(PieceCatalogue::NextOrientation(k), k + 5);
    for (int id = 15; id < 20; ++id) EXPECT_EQ(PieceCatalogue::NextOrientation(id), id - 15);
    for (int id = 20; id < 24; ++id) EXPECT_EQ(PieceCatalogue::NextOrientation(id), id + 4);
    for (int id = 24; id < 28; ++id) EXPECT_EQ(PieceCatalogue::NextOrientation(id), id - 4);
    EXPECT_EQ(Squares(PieceCatalogue::Shape(28)).size(), 1u);
    EXPECT_EQ(Normalised(Squares(PieceCatalogue::Shape(29))), (Cells_{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(Squares(PieceCatalogue::Shape(30)).size(), 9u);
}

TEST(PieceCatalogue, TheRandomShapesAreFairWithSmallOnesAndTheHardestAsIdThree) {
    size_t smallest = 99, largest = 0;
    for (int id = 0; id < 5; ++id) {
        const size_t n = Squares(PieceCatalogue::Shape(id)).size();
        smallest = std::min(smallest, n);
        largest = std::max(largest, n);
    }
    EXPECT_LE(smallest, 2u);
    // Ties are allowed: no shape among the first five may have more squares than id 3.
    EXPECT_EQ(Squares(PieceCatalogue::Shape(3)).size(), largest);
    // Ids 0 to 13 are the range the opening test accepts for the first pieces.
    for (int id = 0; id < 14; ++id) EXPECT_LE(Squares(PieceCatalogue::Shape(id)).size(), 5u) << id;
}

class TemplateTest : public ::testing::TestWithParam<int> {};

TEST_P(TemplateTest, EveryTemplateIsAGrabbablePieceThatStaysInsideItsSlot) {
    GamePlayFixture f(GetParam());
    f.OpenTray();
    for (int id = 0; id < PieceCatalogue::Count(); ++id) {
        SCOPED_TRACE("id " + std::to_string(id));
        // Created directly in the middle slot and not entered in the tray's list, so it has to be
        // destroyed by hand below.
        Block* b = f.manager().CreateBlock(id, 1, 3);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->SquareCount(), static_cast<int>(Squares(PieceCatalogue::Shape(id)).size()));
        // The first square is the anchor: the others are placed relative to it.
        EXPECT_EQ(b->matrixLocal[0], BPoint(0, 0, 1));
        EXPECT_FLOAT_EQ(b->posY, f.manager().tray.bot->position().y);
        auto* collider = b->gameObject()->GetComponent<eng::BoxCollider2D>();
        ASSERT_NE(collider, nullptr);
        for (eng::Transform* square : b->trans) {
            ASSERT_NE(square->gameObject()->GetComponent<eng::SpriteRenderer>(), nullptr);
            const eng::Vector3 p = square->position();
            EXPECT_TRUE(collider->ContainsWorldPoint({p.x, p.y}));
        }
        // Half a slot spacing either side: neighbouring tray pieces never overlap.
        EXPECT_LT(collider->size.x * Data::SCALE_BOT, 2.2f);
        // The lower bound holds for the single square too, so a small piece still offers a wide
        // area to grab.
        EXPECT_GE(collider->size.x * Data::SCALE_BOT, 3 * Data::DISTANCE_BLOCK * Data::SCALE_BOT);
        eng::World::Destroy(b->gameObject());
    }
}

// These are game types, passed to the fixture: 10 opens the 10 x 10 board and 8 an 8 x 8 one.
INSTANTIATE_TEST_SUITE_P(Boards, TemplateTest, ::testing::Values(10, 8));

}  // namespace
