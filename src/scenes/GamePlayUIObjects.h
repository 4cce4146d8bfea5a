#pragma once

namespace eng {
class GameObject;
}

// Scene data of the in-game bar, for the GamePlay scene builder. Run after Data::Init.
//
// BuildGamePlayUI() makes "GamePlayUI": the top bar with its background, the score and best
// score texts and their captions, and a free slot on its right where the settings button
// (tagged "ButtonSetting") goes; and "ScoreAndEffect": one floating score label per jewel and
// the praise caption, all resting hidden at scale 0 in front of the board; and
// "TutorialHint": the tutorial board's line between the board and the bar, hidden.
struct GamePlayUIObjects {
    eng::GameObject* gamePlayUI = nullptr;
    eng::GameObject* scoreAndEffect = nullptr;
    eng::GameObject* tutorialHint = nullptr;
};

GamePlayUIObjects BuildGamePlayUI();
