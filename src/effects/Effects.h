#pragma once

// Whether the board's cosmetic effects (bursts, explosions, hint markers, the decorations'
// waving) are made at all. The leaderboard's checker plays a replay with them off: none of
// them decides anything the rules see, and none draws from the rules' random stream, so the
// game comes out the same.
class Effects {
public:
    static bool Shown();
    static void SetShown(bool shown);
};
