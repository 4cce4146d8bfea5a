/*
 * Shows the tutorial's line of text and, checking every frame, hides it once Data::countHelp
 * leaves the range 0 to 3.
 */
#include "screens/TutorialHint.h"

#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/TextMesh.h"

namespace {
constexpr int HELP_BOARDS = 4;
}

void TutorialHint::Awake() {
    eng::ClaimInstance(instance, this);
    Show("");
}

void TutorialHint::Update() {
    if (IsShown() && (Data::countHelp < 0 || Data::countHelp >= HELP_BOARDS)) Show("");
}

void TutorialHint::Show(const std::string& line) {
    if (!text) return;
    text->SetText(line);
    // The object's active state is the record of being shown that IsShown reads.
    text->gameObject()->SetActive(!line.empty());
}

bool TutorialHint::IsShown() const {
    return text && text->gameObject()->activeSelf();
}
