// The private chunks of a FORM FTXT: their stored sizes and small explicit serialisers. The contents are in
// the writing machine's order, least significant byte first here; ids and lengths are iffparse's (big-endian).
// Every field is put and taken by its offset, so no record laid out otherwise is ever dumped or overlaid.
#pragma once

#include "prefs/records.h"
#include "text/textmodel.h"

#include <cstddef>
#include <cstring>

#define ID_VLCH MAKE_ID('V', 'L', 'C', 'H')
#define ID_VLFI MAKE_ID('V', 'L', 'F', 'I')
#define ID_VLFD MAKE_ID('V', 'L', 'F', 'D')
#define ID_VLSD MAKE_ID('V', 'L', 'S', 'D')
#define ID_VLEN MAKE_ID('V', 'L', 'E', 'N')
#define ID_VLRL MAKE_ID('V', 'L', 'R', 'L')
#define ID_VLTB MAKE_ID('V', 'L', 'T', 'B')
#define ID_VLAT MAKE_ID('V', 'L', 'A', 'T')

namespace ftxt_chunk {

constexpr LONG kVLCH = 12, kVLFI = 32, kVLFD = 144, kVLSD = 280, kVLRL = 24, kVLTB = 8, kVLAT = 22;
constexpr LONG kVLSDNumber = 266;   // the style's number; the name is NUL-ended at 246
constexpr LONG kVLSDName = 246;

static_assert(kVLCH == 3 * 4 && kVLFI == 6 + 2 + 24 && kVLRL == 3 * 2 + 2 * 2 + 2 + 12, "the header chunks' layouts");
static_assert(sizeof(struct TabStop) == kVLTB, "VLTB holds one tab stop");
static_assert(sizeof(struct TextAttr) == kVLAT, "VLAT holds one run's attributes");
static_assert(sizeof(struct FontName) == kVLFD, "VLFD holds one font record");
static_assert(sizeof(struct NewStyle) == kVLSD, "VLSD holds one working style record");
static_assert(offsetof(struct NewStyle, ns_Name) == kVLSDName && offsetof(struct NewStyle, ns_Number) == kVLSDNumber,
              "VLSD's name and number");

inline void put16(UBYTE *p, UWORD v) {
    p[0] = UBYTE(v);
    p[1] = UBYTE(v >> 8);
}
inline void put32(UBYTE *p, ULONG v) {
    put16(p, UWORD(v));
    put16(p + 2, UWORD(v >> 16));
}
inline UWORD get16(const UBYTE *p) { return UWORD(p[0] | (p[1] << 8)); }
inline ULONG get32(const UBYTE *p) { return ULONG(get16(p)) | (ULONG(get16(p + 2)) << 16); }

inline WORD clamp16(LONG v) { return WORD(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// VLCH: version 0, paragraphs written, the source section type
inline void PutHeader(UBYTE out[kVLCH], ULONG paragraphs, ULONG sectionType) {
    put32(out, 0);
    put32(out + 4, paragraphs);
    put32(out + 8, sectionType);
}

// VLFI: the tag "VLLIP", a NUL, the number of VLFD chunks, 24 zero bytes
inline void PutFontInfo(UBYTE out[kVLFI], UWORD count) {
    std::memset(out, 0, kVLFI);
    std::memcpy(out, "VLLIP", 5);
    put16(out + 6, count);
}

// the texts NUL-padded after their first NUL: no stale bytes of an older name travel
inline void putText(UBYTE *out, const char *text, size_t size) {
    const void *z = std::memchr(text, 0, size);
    std::memcpy(out, text, z ? size_t(static_cast<const char *>(z) - text) : size - 1);
}
inline void PutFont(UBYTE out[kVLFD], const struct FontName &f, UWORD id) {
    std::memset(out, 0, kVLFD);
    putText(out, f.fn_Name, sizeof f.fn_Name);
    put16(out + 46, id);
    putText(out + 48, f.fn_Path, sizeof f.fn_Path);
}
// a record shorter than 144 bytes arrives zero-filled; the name and path are ended whatever the bytes say
inline void TakeFont(struct FontName *f, const UBYTE in[kVLFD]) {
    std::memcpy(f->fn_Name, in, sizeof f->fn_Name);
    f->fn_ID = get16(in + 46);
    std::memcpy(f->fn_Path, in + 48, sizeof f->fn_Path);
    f->fn_Name[sizeof f->fn_Name - 1] = 0;
    f->fn_Path[sizeof f->fn_Path - 1] = 0;
}

// VLRL: the 32-bit indents as 16 bits, hot zone, flags, the extra format byte, the style, 12 zero bytes
inline void PutRuler(UBYTE out[kVLRL], const struct TextPara &p) {
    std::memset(out, 0, kVLRL);
    put16(out, UWORD(clamp16(p.tpLeft)));
    put16(out + 2, UWORD(clamp16(p.tpRight)));
    put16(out + 4, UWORD(clamp16(p.tpFirst)));
    put16(out + 6, UWORD(p.tpHotZone));
    put16(out + 8, p.tpFlags);
    out[10] = p.tpZero;
    out[11] = p.tpStyleId;
}
// everything but the style, which the caller maps; the indents sign-extended
inline void TakeRuler(struct TextPara *p, const UBYTE in[kVLRL]) {
    p->tpLeft = WORD(get16(in));
    p->tpRight = WORD(get16(in + 2));
    p->tpFirst = WORD(get16(in + 4));
    p->tpHotZone = WORD(get16(in + 6));
    p->tpFlags = get16(in + 8);
    p->tpZero = in[10];
}
inline UBYTE RulerStyle(const UBYTE in[kVLRL]) { return in[11]; }

inline void PutTab(UBYTE out[kVLTB], const struct TabStop &t) {
    put16(out, t.ts_Kind);
    put16(out + 2, t.ts_Leader);
    put32(out + 4, ULONG(t.ts_Pos));
}
inline void TakeTab(struct TabStop *t, const UBYTE in[kVLTB]) {
    t->ts_Kind = get16(in);
    t->ts_Leader = get16(in + 2);
    t->ts_Pos = LONG(get32(in + 4));
}

inline void PutAttr(UBYTE out[kVLAT], const struct TextAttr &a, LONG len) {
    put32(out, ULONG(len));
    put16(out + 4, a.FontID);
    put16(out + 6, a.FSize);
    out[8] = a.Color;
    out[9] = a.Style;
    out[10] = a.ScriptCase;
    out[11] = a.Mode;
    put32(out + 12, ULONG(a.Offset));
    out[16] = a.Oblique;
    out[17] = a.Reserved;
    put16(out + 18, a.Width);
    put16(out + 20, a.Leading);
}
inline void TakeAttr(struct TextAttr *a, const UBYTE in[kVLAT]) {
    a->Len = LONG(get32(in));
    a->FontID = get16(in + 4);
    a->FSize = get16(in + 6);
    a->Color = in[8];
    a->Style = in[9];
    a->ScriptCase = in[10];
    a->Mode = in[11];
    a->Offset = LONG(get32(in + 12));
    a->Oblique = in[16];
    a->Reserved = in[17];
    a->Width = get16(in + 18);
    a->Leading = get16(in + 20);
}

} // namespace ftxt_chunk
