// The "usa" keymap: raw codes of the US keyboard to ISO-8859-1, an Alt layer for the Latin-1 signs and
// five dead accents (Alt+F acute, Alt+G grave, Alt+H circumflex, Alt+J tilde, Alt+K diaeresis).
#include "plat/keymap.h"

#include "boot/bootparts.h"
#include "libraries/builtin.h"

#include <cstring>
#include <string_view>

// Translates raw key events into ISO-8859-1 bytes and text back into keystrokes, both from the
// same constant tables. MapRawKey tries the escape sequences first, then dead keys, then
// composition with the previous key, and last the plain character from KeyChar. MapANSI goes the
// other way by running KeyChar over the table until a key yields the wanted byte, so both
// directions agree on what a key types. The keymap argument of both is ignored; the default
// pointer is only stored and handed back. No dead-key state is kept here: it arrives in the event.
// rt_KeyKind classifies keys without the tables.
struct KeyMap {
    const char *name;
};

namespace {

constexpr UWORD kShift = IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT;
constexpr UWORD kAlt = IEQUALIFIER_LALT | IEQUALIFIER_RALT;

// One printable key: plain, shifted, Alt, Alt+Shift (0 = nothing).
struct Key {
    UBYTE code;
    // KeyChar indexes this as 2 for Alt plus 1 for Shift, so the order of the four entries is
    // fixed.
    UBYTE c[4];
};

constexpr Key kKeys[] = {
    {0x00, {'`', '~', 0, 0}},          {0x01, {'1', '!', 0xA1, 0xB9}},   {0x02, {'2', '@', 0xB2, 0}},
    {0x03, {'3', '#', 0xB3, 0xA3}},    {0x04, {'4', '$', 0xA2, 0xA4}},   {0x05, {'5', '%', 0xBC, 0}},
    {0x06, {'6', '^', 0xBD, 0}},       {0x07, {'7', '&', 0xBE, 0}},      {0x08, {'8', '*', 0xB7, 0xB0}},
    {0x09, {'9', '(', 0xAB, 0}},       {0x0A, {'0', ')', 0xBB, 0}},      {0x0B, {'-', '_', 0xAD, 0}},
    {0x0C, {'=', '+', 0xB1, 0}},       {0x0D, {'\\', '|', 0xA6, 0}},
    {0x10, {'q', 'Q', 0, 0}},          {0x11, {'w', 'W', 0, 0}},         {0x12, {'e', 'E', 0xE6, 0xC6}},
    {0x13, {'r', 'R', 0xAE, 0xA9}},    {0x14, {'t', 'T', 0xFE, 0xDE}},   {0x15, {'y', 'Y', 0xA5, 0}},
    {0x16, {'u', 'U', 0xB5, 0}},       {0x17, {'i', 'I', 0, 0}},         {0x18, {'o', 'O', 0xF8, 0xD8}},
    {0x19, {'p', 'P', 0xB6, 0}},       {0x1A, {'[', '{', 0, 0}},         {0x1B, {']', '}', 0, 0}},
    {0x20, {'a', 'A', 0xE5, 0xC5}},    {0x21, {'s', 'S', 0xDF, 0xA7}},   {0x22, {'d', 'D', 0xF0, 0xD0}},
    {0x23, {'f', 'F', 0, 0}},          {0x24, {'g', 'G', 0, 0}},         {0x25, {'h', 'H', 0, 0}},
    {0x26, {'j', 'J', 0, 0}},          {0x27, {'k', 'K', 0, 0}},         {0x28, {'l', 'L', 0, 0}},
    {0x29, {';', ':', 0, 0}},          {0x2A, {'\'', '"', 0, 0}},
    {0x31, {'z', 'Z', 0, 0}},          {0x32, {'x', 'X', 0xD7, 0xF7}},   {0x33, {'c', 'C', 0xE7, 0xC7}},
    {0x34, {'v', 'V', 0, 0}},          {0x35, {'b', 'B', 0xAA, 0xBA}},   {0x36, {'n', 'N', 0xAC, 0}},
    {0x37, {'m', 'M', 0xAF, 0xB8}},    {0x38, {',', '<', 0, 0}},         {0x39, {'.', '>', 0, 0}},
    {0x3A, {'/', '?', 0xBF, 0}},       {0x40, {' ', ' ', 0xA0, 0xA0}},
    // numeric pad: the same character with any qualifier
    {0x0F, {'0', '0', '0', '0'}},      {0x1D, {'1', '1', '1', '1'}},     {0x1E, {'2', '2', '2', '2'}},
    {0x1F, {'3', '3', '3', '3'}},      {0x2D, {'4', '4', '4', '4'}},     {0x2E, {'5', '5', '5', '5'}},
    {0x2F, {'6', '6', '6', '6'}},      {0x3D, {'7', '7', '7', '7'}},     {0x3E, {'8', '8', '8', '8'}},
    {0x3F, {'9', '9', '9', '9'}},      {0x3C, {'.', '.', '.', '.'}},     {0x4A, {'-', '-', '-', '-'}},
    {0x5A, {'(', '(', '(', '('}},      {0x5B, {')', ')', ')', ')'}},     {0x5C, {'/', '/', '/', '/'}},
    {0x5D, {'*', '*', '*', '*'}},      {0x5E, {'+', '+', '+', '+'}},
    // control keys
    {0x41, {0x08, 0x08, 0x08, 0x08}},  {0x42, {0x09, 0x09, 0x09, 0x09}}, {0x43, {0x0D, 0x0D, 0x0D, 0x0D}},
    {0x44, {0x0D, 0x0D, 0x0D, 0x0D}},  {0x45, {0x1B, 0x1B, 0x1B, 0x1B}}, {0x46, {0x7F, 0x7F, 0x7F, 0x7F}},
};

// Enter (0x43) counts as pad too. MapRawKey never composes an accent with these keys, and MapANSI
// never returns them: without that, '*' would match pad key 0x5D in the unqualified pass before
// Shift+8 was tried.
constexpr bool IsPad(UBYTE code) {
    return code == 0x0F || code == 0x1D || code == 0x1E || code == 0x1F || code == 0x2D || code == 0x2E ||
           code == 0x2F || code == 0x3D || code == 0x3E || code == 0x3F || code == 0x3C || code == 0x4A ||
           code == 0x43 || (code >= 0x5A && code <= 0x5E);
}

// Dead accents: the key (with Alt), the accent alone, and the pairs base → composed.
struct Dead {
    UBYTE code;
    UBYTE alone;
    // Parallel to composed: the character at index i here becomes the one at index i there, so
    // both strings must keep the same length and order.
    const char *base;       // ISO-8859-1 bytes
    const char *composed;
};

constexpr Dead kDead[] = {
    {0x23, 0xB4, "aeiouyAEIOUY", "\xE1\xE9\xED\xF3\xFA\xFD\xC1\xC9\xCD\xD3\xDA\xDD"},
    {0x24, '`', "aeiouAEIOU", "\xE0\xE8\xEC\xF2\xF9\xC0\xC8\xCC\xD2\xD9"},
    {0x25, '^', "aeiouAEIOU", "\xE2\xEA\xEE\xF4\xFB\xC2\xCA\xCE\xD4\xDB"},
    {0x26, '~', "anoANO", "\xE3\xF1\xF5\xC3\xD1\xD5"},
    {0x27, 0xA8, "aeiouyAEIOU", "\xE4\xEB\xEF\xF6\xFC\xFF\xC4\xCB\xCF\xD6\xDC"},
};

// Strings of the cursor, function and help keys (CSI = 0x9B), plain and shifted.
struct Seq {
    UBYTE code;
    const char *plain;
    const char *shifted;
};

// The literals are split after \x9B because a hex escape takes every hex digit that follows;
// "\x9BA" would be read as one oversized escape.
constexpr Seq kSeqs[] = {
    {0x4C, "\x9B" "A", "\x9B" "T"},  {0x4D, "\x9B" "B", "\x9B" "S"},  {0x4E, "\x9B" "C", "\x9B" " @"},
    {0x4F, "\x9B" "D", "\x9B" " A"}, {0x50, "\x9B" "0~", "\x9B" "10~"}, {0x51, "\x9B" "1~", "\x9B" "11~"},
    {0x52, "\x9B" "2~", "\x9B" "12~"}, {0x53, "\x9B" "3~", "\x9B" "13~"}, {0x54, "\x9B" "4~", "\x9B" "14~"},
    {0x55, "\x9B" "5~", "\x9B" "15~"}, {0x56, "\x9B" "6~", "\x9B" "16~"}, {0x57, "\x9B" "7~", "\x9B" "17~"},
    {0x58, "\x9B" "8~", "\x9B" "18~"}, {0x59, "\x9B" "9~", "\x9B" "19~"}, {0x5F, "\x9B" "?~", "\x9B" "?~"},
};

const Key *FindKey(UBYTE code) {
    for (const Key &k : kKeys)
        if (k.code == code) return &k;
    return nullptr;
}

const Dead *FindDead(UBYTE code, UWORD qual) {
    // Without Alt these are ordinary letters. The same test serves the key being pressed and the
    // previous one, each with its own qualifiers.
    if (!(qual & kAlt)) return nullptr;
    for (const Dead &d : kDead)
        if (d.code == code) return &d;
    return nullptr;
}

bool IsLetter(UBYTE c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The character of one key with its qualifiers, without dead-key composition; 0 = none.
UBYTE KeyChar(UBYTE code, UWORD qual) {
    const Key *k = FindKey(code);
    if (!k) return 0;
    bool shift = (qual & kShift) != 0;
    const bool alt = (qual & kAlt) != 0;
    // Caps Lock inverts Shift for letter keys only: with it, 'a' gives 'A' and Shift+'a' gives
    // 'a', while '1' stays '1'.
    if ((qual & IEQUALIFIER_CAPSLOCK) && IsLetter(k->c[0])) shift = !shift;
    UBYTE c = k->c[(alt ? 2 : 0) + (shift ? 1 : 0)];
    if (alt && c == 0) return 0;
    // Keeping the low five bits turns 'a' (0x61) and 'A' (0x41) alike into 1. Non-letters ignore
    // Control, and with Alt held the Alt character wins.
    if ((qual & IEQUALIFIER_CONTROL) && !alt && IsLetter(c)) c &= 0x1F;
    return c;
}

KeyMap gUsa{"usa"};
KeyMap *gDefault = &gUsa;

LONG Put(STRPTR buffer, LONG length, const char *s, size_t n) {
    // All or nothing: a sequence that doesn't fit writes no byte and gives -1. No terminating NUL
    // is added, so callers must use the returned count.
    if (n > 0 && (!buffer || length < static_cast<LONG>(n))) return -1;
    if (n) std::memcpy(buffer, s, n);
    return static_cast<LONG>(n);
}

} // namespace

extern "C" {

LONG MapRawKey(const struct InputEvent *ev, STRPTR buffer, LONG length, const struct KeyMap *) {
    if (!ev || ev->ie_Class != IECLASS_RAWKEY) return 0;
    if (ev->ie_Code & IECODE_UP_PREFIX) return 0;
    const UBYTE code = static_cast<UBYTE>(ev->ie_Code & 0x7F);
    const UWORD qual = ev->ie_Qualifier;
    if (code >= RAWKEY_LSHIFT && code <= RAWKEY_RAMIGA) return 0;

    // These keys are settled before any dead-key handling, so a pending accent never alters them.
    // Only Shift selects the variant; Alt and Control make no difference.
    for (const Seq &s : kSeqs)
        if (s.code == code) {
            const char *str = (qual & kShift) ? s.shifted : s.plain;
            return Put(buffer, length, str, std::strlen(str));
        }

    if (FindDead(code, qual)) return 0;   // waits for the next key

    if (!IsPad(code)) {
        // The accent is recovered from the previous key stored in the event, so composition works
        // only if the caller fills in those fields.
        const Dead *prev = FindDead(ev->ie_Prev1DownCode & 0x7F, ev->ie_Prev1DownQual);
        if (prev && !(qual & kAlt)) {
            const UBYTE base = KeyChar(code, qual);
            // Space releases the accent by itself: Alt+K, then Space gives 0xA8.
            if (base == ' ') {
                const char c = static_cast<char>(prev->alone);
                return Put(buffer, length, &c, 1);
            }
            // The test for base matters because strchr would match the terminator for 0. Alt+F
            // then Shift+E finds 'E' at index 7 and gives 0xC9. A character with no composed form,
            // such as 'w', falls through and is typed alone, dropping the accent.
            if (const char *p = base ? std::strchr(prev->base, base) : nullptr)
                return Put(buffer, length, &prev->composed[p - prev->base], 1);
        }
    }

    const UBYTE c = KeyChar(code, qual);
    if (!c) return 0;
    const char ch = static_cast<char>(c);
    return Put(buffer, length, &ch, 1);
}

LONG MapANSI(CONST_STRPTR string, LONG count, STRPTR buffer, LONG length, const struct KeyMap *) {
    // Results: the number of code/qualifier pairs, -1 if the buffer is too short, -2 for bad
    // arguments or a character no key types. Pairs written before a failure stay in the buffer.
    if (!string || count < 0) return -2;
    LONG pairs = 0;
    auto emit = [&](UBYTE code, UWORD qual) {
        // length counts bytes, two per pair. One character needs at most two pairs, so four bytes
        // per input character always suffice.
        if (!buffer || (pairs + 1) * 2 > length) return false;
        buffer[pairs * 2] = static_cast<char>(code);
        buffer[pairs * 2 + 1] = static_cast<char>(qual & 0xFF);
        ++pairs;
        return true;
    };
    for (LONG i = 0; i < count; ++i) {
        const UBYTE want = static_cast<UBYTE>(string[i]);
        UBYTE code = 0;
        UWORD qual = 0;
        bool found = false;
        // Both become Return, which maps back to '\r', so '\n' doesn't survive a round trip.
        if (want == '\n' || want == '\r') {
            code = 0x44;
            found = true;
        }
        // direct keys first (plain, then Shift, Alt, Alt+Shift), main keyboard before the pad
        static constexpr UWORD kQuals[] = {0, IEQUALIFIER_LSHIFT, IEQUALIFIER_LALT,
                                          IEQUALIFIER_LALT | IEQUALIFIER_LSHIFT};
        // Qualifiers form the outer loop so that a character available on several keys gets the
        // earliest combination in kQuals.
        for (UWORD q : kQuals) {
            if (found) break;
            for (const Key &k : kKeys)
                if (!IsPad(k.code) && KeyChar(k.code, q) == want) {
                    code = k.code;
                    qual = q;
                    found = true;
                    break;
                }
        }
        // Reached only when no key gives the code directly: 8 and 9 are already taken by Backspace
        // and Tab, while 1 becomes Control+'a' (1 + 0x60 = 0x61).
        if (!found && want >= 1 && want <= 26) {   // Control + letter
            for (const Key &k : kKeys)
                if (k.c[0] == want + 0x60) {
                    code = k.code;
                    qual = IEQUALIFIER_CONTROL;
                    found = true;
                }
        }
        if (found) {
            if (!emit(code, qual)) return -1;
            continue;
        }
        // dead key, then the base key (or space for the accent alone)
        for (const Dead &d : kDead) {
            UBYTE base = 0;
            // For 0xE9, the match at index 1 of the acute row gives base 'e', hence the pairs 0x23
            // with Alt and 0x12 plain. '`', '^' and '~' never get here, as they have direct keys.
            if (want == d.alone) base = ' ';
            else if (const char *p = std::strchr(d.composed, static_cast<char>(want)); p && want)
                base = static_cast<UBYTE>(d.base[p - d.composed]);
            if (!base) continue;
            for (UWORD q : {UWORD(0), UWORD(IEQUALIFIER_LSHIFT)})
                for (const Key &k : kKeys)
                    if (!IsPad(k.code) && KeyChar(k.code, q) == base) {
                        // If only the first pair fits, the dead key is already in the buffer when
                        // -1 is returned.
                        if (!emit(d.code, IEQUALIFIER_LALT) || !emit(k.code, q)) return -1;
                        found = true;
                        goto next;
                    }
        }
    next:
        // One untypable character ends the whole conversion.
        if (!found) return -2;
    }
    return pairs;
}

struct KeyMap *AskKeyMapDefault(void) { return gDefault; }

// Null restores the built-in map, so the default is never null. Only the pointer is kept; the
// keymap must outlive its use as default.
void SetKeyMapDefault(struct KeyMap *keymap) { gDefault = keymap ? keymap : &gUsa; }

struct KeyMap *rt_FindKeyMap(CONST_STRPTR name) {
    // The match is exact and case-sensitive. The result points to static storage and must not be
    // freed.
    if (name && std::string_view(name) == "usa") return &gUsa;
    return nullptr;
}

LONG rt_KeyKind(UWORD code, UWORD qualifier) {
    // Dropping the release bit gives a key's release the same kind as its press.
    const UWORD raw = code & UWORD(~IECODE_UP_PREFIX);
    // The order of these tests is the rule: an Amiga key overrides everything, so Amiga+Home is a
    // command.
    if (raw == RAWKEY_LAMIGA || raw == RAWKEY_RAMIGA || (qualifier & (IEQUALIFIER_LCOMMAND | IEQUALIFIER_RCOMMAND)))
        return KEYKIND_COMMAND;
    // Tested before Control, so Control+Home still counts as a view key.
    if (raw == RAWKEY_PAGEUP || raw == RAWKEY_PAGEDOWN || raw == RAWKEY_HOME || raw == RAWKEY_END ||
        raw == NM_WHEEL_UP || raw == NM_WHEEL_DOWN)
        return KEYKIND_VIEW;
    // Must precede the qualifier range below, which would otherwise claim the Control key itself.
    if (raw == RAWKEY_CONTROL || (qualifier & IEQUALIFIER_CONTROL)) return KEYKIND_CONTROL;
    if (raw >= RAWKEY_LSHIFT && raw <= RAWKEY_RALT) return KEYKIND_QUALIFIER;
    if ((raw >= 0x50 && raw <= 0x59) || raw == 0x5F) return KEYKIND_FUNCTION;
    // Everything left over is text, including the cursor keys 0x4C to 0x4F and codes that have no
    // character.
    return KEYKIND_TEXT;
}

} // extern "C"

namespace {
// KeymapBase is hidden: OpenLibrary("keymap.library") answers this record to whoever opens it.
char gName[] = KEYMAPNAME;
char gId[] = "keymap.library 45.0\r\n";
struct Library gBase;

bool KeymapInit(int, char **) {
    gDefault = &gUsa;
    gBase = {};
    gBase.lib_Node.ln_Type = NT_LIBRARY;
    gBase.lib_Node.ln_Name = gName;
    gBase.lib_Version = 45;
    gBase.lib_IdString = gId;
    // Registered last, once the record is filled in. The record and its strings are static, so the
    // pointers handed over stay valid.
    rt_RegisterBuiltinLibrary(&gBase);
    return true;
}
void KeymapShutdown() {
    // Drops a default set by a program, so no pointer to its keymap remains here.
    gDefault = &gUsa;
    gBase = {};
}
} // namespace

RT_BOOT_PART(keymap, ::rt::BOOT_KEYMAP, KeymapInit, KeymapShutdown);
