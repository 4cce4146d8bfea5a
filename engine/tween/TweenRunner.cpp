#include "engine/tween/TweenRunner.h"

namespace eng {

// Placeholder until the value-animation library lands.
void StepTweens() {}
void ResetTweens() {}

}  // namespace eng
