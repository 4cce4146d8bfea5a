#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace eng {
class Camera;
class GameObject;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
}  // namespace eng

class Block;

// The game controller of the board scene: touch input, the tray of three pieces, the score
// and the game-over test. Everything else reaches it through `instance`.
class Manager : public eng::Component {
public:
    static inline eng::Weak<Manager> instance;

    eng::Camera* cameraMain = nullptr;
    // The tray, in creation order. A placed piece stays listed until the drop has removed it.
    std::vector<eng::Weak<Block>> blocks;
    int score = 0;
    int bestScore = 0;
    eng::SpriteRenderer* spriteEnd = nullptr;
    bool isSaveMe = false;
    bool isHighScore = false;
    int countStep = 0;
    // Template names of the piece catalogue, indexed by piece id.
    std::vector<std::string> objectPrefabs;
    bool isBlockTouched = false;
    eng::Weak<Block> blockTouched;
    eng::Transform* board = nullptr;
    eng::Transform* bot = nullptr;
    eng::GameObject* boomLayer = nullptr;
    eng::Transform* guid_hand = nullptr;
    // Decorations above and below the board, played once when lines clear.
    eng::SkeletonAnimation* mSkeletonGraphicTop = nullptr;
    eng::SkeletonAnimation* mSkeletonGraphicBot = nullptr;
    bool isAllowHaveBlock3 = true;
    bool isHaveBlock3 = false;
    int ratioShowRocket = 5;

    // Tray slot x is this far right of its slot when a piece is made, so it slides in.
    static constexpr float SPAWN_OFFSET_X = 7.0f;
    static constexpr float BLOCKS_IN_TIME = 0.5f;
    static constexpr int JEWEL_COUNT = 6;
    // A new game waits for the board to be built before the first pieces slide in.
    static float FirstStepDelay();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Input step parts, in the order Update runs them.
    void HandleEscape();
    void HandleTouch();
    void HandleDeveloperKeys();

    // The tray.
    void SpawBlock(int countMax);
    Block* CreateBlock(int id, int idPosInBot, int idTypeJewel);
    void BlocksIn();
    void RemoveBlock(const Block* block);
    void ResetBlock();
    // `block` is only a key into the tray; it may already be destroyed.
    void CheckAndCreateBlocks(const Block* block, int countSpaw);
    bool CheckAbilitiBlock(Block* block);
    void CheckAbilitiContinue();
    void SetUnique(Block* block);
    // Highest piece id the random draw may give, plus one, at the current score.
    int DrawRange() const;
    // Tray pieces still alive, in list order.
    std::vector<Block*> LiveBlocks() const;

    // The first real step of the scene, once the board has been built.
    void LoadScene();
    // Adds `points` and follows the best score.
    void SetScore(int points);

    // Seams: the special items, the tutorial and the ending hook in here.
    void CreateBomb();                             // the bomb rule of a drop without a completed line
    void CreateRocket();                           // the rocket rule of a drop without a completed line
    void CreateAddTime();                          // the add-time rule of a drop without a completed line
    void CheckBomb();                              // the bomb countdown after a drop
    void ReadFile();                               // loads the next tutorial board and its pieces
    void SetGuilHand(bool isActive);               // the tutorial's guiding hand
    bool CanOfferSaveMe() const;                   // continue offer not made yet and a rewarded video loaded
    void ShowSaveMe();                             // the continue offer
    void SetTxtEnd(bool isActive, bool isNoMove);  // the caption of the ending
    void GameOverFunction();                       // the ending itself

private:
    // Saved games and the tutorial hook in here; for now every opening is a new game.
    void NewGame();
    void PressSettingButton(eng::Transform* button);
    void PickUp(Block* block, eng::Vector2 world);
    void ReleaseTouch();
    int DrawPieceId();
    // Dialogs hook in here: the Escape key closes or answers the dialog numbered idPopup.
    void EscapeDialog(int idPopup);
    // The settings dialog's close hooks in here; until it exists the pause ends at once.
    void CloseSettings();
    void OpenSettings();
};
