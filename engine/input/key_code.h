/*
 * Gives keyboard keys and mouse buttons one shared integer numbering, so that a single value can
 * stand for either, and pairs each value with its text name. MouseButtonKey gets a mouse key by
 * arithmetic on that numbering, so it depends on how the mouse entries are laid out. The name
 * table specializes EnumNames for this enum and is kept in step with it by hand.
 */
#pragma once
// `KeyCode`: the keys and mouse buttons the input layer knows. Escape is also the phone's back key.
// Letters and digits carry their upper-case ASCII codes; the mouse buttons are keys too.

#include "engine/core/enum_names.h"

namespace engine {

enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,  // the back key
    Space = 32,
    Alpha0 = 48,
    Alpha1 = 49,
    Alpha2 = 50,
    Alpha3 = 51,
    Alpha4 = 52,
    Alpha5 = 53,
    Alpha6 = 54,
    Alpha7 = 55,
    Alpha8 = 56,
    Alpha9 = 57,
    A = 65,
    B = 66,
    C = 67,
    D = 68,
    E = 69,
    F = 70,
    G = 71,
    H = 72,
    I = 73,
    J = 74,
    K = 75,
    L = 76,
    M = 77,
    N = 78,
    O = 79,
    P = 80,
    Q = 81,
    R = 82,
    S = 83,
    T = 84,
    U = 85,
    V = 86,
    W = 87,
    X = 88,
    Y = 89,
    Z = 90,
    Delete = 127,
    // Keys without an ASCII code start at 256, above the one-byte range, so they cannot collide
    // with a character code.
    UpArrow = 256,
    DownArrow = 257,
    LeftArrow = 258,
    RightArrow = 259,
    LeftShift = 260,
    RightShift = 261,
    LeftControl = 262,
    RightControl = 263,
    LeftAlt = 264,
    RightAlt = 265,
    // The mouse values must stay consecutive and in this order, because MouseButtonKey adds the
    // button index to Mouse0.
    Mouse0 = 300,  // left button
    Mouse1 = 301,  // right button
    Mouse2 = 302,  // middle button
};

// Goes with the MouseN entries above: a further button needs an enumerator, a row in the name
// table and a higher count here.
inline constexpr int kMouseButtonCount = 3;

// The key of mouse button 0..2.
constexpr KeyCode MouseButtonKey(int button) {
    // Button 2 gives 300 + 2 = 302, which is Mouse2. The caller keeps the index in range, as the
    // cast accepts any sum.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

}  // namespace engine

template <>
struct engine::EnumNames<engine::KeyCode> {
    using K = engine::KeyCode;
    // K is the alias of the enum here, so K::K is the letter key.
    static constexpr engine::EnumName<K> entries[] = {
        {K::None, "None"},
        {K::Backspace, "Backspace"},
        {K::Tab, "Tab"},
        {K::Return, "Return"},
        {K::Escape, "Escape"},
        {K::Space, "Space"},
        {K::Alpha0, "Alpha0"},
        {K::Alpha1, "Alpha1"},
        {K::Alpha2, "Alpha2"},
        {K::Alpha3, "Alpha3"},
        {K::Alpha4, "Alpha4"},
        {K::Alpha5, "Alpha5"},
        {K::Alpha6, "Alpha6"},
        {K::Alpha7, "Alpha7"},
        {K::Alpha8, "Alpha8"},
        {K::Alpha9, "Alpha9"},
        {K::A, "A"},
        {K::B, "B"},
        {K::C, "C"},
        {K::D, "D"},
        {K::E, "E"},
        {K::F, "F"},
        {K::G, "G"},
        {K::H, "H"},
        {K::I, "I"},
        {K::J, "J"},
        {K::K, "K"},
        {K::L, "L"},
        {K::M, "M"},
        {K::N, "N"},
        {K::O, "O"},
        {K::P, "P"},
        {K::Q, "Q"},
        {K::R, "R"},
        {K::S, "S"},
        {K::T, "T"},
        {K::U, "U"},
        {K::V, "V"},
        {K::W, "W"},
        {K::X, "X"},
        {K::Y, "Y"},
        {K::Z, "Z"},
        {K::Delete, "Delete"},
        {K::UpArrow, "UpArrow"},
        {K::DownArrow, "DownArrow"},
        {K::LeftArrow, "LeftArrow"},
        {K::RightArrow, "RightArrow"},
        {K::LeftShift, "LeftShift"},
        {K::RightShift, "RightShift"},
        {K::LeftControl, "LeftControl"},
        {K::RightControl, "RightControl"},
        {K::LeftAlt, "LeftAlt"},
        {K::RightAlt, "RightAlt"},
        {K::Mouse0, "Mouse0"},
        {K::Mouse1, "Mouse1"},
        {K::Mouse2, "Mouse2"},
    };
};
