#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

// The menu's list of the kept replays (ReplayLibrary): a row each with its type, score and
// date; pressing one watches it, and closing the watch comes back to the menu.
class ReplayList : public eng::Component {
public:
    static inline eng::Weak<ReplayList> instance;
    static inline const std::string EMPTY_TEXT = "No replays yet: finish a game to keep one.";

    eng::GameObject* frame = nullptr;
    eng::Text* emptyText = nullptr;
    std::vector<eng::GameObject*> rows;
    std::vector<eng::Text*> rowTexts;

    void Awake() override;
    void SetActive(bool open);
    bool IsOpen() const;
    void RowButton(int row);
    // The paths listed, row by row (tests).
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    void Fill();
    std::vector<std::string> paths_;
};
