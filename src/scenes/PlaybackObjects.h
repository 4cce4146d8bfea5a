#pragma once

// The controls over a replay being watched (PlaybackBar), over everything the board scene
// shows, and a cover under them that keeps every press away from the game's own screens.
void BuildPlaybackObjects();
