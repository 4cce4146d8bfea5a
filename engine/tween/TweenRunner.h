#pragma once

namespace eng {

// Called by the world once per frame, after routines and repeating calls.
void StepTweens();
// Drops every animation and delayed call without running anything (world reset).
void ResetTweens();

}  // namespace eng
