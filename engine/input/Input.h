#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Positions are screen pixels with the origin at the bottom-left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    F1,
    F2,
    F3,
    F12,
    Up,
    Down,
    Left,
    Right,
    Tab,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
};

// A game controller's buttons by their place on the pad (A is the lower face button, B the
// right one), as SDL's game-controller mapping names them; the stick counts as the d-pad.
enum class PadButton {
    None,
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};

// The input of the current frame, filled by the host before the frame's step.
class Input {
public:
    static int touchCount() { return static_cast<int>(touches_.size()); }
    static Touch GetTouch(int index) { return touches_.at(index); }
    // While a text field edits (TextInput::Editing at the frame's start), the keys that edit
    // text (letters, digits, Space, Backspace, Return, Escape) are the field's: GetKeyDown
    // does not report them and GetEditKeyDown does, with the keys the platform's own text
    // box reported.
    static bool GetKeyDown(KeyCode key);
    static bool GetEditKeyDown(KeyCode key);
    static const std::vector<char32_t>& TypedText() { return typed_; }
    // Pressed this frame on any connected game controller.
    static bool GetButtonDown(PadButton button);
    static int padCount() { return padCount_; }
    // Where the mouse is, pressed or not, and how far its wheel turned this frame (positive:
    // away from the player, i.e. towards the top of a list).
    static Vector2 mousePosition() { return mousePosition_; }
    static float mouseScrollDelta() { return scroll_; }
    static void SetPointer(Vector2 position, float scroll);

    static void SetFrameInput(std::vector<Touch> touches, std::vector<KeyCode> keysDown,
                              std::vector<char32_t> typed = {});
    // The finger, held still this frame, moved in a frame that stepped nothing: this frame's
    // step sees the move.
    static void MarkMoved(int fingerId);
    // After SetFrameInput, which forgets the last frame's buttons.
    static void SetFrameButtons(std::vector<PadButton> buttonsDown, int padCount);
    static void Clear();
    // True when the frame had any input at all (the renderer redraws then).
    static bool HadInput() {
        return !touches_.empty() || !keys_.empty() || !editKeys_.empty() || !typed_.empty() || scroll_ != 0 ||
               !buttons_.empty();
    }

    // What a frame that steps nothing would lose: a touch that began or ended, a key, typed
    // text, the wheel. A touch held still or moving is not: the next frame has its position
    // (and a move is handed on to it, FrameSteps).
    static bool HadEdges() {
        for (const Touch& t : touches_)
            if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended ||
                t.phase == TouchPhase::Canceled)
                return true;
        return !keys_.empty() || !editKeys_.empty() || !typed_.empty() || scroll_ != 0;
    }

private:
    static std::vector<Touch> touches_;
    static std::vector<KeyCode> keys_;
    static std::vector<KeyCode> editKeys_;
    static std::vector<char32_t> typed_;
    static std::vector<PadButton> buttons_;
    static int padCount_;
    static Vector2 mousePosition_;
    static float scroll_;
};

}  // namespace eng
