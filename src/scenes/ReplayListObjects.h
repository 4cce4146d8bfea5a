#pragma once

namespace eng {
class Transform;
}

// The menu's list of kept replays (ReplayList): a panel of rows, hidden until opened.
void BuildReplayList(eng::Transform* canvas);
