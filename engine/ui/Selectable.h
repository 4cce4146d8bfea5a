#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Text;

struct PointerEvent {
    int fingerId = 0;
    Vector2 position;  // screen pixels, origin bottom-left
    Vector2 delta;     // movement since the last event of this press
};

// Receives the presses that land on its object's graphics or on its children's. The
// nearest handler up the hierarchy from the hit graphic gets the press.
class PointerHandler : public Component {
public:
    PointerHandler() = default;
    virtual bool Interactable() const { return enabled; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // The press was released over the same handler.
    virtual void OnPointerClick(const PointerEvent&) {}
    // A handler that wants drags takes a press that moves beyond UI::dragThreshold; the
    // pressed handler is then released without a click (scroll lists over buttons).
    virtual bool WantsDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}

protected:
    explicit PointerHandler(UiPart part) : Component(part) {}
};

class Selectable : public PointerHandler {
public:
    Selectable() = default;
    bool interactable = true;
    bool Interactable() const override { return interactable && enabled; }
    bool isPressed() const { return pressed_; }
    bool isPointerInside() const { return inside_; }

protected:
    explicit Selectable(UiPart part) : PointerHandler(part) {}

private:
    friend class UI;
    bool pressed_ = false;
    bool inside_ = false;
};

// Fires onClick when a press that began on it is released over it while interactable.
// onPress fires at the press (for the game's press feedback).
class Button : public Selectable {
public:
    UIEvent<> onClick;
    UIEvent<> onPress;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
};

// A one-line text box: a press focuses it; typed text (Input::TypedText, or the whole text
// of the platform's own box, see TextInput) is taken up to characterLimit code points;
// Backspace deletes; Return confirms (onSubmit) and ends the edit; Escape ends it and puts
// back the text it had when focused; a press elsewhere ends it as it stands. While focused it
// has the keyboard's editing keys and the caret blinks after the text.
class InputField : public Selectable {
public:
    InputField() : Selectable(UiPart::Field) {}
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;  // shown while the text is empty
    int characterLimit = 0;       // 0: no limit
    Color caretColor = Color::White();
    float caretWidth = 3;  // canvas units
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    UIEvent<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    bool CaretVisible() const;

    void Update() override;
    void OnPointerDown(const PointerEvent&) override;
    void OnDestroy() override;

private:
    void Sync();
    // Appends typed text and applies Backspace; true when the text changed.
    bool TakeTyping(std::string& v) const;
    std::string text_;
    std::string textBeforeEdit_;
    bool focused_ = false;
    double focusTime_ = 0;
};

}  // namespace eng
