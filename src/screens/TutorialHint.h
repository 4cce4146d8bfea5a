#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace eng {
class TextMesh;
}

// The tutorial board's one line (what to do, why lines matter), over the board. Shown by the
// tutorial as each board is read; it goes away by itself once the tutorial is over.
class TutorialHint : public eng::Component {
public:
    static inline eng::Weak<TutorialHint> instance;
    eng::TextMesh* text = nullptr;

    void Awake() override;
    void Update() override;
    // An empty line hides it.
    void Show(const std::string& line);
    bool IsShown() const;
};
