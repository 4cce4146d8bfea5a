/*
 * Holds one process-wide switch, on until SetShown changes it.
 */
#include "effects/Effects.h"

namespace {
bool shown = true;
}  // namespace

bool Effects::Shown() {
    return shown;
}

void Effects::SetShown(bool value) {
    shown = value;
}
