#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "pieces/Block.h"

// A tray piece as a test holds it. The game destroys a piece when it is dropped, so a test that
// goes on using it would read freed memory and take the whole test program down; through this
// handle, every use checks that the piece is still there and otherwise fails the test (a fatal
// failure: the test stops there) with a message naming the piece.
class TrayPiece {
public:
    TrayPiece() = default;
    TrayPiece(Block* block)  // NOLINT: the fixture's pieces convert as raw pointers did
        : block_(block ? block->WeakSelf<Block>() : eng::Weak<Block>()),
          id_(block ? block->id : -1),
          slot_(block ? block->idPosInBot : -1) {}

    // The piece, or a fatal failure once it has been dropped or otherwise destroyed.
    Block* get() const {
        if (dropped()) Gone();
        return block_.Get();
    }
    Block* operator->() const { return get(); }
    Block& operator*() const { return *get(); }
    operator Block*() const { return get(); }  // NOLINT: the fixture's helpers take Block*

    // Asking does not count as a use.
    bool dropped() const {
        const Block* b = block_.Get();
        return !b || b->gameObject()->IsDestroyed();
    }
    // The same piece (a dropped one equals only handles of itself).
    bool operator==(const TrayPiece& o) const {
        return block_.RawUnchecked() == o.block_.RawUnchecked() &&
               !block_.Life().owner_before(o.block_.Life()) && !o.block_.Life().owner_before(block_.Life());
    }
    friend void PrintTo(const TrayPiece& p, std::ostream* out) {
        *out << "piece " << p.id_ << " of slot " << p.slot_ << (p.dropped() ? " (dropped)" : "");
    }

private:
    [[noreturn]] void Gone() const {
        const std::string message = "the piece " + std::to_string(id_) + " of slot " + std::to_string(slot_) +
                                    " is used after its drop (the game destroyed it); take the tray again";
        Report(message);
        // Ends the test body the way a failed ASSERT ends a function; gtest knows this one is
        // reported already.
        throw testing::AssertionException(testing::TestPartResult(testing::TestPartResult::kFatalFailure,
                                                                  __FILE__, __LINE__, message.c_str()));
    }
    static void Report(const std::string& message) { FAIL() << message; }

    eng::Weak<Block> block_;
    int id_ = -1;
    int slot_ = -1;
};
