/* keymap: raw key codes and qualifiers to ISO-8859-1 text, and back.
 * The input event record and its constants are shared with intuition and the test kit. */
#ifndef PLAT_KEYMAP_H
#define PLAT_KEYMAP_H

#include "plat/exec.h"
#include "plat/timer.h"

/* ---- input events ----------------------------------------------------------------------------- */

struct InputEvent {
    struct InputEvent *ie_NextEvent;
    UBYTE ie_Class;
    UBYTE ie_SubClass;
    UWORD ie_Code;          /* raw key code; IECODE_UP_PREFIX on release */
    UWORD ie_Qualifier;
    union {
        struct {
            WORD ie_x;
            WORD ie_y;
        } ie_xy;
        APTR ie_addr;
        /* The keys pressed before this one (most recent first): what dead keys compose with. */
        struct {
            UBYTE ie_prev1DownCode;
            UBYTE ie_prev1DownQual;
            UBYTE ie_prev2DownCode;
            UBYTE ie_prev2DownQual;
        } ie_dead;
    } ie_position;
    struct TimeVal ie_TimeStamp;
};

#define ie_X             ie_position.ie_xy.ie_x
#define ie_Y             ie_position.ie_xy.ie_y
#define ie_EventAddress  ie_position.ie_addr
#define ie_Prev1DownCode ie_position.ie_dead.ie_prev1DownCode
#define ie_Prev1DownQual ie_position.ie_dead.ie_prev1DownQual
#define ie_Prev2DownCode ie_position.ie_dead.ie_prev2DownCode
#define ie_Prev2DownQual ie_position.ie_dead.ie_prev2DownQual

/* classes */
#define IECLASS_NULL         0x00
#define IECLASS_RAWKEY       0x01
#define IECLASS_RAWMOUSE     0x02
#define IECLASS_EVENT        0x03
#define IECLASS_POINTERPOS   0x04
#define IECLASS_TIMER        0x06
#define IECLASS_ACTIVEWINDOW 0x0B
#define IECLASS_INACTIVEWINDOW 0x0C

/* codes */
#define IECODE_UP_PREFIX   0x80
#define IECODE_KEY_CODE_FIRST 0x00
#define IECODE_KEY_CODE_LAST  0x77
#define IECODE_LBUTTON     0x68
#define IECODE_RBUTTON     0x69
#define IECODE_MBUTTON     0x6A
#define IECODE_NOBUTTON    0xFF

/* qualifiers */
#define IEQUALIFIER_LSHIFT       0x0001
#define IEQUALIFIER_RSHIFT       0x0002
#define IEQUALIFIER_CAPSLOCK     0x0004
#define IEQUALIFIER_CONTROL      0x0008
#define IEQUALIFIER_LALT         0x0010
#define IEQUALIFIER_RALT         0x0020
#define IEQUALIFIER_LCOMMAND     0x0040
#define IEQUALIFIER_RCOMMAND     0x0080
#define IEQUALIFIER_NUMERICPAD   0x0100
#define IEQUALIFIER_REPEAT       0x0200
#define IEQUALIFIER_INTERRUPT    0x0400
#define IEQUALIFIER_MULTIBROADCAST 0x0800
#define IEQUALIFIER_MIDBUTTON    0x1000
#define IEQUALIFIER_RBUTTON      0x2000
#define IEQUALIFIER_LEFTBUTTON   0x4000
#define IEQUALIFIER_RELATIVEMOUSE 0x8000

/* raw codes of the qualifier keys themselves */
/* the PC keys beside the cursor keys, and the mouse wheel posted as keys (a press and a release a notch) */
#define RAWKEY_PAGEUP   0x48
#define RAWKEY_PAGEDOWN 0x49
#define RAWKEY_HOME     0x70
#define RAWKEY_END      0x71
#define NM_WHEEL_UP     0x7A
#define NM_WHEEL_DOWN   0x7B
#define RAWKEY_LSHIFT   0x60
#define RAWKEY_RSHIFT   0x61
#define RAWKEY_CAPSLOCK 0x62
#define RAWKEY_CONTROL  0x63
#define RAWKEY_LALT     0x64
#define RAWKEY_RALT     0x65
#define RAWKEY_LAMIGA   0x66
#define RAWKEY_RAMIGA   0x67

/* ---- keymaps ---------------------------------------------------------------------------------- */

/* A keymap is opaque; NULL always means the default one. */
struct KeyMap;

#define KEYMAPNAME "keymap.library"

PLAT_EXTERN_C_BEGIN

/* Characters of one key event into buffer: count of bytes, 0 for releases, qualifier keys and dead keys,
 * -1 when the buffer is too small. Dead keys compose with ie_Prev1DownCode/Qual of the following event. */
LONG MapRawKey(const struct InputEvent *event, STRPTR buffer, LONG length, const struct KeyMap *keymap);

/* The keystrokes that type count characters of string: for each keystroke a byte pair (raw code,
 * qualifier low byte) in buffer; an accented character takes two (the dead key, then the base key).
 * Answers the number of pairs, -1 when buffer (length bytes) is too small, -2 for a character the keymap
 * cannot type. */
LONG MapANSI(CONST_STRPTR string, LONG count, STRPTR buffer, LONG length, const struct KeyMap *keymap);

struct KeyMap *AskKeyMapDefault(void);
void SetKeyMapDefault(struct KeyMap *keymap);

/* A keymap by name ("usa"); NULL when unknown. */
struct KeyMap *rt_FindKeyMap(CONST_STRPTR name);

/* What a key (press or release) is to a window, the one place that decides it: KEYKIND_TEXT for keys that type
 * or edit text (also Space, Backspace, Tab, Enter, Return, Esc, Del and the cursor keys); KEYKIND_COMMAND for the
 * Amiga keys and any key held with one (a menu shortcut or nothing, never text); KEYKIND_CONTROL for the Control
 * key and any key held with it; KEYKIND_FUNCTION for F1-F10 and Help; KEYKIND_QUALIFIER for the Shift, Caps Lock
 * and Alt keys themselves; KEYKIND_VIEW for Page Up, Page Down, Home, End and the wheel (with or without
 * Control: they move the view or the caret, never text). */
#define KEYKIND_TEXT      0
#define KEYKIND_COMMAND   1
#define KEYKIND_CONTROL   2
#define KEYKIND_FUNCTION  3
#define KEYKIND_QUALIFIER 4
#define KEYKIND_VIEW      5
LONG rt_KeyKind(UWORD code, UWORD qualifier);

PLAT_EXTERN_C_END

#endif
