#pragma once
// `Touch`: one finger on the screen in this frame. Positions are screen pixels, origin at the
// bottom left.

#include "engine/math/vector.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f, 0.0f};
    Vector2 deltaPosition{0.0f, 0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// What the UI receives from the input layer: one pointer per finger, and one for the mouse.
inline constexpr int kMousePointerId = -1;

enum class PointerAction { Down = 0, Move = 1, Up = 2 };

struct PointerInput {
    int pointerId = 0;
    PointerAction action = PointerAction::Down;
    Vector2 position{0.0f, 0.0f};
};

}  // namespace engine
