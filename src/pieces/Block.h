#pragma once
#include <optional>
#include <vector>

#include "config/BPoint.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "pieces/PieceRecord.h"

namespace eng {
class SpriteRenderer;
class Transform;
}  // namespace eng

// A piece: jewel squares (children of the piece) and the footprint they make. The footprint
// is taken once at creation; placement, the fit test and the drag all work on it.
class Block : public eng::Component {
public:
    // Template index in Manager::objectPrefabs.
    int id = 0;
    // The squares; trans[0] is the anchor square. Set by the template.
    std::vector<eng::Transform*> trans;
    // World y of the root at creation: the height of the tray row.
    float posY = 0;
    std::vector<eng::SpriteRenderer*> sprsBlockFront;
    BPoint bPointFirstCurent;
    BPoint bPointFirst;
    // Per square, the (row, column) offset from the anchor square.
    std::vector<BPoint> matrixLocal;
    // Per square, the board cell it covers for the current anchor, clamped into the board.
    // Empty until the first anchor has been computed.
    std::vector<BPoint> matrixWorld;
    bool isVisible = true;
    int idPosInBot = 0;
    int idSprite = 0;
    eng::Transform* mTranform = nullptr;
    bool isEffectMove = false;

    // Held this far above the finger, so the finger does not hide the piece.
    static constexpr float HOLD_ABOVE_FINGER = 2.6f;
    static constexpr float MOVE_TIME = 0.1f;
    static constexpr float DROP_VOLUME = 0.8f;
    static constexpr float SUGGEST_SCALE = 0.9f;

    void Awake() override;
    void Start() override;

    void SetMatrix();
    void ScaleChild(float scale);
    BPoint LocalToWorld(int countLocalMatrix, int iFirstWorldMatrix, int jFirstWorldMatrix) const;
    std::vector<BPoint> GetMatrixWorld(int iFirstWorldMatrix, int jFirstWorldMatrix) const;
    bool CheckAbilitiInMatrixChild(int countLocalMatrix, int iFirstWorldMatrix, int jFirstWorldMatrix) const;
    // The one fit test: the drop, the preview, the tray's game-over test and the hint use it.
    bool CheckAbilitiInMatrixBlock(int iFirstWorldMatrixi, int jFirstWorldMatrix) const;
    void SetColors(bool isVisible);
    void SetSprites();
    // Jumps there while the piece follows the finger, otherwise glides in 0.1 s.
    void SetTransform(eng::Vector3 pos, eng::Vector3 scale);
    // At once, at (posX, 0, -2) in the tray.
    void SetTransform(float posX, eng::Vector3 scale);
    PieceRecord GetBlockData() const;

    // touchDown and touchInput are world points.
    void Down(eng::Vector2 touchDown);
    void Drag(eng::Vector2 touchInput);
    void SetMove();
    void ResetPosition();
    // The board cell under the anchor square while the piece is carried; none before the
    // piece has moved (it has no landing cells yet).
    std::optional<BPoint> Anchor() const;
    // The cells the squares cover with the anchor square on (i, j), clamped into the board:
    // what the drag previews and what a drop fills.
    std::vector<BPoint> Footprint(int iFirstWorldMatrix, int jFirstWorldMatrix) const;
    // Carried by the keys: held at the carry scale with its anchor square over board cell
    // (i, j) at once, with the landing shadow and line marks a drag shows there. `lifted`: it
    // comes from the tray now, so its preview is drawn even on the cell it last showed.
    void CarryTo(int i, int j, bool lifted);
    // The anchor cells that keep every square on the board: rows lo.x..hi.x, columns lo.y..hi.y.
    BPoint AnchorLow() const;
    BPoint AnchorHigh() const;
    // A release while play is paused: back to the tray, the preview and the line marks undone.
    void CancelDrag();
    // A release where the piece does not fit: back to the tray with the miss sound.
    void Reject();
    // The piece is dropped: its moves end and it leaves the scene at the end of the frame.
    void Leave();

    // The tray slot this piece returns to, and its tray scale.
    eng::Vector3 SlotPosition() const;
    static eng::Vector3 SlotScale();
    int SquareCount() const { return static_cast<int>(trans.size()); }
    // The one anchor cell tutorial boards 0 to 2 accept (status 1); status 0 on every other
    // board, where the normal fit test applies.
    static BPoint TutorialTarget();

private:
    static bool IsTutorialTarget(int i, int j);
    void SendBack();
    void FillMatrixWorld();
    void MoveTo(eng::Vector3 pos, eng::Vector3 scale);
};
