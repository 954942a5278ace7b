#pragma once
// Showing, hiding and fading canvas groups. All fades count real (unscaled) time, so they run while
// the game is paused.
//
// `FadeIn(group, d)` starts t at the group's opacity times d and, while t <= d, writes 0.135 + t / d
// (so the first frame jumps 0.135 above the current opacity), adds the frame's unscaled time and
// waits a frame; past d it turns both flags on and sets opacity 1. `FadeOut(group, d)` turns both
// flags off at once, starts t at (1 - opacity) * d and writes 1 - (0.135 + t / d) the same way,
// ending at 0. A duration of 0 or less reaches the end state in the first step.
//
// `SetInteractive(group, value, duration)` with a duration starts one of them on the kit's
// GameController; an earlier fade of the group keeps running beside it (the last writer of a frame
// wins). With no duration, or with no active controller to run it, it applies the end state at once.

#include "engine/core/lifetime.h"
#include "engine/routine/routine.h"
#include "engine/ui/canvas_group.h"

namespace Extensions {

// Opacity 1; flags unchanged.
void Show(engine::CanvasGroup& group);
// Opacity 0; flags unchanged.
void Hide(engine::CanvasGroup& group);
void SetInteractive(engine::CanvasGroup& group, bool value, float duration);
engine::Routine FadeIn(engine::Ref<engine::CanvasGroup> group, float duration);
engine::Routine FadeOut(engine::Ref<engine::CanvasGroup> group, float duration);

}  // namespace Extensions
