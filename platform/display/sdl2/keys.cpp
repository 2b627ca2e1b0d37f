// SDL key positions to raw key codes: the keys the "usa" keymap knows, by where they lie on the keyboard.
#include "display/sdl2/sdl2.h"

#include "plat/keymap.h"

#include <SDL.h>

namespace rt::sdl {

namespace {

// Translates an SDL key position into the raw key code the program's input uses, and tells whether
// the key counts as part of the numeric pad. A constant table pairs positions with codes, and one
// lookup walks it from the top until a position matches. Since positions are matched rather than
// characters, the host's keyboard layout plays no part here. Nothing is changed after start, so
// calls need no order and share no mutable state.
struct KeyPos {
    SDL_Scancode sc;
    UBYTE raw;
};

// Each position stands here once, but a raw code may repeat: F11 and Help both give 0x5F, and both
// Control keys give RAWKEY_CONTROL. The table therefore can't be turned round to find a position
// from a code. Codes written as numbers stay below 0x80, because a key's release is reported as
// its code with 0x80 added, as 0x20 becomes 0xA0 for A.
constexpr KeyPos kKeys[] = {
    {SDL_SCANCODE_GRAVE, 0x00},        {SDL_SCANCODE_1, 0x01},           {SDL_SCANCODE_2, 0x02},
    {SDL_SCANCODE_3, 0x03},            {SDL_SCANCODE_4, 0x04},           {SDL_SCANCODE_5, 0x05},
    {SDL_SCANCODE_6, 0x06},            {SDL_SCANCODE_7, 0x07},           {SDL_SCANCODE_8, 0x08},
    {SDL_SCANCODE_9, 0x09},            {SDL_SCANCODE_0, 0x0A},           {SDL_SCANCODE_MINUS, 0x0B},
    {SDL_SCANCODE_EQUALS, 0x0C},       {SDL_SCANCODE_BACKSLASH, 0x0D},
    {SDL_SCANCODE_Q, 0x10},            {SDL_SCANCODE_W, 0x11},           {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},            {SDL_SCANCODE_T, 0x14},           {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},            {SDL_SCANCODE_I, 0x17},           {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},            {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_A, 0x20},            {SDL_SCANCODE_S, 0x21},           {SDL_SCANCODE_D, 0x22},
    {SDL_SCANCODE_F, 0x23},            {SDL_SCANCODE_G, 0x24},           {SDL_SCANCODE_H, 0x25},
    {SDL_SCANCODE_J, 0x26},            {SDL_SCANCODE_K, 0x27},           {SDL_SCANCODE_L, 0x28},
    {SDL_SCANCODE_SEMICOLON, 0x29},    {SDL_SCANCODE_APOSTROPHE, 0x2A},
    {SDL_SCANCODE_Z, 0x31},            {SDL_SCANCODE_X, 0x32},           {SDL_SCANCODE_C, 0x33},
    {SDL_SCANCODE_V, 0x34},            {SDL_SCANCODE_B, 0x35},           {SDL_SCANCODE_N, 0x36},
    {SDL_SCANCODE_M, 0x37},            {SDL_SCANCODE_COMMA, 0x38},       {SDL_SCANCODE_PERIOD, 0x39},
    {SDL_SCANCODE_SLASH, 0x3A},
    {SDL_SCANCODE_SPACE, 0x40},        {SDL_SCANCODE_BACKSPACE, 0x41},   {SDL_SCANCODE_TAB, 0x42},
    {SDL_SCANCODE_KP_ENTER, 0x43},     {SDL_SCANCODE_RETURN, 0x44},      {SDL_SCANCODE_ESCAPE, 0x45},
    {SDL_SCANCODE_DELETE, 0x46},
    {SDL_SCANCODE_UP, 0x4C},           {SDL_SCANCODE_DOWN, 0x4D},        {SDL_SCANCODE_RIGHT, 0x4E},
    {SDL_SCANCODE_LEFT, 0x4F},
    {SDL_SCANCODE_PAGEUP, RAWKEY_PAGEUP}, {SDL_SCANCODE_PAGEDOWN, RAWKEY_PAGEDOWN},
    {SDL_SCANCODE_HOME, RAWKEY_HOME},  {SDL_SCANCODE_END, RAWKEY_END},
    {SDL_SCANCODE_F1, 0x50},           {SDL_SCANCODE_F2, 0x51},          {SDL_SCANCODE_F3, 0x52},
    {SDL_SCANCODE_F4, 0x53},           {SDL_SCANCODE_F5, 0x54},          {SDL_SCANCODE_F6, 0x55},
    {SDL_SCANCODE_F7, 0x56},           {SDL_SCANCODE_F8, 0x57},          {SDL_SCANCODE_F9, 0x58},
    {SDL_SCANCODE_F10, 0x59},
    // Help: host keyboards rarely have one, so F11 stands in for it
    {SDL_SCANCODE_F11, 0x5F},          {SDL_SCANCODE_HELP, 0x5F},
    // numeric pad
    {SDL_SCANCODE_KP_0, 0x0F},         {SDL_SCANCODE_KP_1, 0x1D},        {SDL_SCANCODE_KP_2, 0x1E},
    {SDL_SCANCODE_KP_3, 0x1F},         {SDL_SCANCODE_KP_4, 0x2D},        {SDL_SCANCODE_KP_5, 0x2E},
    {SDL_SCANCODE_KP_6, 0x2F},         {SDL_SCANCODE_KP_7, 0x3D},        {SDL_SCANCODE_KP_8, 0x3E},
    {SDL_SCANCODE_KP_9, 0x3F},         {SDL_SCANCODE_KP_PERIOD, 0x3C},   {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_LEFTPAREN, 0x5A}, {SDL_SCANCODE_KP_RIGHTPAREN, 0x5B}, {SDL_SCANCODE_KP_DIVIDE, 0x5C},
    {SDL_SCANCODE_KP_MULTIPLY, 0x5D},  {SDL_SCANCODE_KP_PLUS, 0x5E},
    // qualifier keys; both Control keys are the one Control
    {SDL_SCANCODE_LSHIFT, RAWKEY_LSHIFT}, {SDL_SCANCODE_RSHIFT, RAWKEY_RSHIFT},
    {SDL_SCANCODE_CAPSLOCK, RAWKEY_CAPSLOCK}, {SDL_SCANCODE_LCTRL, RAWKEY_CONTROL},
    {SDL_SCANCODE_RCTRL, RAWKEY_CONTROL}, {SDL_SCANCODE_LALT, RAWKEY_LALT},
    {SDL_SCANCODE_RALT, RAWKEY_RALT},  {SDL_SCANCODE_LGUI, RAWKEY_LAMIGA},
    {SDL_SCANCODE_RGUI, RAWKEY_RAMIGA},
};

} // namespace

// The result is an int so that -1 stays apart from every UBYTE code, 0x00 included, which is the
// grave key. Test for a negative result, not for zero.
int RawKeyForScancode(int scancode, bool *numericPad) {
    for (const KeyPos &k : kKeys)
        if (k.sc == scancode) {
            // Relies on SDL numbering the pad keys from KP_DIVIDE to KP_PERIOD without a gap,
            // Enter among them; the two parentheses lie far outside that run and are tested by
            // name. KP_1 gives 0x1D with true, the 1 of the top row 0x01 with false. A null
            // pointer skips the answer.
            if (numericPad) *numericPad = scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD
                                          ? true
                                          : scancode == SDL_SCANCODE_KP_LEFTPAREN || scancode == SDL_SCANCODE_KP_RIGHTPAREN;
            return k.raw;
        }
    // No entry matched: *numericPad keeps whatever the caller had in it.
    return -1;
}

} // namespace rt::sdl
