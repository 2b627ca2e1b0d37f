// UTF-8 plain text: a file that is valid UTF-8 and holds at least one multi-byte sequence is read as UTF-8
// (the characters of ISO-8859-1 become their byte, every other one a "?"), and a document that came from such
// a file is written as UTF-8 again. Any other file keeps its bytes as ISO-8859-1.
#include "fileio/plaintext.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/msgreq.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

namespace {

// The length of the valid sequence at p (1 for an ASCII byte), and its code point; 0 for no valid sequence
// (a stray continuation byte, a truncated or overlong sequence, a surrogate, beyond U+10FFFF).
LONG sequence(const UBYTE *p, LONG left, ULONG *code) {
    const UBYTE c = p[0];
    if (c < 0x80) {
        *code = c;
        return 1;
    }
    LONG n;
    ULONG v, min;
    if ((c & 0xE0) == 0xC0) n = 2, v = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) n = 3, v = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) n = 4, v = c & 0x07, min = 0x10000;
    else return 0;
    if (n > left) return 0;
    for (LONG i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        v = (v << 6) | (p[i] & 0x3F);
    }
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *code = v;
    return n;
}

} // namespace

extern "C" BOOL asc_FromUTF8(UBYTE *bytes, LONG *length, LONG *unshown) {
    if (unshown) *unshown = 0;
    if (!bytes || !length || *length <= 0) return FALSE;
    const LONG n = *length;
    bool multi = false;
    ULONG code;
    for (LONG i = 0; i < n;) {
        const LONG k = sequence(bytes + i, n - i, &code);
        if (k == 0) return FALSE;
        if (k > 1) multi = true;
        i += k;
    }
    if (!multi) return FALSE;
    LONG out = 0, lost = 0;
    for (LONG i = 0; i < n;) {
        const LONG k = sequence(bytes + i, n - i, &code);
        i += k;
        if (code == 0xFEFF && out == 0 && i == k) continue;   // a byte-order mark at the start is no text
        if (code > 0xFF) {
            bytes[out++] = '?';
            ++lost;
        } else {
            bytes[out++] = UBYTE(code);
        }
    }
    *length = out;
    if (unshown) *unshown = lost;
    return TRUE;
}

extern "C" ULONG asc_UTF8Length(const UBYTE *bytes, ULONG length) {
    ULONG n = length;
    for (ULONG i = 0; i < length; ++i) n += bytes[i] >= 0x80 ? 1 : 0;
    return n;
}

extern "C" void asc_ToUTF8(const UBYTE *bytes, ULONG length, UBYTE *out) {
    for (ULONG i = 0; i < length; ++i) {
        const UBYTE c = bytes[i];
        if (c < 0x80) {
            *out++ = c;
        } else {
            *out++ = UBYTE(0xC0 | (c >> 6));
            *out++ = UBYTE(0x80 | (c & 0x3F));
        }
    }
}

extern "C" void asc_TellUnshown(struct WinContext *wc) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad || ad->ad_TextUnshown <= 0) return;
    char count[16];
    std::snprintf(count, sizeof count, "%ld", long(ad->ad_TextUnshown));
    ad->ad_TextUnshown = 0;
    const auto text = [](const char *section, LONG i) {
        return GetTableString(const_cast<CONST_STRPTR const *>(AppStrings), reinterpret_cast<CONST_STRPTR>(section), i);
    };
    CONST_STRPTR table[] = {reinterpret_cast<CONST_STRPTR>("T"), text("UTF8TEXT", 0),
                            reinterpret_cast<CONST_STRPTR>("B"), text("BUTTONTEXT", 0),
                            reinterpret_cast<CONST_STRPTR>("M"), text("UTF8TEXT", 1),
                            reinterpret_cast<CONST_STRPTR>(count), nullptr};
    struct MessageDesc d;
    std::memset(&d, 0, sizeof d);
    d.md_Buttons = 1;
    d.md_Lines = 2;
    d.md_Table = table;
    d.md_TitleSection = table[0];
    d.md_ButtonSection = table[2];
    d.md_LineSection = table[4];
    d.md_LineIndex[1] = 1;
    DoMessageRequester(wc, &d);
}
