#pragma once
#include <array>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/input/Controls.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// The controls screen, opened from the options: each action with its key and its pad button.
// Pressing a key cell waits for the next key, a button cell for the next pad button; that key
// or button becomes the action's unless another action has it (refused, and the message line
// says whose it is). Input of the other kind, or the action's own key again, ends the wait
// with nothing changed, so a keyboard or a pad alone can always get out of it. Every change
// is saved at once; closing goes back to the options.
class ControlsScreen : public eng::Component {
public:
    static inline eng::Weak<ControlsScreen> instance;
    static constexpr int COUNT = eng::Controls::COUNT;

    eng::Image* blackImage = nullptr;
    eng::GameObject* frame = nullptr;
    std::array<eng::Text*, COUNT> keyValues{};
    std::array<eng::Text*, COUNT> buttonValues{};
    eng::Text* message = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetActive(bool isActive);
    bool IsOpen() const;
    void ChooseKey(eng::Action action);
    void ChooseButton(eng::Action action);
    void ResetButton();
    void CloseButton();
    // The action whose key or button is awaited.
    std::optional<eng::Action> Waiting() const { return waiting_; }
    const std::string& Message() const { return message_; }

    // What the rows call the actions and the cells the keys and buttons.
    static std::string ActionCaption(eng::Action action);
    static std::string KeyCaption(eng::KeyCode key);
    static std::string ButtonCaption(eng::PadButton button);

private:
    void Show();
    void Say(const std::string& text);
    void Wait(eng::Action action, bool forButton);
    void StopWaiting(const std::string& text);
    void TakeKey(eng::KeyCode key);
    void TakeButton(eng::PadButton button);
    std::optional<eng::Action> waiting_;
    bool waitingForButton_ = false;
    long waitFrom_ = 0;
    int idPopupBefore_ = 0;
    std::string message_;
};
