#pragma once
#include <string>

#include "engine/core/Component.h"

namespace eng {

// The list view's note on one row view: which template it was made from, whether its
// owner did its one-time set-up, and the slot it shows (-1 while kept for reuse).
class RecyclingListItem : public Component {
public:
    std::string templateName;
    bool isInitHandlerCalled = false;
    int itemIndex = -1;
};

}  // namespace eng
