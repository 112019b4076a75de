#pragma once
// The on-screen keyboard's 38 keys: one rectangle each, given by its inclusive corner pixels and
// shared by the letter and the number layout, with the key code each layout sends. The keyboard
// pictures of the skin are drawn on these rectangles, and the keyboard finds its keys by them.
#include <SDL_keycode.h>

#include <array>

struct CKeyboardKey {
  int left, top, right, bottom;
  int letters;  // the key code of the letter layout
  int numbers;  // the key code of the number layout
};

// The codes of the two layout keys, at the ends of the bottom row.
inline constexpr int c_key_left_num_abc = 9999;
inline constexpr int c_key_right_num_abc = 8888;

inline constexpr std::array<CKeyboardKey, 38> c_keyboard_keys = {{
    {7, 10, 50, 52, 'q', '1'},
    {54, 10, 97, 52, 'w', '2'},
    {102, 10, 145, 52, 'e', '3'},
    {150, 10, 193, 52, 'r', '4'},
    {197, 10, 240, 52, 't', '5'},
    {246, 10, 289, 52, 'y', '6'},
    {294, 10, 337, 52, 'u', '7'},
    {341, 10, 384, 52, 'i', '8'},
    {389, 10, 432, 52, 'o', '9'},
    {437, 10, 480, 52, 'p', '0'},
    {485, 10, 527, 52, SDLK_BACKSPACE, SDLK_BACKSPACE},
    {31, 57, 74, 99, 'a', '@'},
    {78, 57, 121, 99, 's', '#'},
    {126, 57, 169, 99, 'd', '$'},
    {174, 57, 217, 99, 'f', '_'},
    {221, 57, 264, 99, 'g', '&'},
    {270, 57, 313, 99, 'h', '-'},
    {318, 57, 361, 99, 'j', '+'},
    {365, 57, 408, 99, 'k', '('},
    {413, 57, 456, 99, 'l', ')'},
    {460, 57, 532, 99, SDLK_RETURN, SDLK_RETURN},
    {7, 104, 49, 146, SDLK_LSHIFT, '='},
    {54, 104, 97, 146, 'z', '\\'},
    {102, 104, 145, 146, 'x', '%'},
    {150, 104, 193, 146, 'c', '*'},
    {197, 104, 240, 146, 'v', '"'},
    {245, 104, 288, 146, 'b', '\''},
    {294, 104, 337, 146, 'n', ':'},
    {341, 104, 384, 146, 'm', ';'},
    {389, 104, 432, 146, '!', '<'},
    {437, 104, 480, 146, '?', '>'},
    {485, 104, 528, 146, SDLK_RSHIFT, '~'},
    {6, 151, 49, 193, c_key_left_num_abc, c_key_left_num_abc},
    {54, 151, 97, 193, '/', '/'},
    {101, 150, 383, 192, ' ', ' '},
    {389, 151, 432, 193, ',', ','},
    {437, 151, 480, 193, '.', '.'},
    {485, 151, 528, 193, c_key_right_num_abc, c_key_right_num_abc},
}};
