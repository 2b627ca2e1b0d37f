// The system's own outline font: the file image, its checked tables and the glyph records read into outlines.
// Everything read from the image is checked against what remains of it first.
#include "downloader.h"

namespace {

// A read position inside the image; every take checks what is left.
struct Cursor {
    const UBYTE *p;
    const UBYTE *end;

    bool has(ULONG n) const { return ULONG(end - p) >= n; }
    WORD word() {
        WORD w = dl_Word(p);
        p += 2;
        return w;
    }
    BYTE sbyte() { return BYTE(*p++); }
};

// A glyph whose charstring would pass the buffer is left out anyway: each element or stem adds at least one
// byte, so reading stops there instead of building an outline that cannot be written.
const ULONG kMaxElements = DL_CHARSTRING_MAX;

struct PathReader {
    struct DLOutline *o;
    ULONG count;

    struct DLElement *add(WORD kind, LONG pairs) {
        if (++count > kMaxElements) return nullptr;
        return dl_AddPathElement(o, kind, pairs);
    }
    bool put2(WORD kind, LONG x, LONG y) {
        struct DLElement *e = add(kind, 1);
        if (!e) return false;
        e->pe_Args[0] = WORD(x);
        e->pe_Args[1] = WORD(y);
        return true;
    }
};

// The path program: 16-bit codes with their operands. False when an element cannot be made or the program
// runs off the image before its end code (such a glyph is left out).
bool dl_ReadPath(Cursor *c, struct DLOutline *o) {
    PathReader r{o, 0};
    LONG cx = 0, cy = 0, sx = 0, sy = 0;
    for (;;) {
        if (!c->has(2)) return false;
        switch (c->word()) {
        case 0: {
            if (!c->has(4)) return false;
            LONG x = c->word(), y = c->word();
            if (!IsMinListEmpty(&o->ol_Path) && (cx != sx || cy != sy) && !r.add(DL_CLOSEPATH, 1)) return false;
            if (!r.put2(DL_MOVETO, x, y)) return false;
            cx = sx = x;
            cy = sy = y;
            break;
        }
        case 1: {
            if (!c->has(4)) return false;
            LONG x = c->word(), y = c->word();
            if (!r.put2(DL_LINETO, x, y)) return false;
            cx = x;
            cy = y;
            break;
        }
        case 2: {
            if (!c->has(12)) return false;
            struct DLElement *e = r.add(DL_CURVETO, 3);
            if (!e) return false;
            for (int i = 0; i < 6; ++i) e->pe_Args[i] = c->word();
            cx = e->pe_Args[4];
            cy = e->pe_Args[5];
            break;
        }
        case 3: return r.add(DL_ENDCHAR, 1) != nullptr;
        case 5: {
            if (!c->has(8)) return false;
            WORD base = c->word(), adx = c->word(), ady = c->word(), accent = c->word();
            struct DLElement *e = r.add(DL_COMPOSITE, 3);
            if (!e) return false;
            e->pe_Flags |= DLEF_COMPOSITE;
            e->pe_Args[0] = adx;
            e->pe_Args[1] = ady;
            e->pe_Args[2] = base;
            e->pe_Args[3] = accent;
            e->pe_Args[4] = 0;   // accent side bearing
            return true;
        }
        case 6: {
            if (!c->has(2)) return false;
            LONG dy = c->word();
            if (!r.put2(DL_LINEBY, 0, dy)) return false;
            cy += dy;
            break;
        }
        case 7: {
            if (!c->has(2)) return false;
            LONG dx = c->word();
            if (!r.put2(DL_LINEBY, dx, 0)) return false;
            cx += dx;
            break;
        }
        case 8: {
            if (!c->has(2)) return false;
            LONG dx = c->sbyte(), dy = c->sbyte();
            if (!r.put2(DL_LINEBY, dx, dy)) return false;
            cx += dx;
            cy += dy;
            break;
        }
        case 9: {
            if (!c->has(6)) return false;
            struct DLElement *e = r.add(DL_CURVEBY, 3);
            if (!e) return false;
            for (int i = 0; i < 6; ++i) e->pe_Args[i] = c->sbyte();
            cx += e->pe_Args[0] + e->pe_Args[2] + e->pe_Args[4];
            cy += e->pe_Args[1] + e->pe_Args[3] + e->pe_Args[5];
            break;
        }
        default: break;   // unknown codes carry no operands
        }
    }
}

// v or h stems of three values each; false when they do not fit the image (or could never fit a charstring).
bool readStems(Cursor *c, struct DLOutline *o, WORD kind) {
    if (!c->has(2)) return false;
    WORD n = c->word();
    if (n < 0 || ULONG(n) > kMaxElements / 2 || !c->has(6 * ULONG(n))) return false;
    for (WORD i = 0; i < n; ++i) {
        WORD e1 = c->word(), e2 = c->word(), third = c->word();
        struct DLElement *e = dl_AddHintElement(o, kind, 2);
        if (!e) continue;   // a stem without memory is skipped
        e->pe_Args[0] = e1;
        e->pe_Args[1] = e2;
        e->pe_Args[2] = third;
        e->pe_Args[3] = 0;
    }
    return true;
}

void copyField(const UBYTE *field, ULONG room, char text[DL_NAME_MAX + 1]) {
    ULONG n = 0;
    while (n < room && n < DL_NAME_MAX && field[n]) {
        text[n] = char(field[n]);
        ++n;
    }
    text[n] = 0;
}

} // namespace

struct DLFont *dl_NewFont(void) {
    auto *font = static_cast<struct DLFont *>(AllocMem(sizeof(struct DLFont), MEMF_PUBLIC | MEMF_CLEAR));
    if (!font) return nullptr;
    InitMemPool(&font->ft_Pool);
    font->ft_Glyphs = static_cast<struct DLGlyphSlot *>(dl_PoolAlloc(&font->ft_Pool, 256 * sizeof(struct DLGlyphSlot)));
    if (!font->ft_Glyphs) {
        dl_FreeFont(font);
        return nullptr;
    }
    return font;
}

BOOL dl_LoadFont(struct DLFont *font, struct ShellStream *input) {
    SeekStream(input, 0, STREAM_OFFSET_END);
    LONG size = SeekStream(input, 0, STREAM_OFFSET_BEGINNING);
    if (size <= 0 || size > DL_MAX_FONTFILE) return FALSE;   // read whole, so larger files are refused unread
    font->ft_Image = static_cast<UBYTE *>(AllocMem(IPTR(size), MEMF_PUBLIC));
    if (!font->ft_Image) return FALSE;
    font->ft_Size = ULONG(size);
    if (ReadStream(input, font->ft_Image, size) != size || !dl_CheckFont(font)) {
        FreeMem(font->ft_Image, font->ft_Size);
        font->ft_Image = nullptr;
        font->ft_Size = 0;
        return FALSE;
    }
    return TRUE;
}

// The magic, the header fields and both tables must lie inside the image; otherwise the file is refused.
BOOL dl_CheckFont(struct DLFont *font) {
    const UBYTE *img = font->ft_Image;
    if (!img || font->ft_Size < DL_OFF_CODES) return FALSE;
    ULONG magic = dl_Long(img);
    if (magic != DL_OWN_MAGIC0 && magic != DL_OWN_MAGIC1) return FALSE;
    WORD n = dl_Word(img + DL_OFF_COUNT);
    ULONG count = n > 0 ? ULONG(n) : 0;
    if (ULONG(DL_OFF_CODES) + 6 * count > font->ft_Size) return FALSE;
    font->ft_Count = UWORD(count);
    font->ft_Codes = img + DL_OFF_CODES;
    font->ft_Offsets = img + DL_OFF_CODES + 2 * count;
    return TRUE;
}

BOOL dl_BuildGlyphs(struct DLFont *font) {
    for (ULONG i = 0; i < font->ft_Count; ++i) {
        const struct DLNameRow *row = dl_FindGlyphName(dl_Word(font->ft_Codes + 2 * i));
        if (!row) continue;
        struct DLGlyphSlot *slot = &font->ft_Glyphs[row->nr_Position];
        slot->gs_Row = row;
        dl_FreeOutline(slot->gs_Outline);
        slot->gs_Outline = dl_ReadGlyph(font, dl_Long(font->ft_Offsets + 4 * i));
    }
    return TRUE;
}

struct DLOutline *dl_ReadGlyph(struct DLFont *font, ULONG offset) {
    if (offset >= font->ft_Size) return nullptr;
    Cursor c{font->ft_Image + offset, font->ft_Image + font->ft_Size};
    if (!c.has(10)) return nullptr;
    struct DLOutline *o = dl_NewOutline(font);
    if (!o) return nullptr;
    o->ol_Width = c.word();
    o->ol_XMin = c.word();
    o->ol_YMin = c.word();
    o->ol_XMax = c.word();
    o->ol_YMax = c.word();
    if (!readStems(&c, o, DL_VSTEM) || !readStems(&c, o, DL_HSTEM)) {
        dl_FreeOutline(o);
        return nullptr;
    }
    dl_DropCoveredHints(o);
    if (!dl_ReadPath(&c, o)) {
        dl_FreeOutline(o);
        return nullptr;
    }
    return o;
}

void dl_FreeFont(struct DLFont *font) {
    if (!font) return;
    if (font->ft_Image) FreeMem(font->ft_Image, font->ft_Size);
    FreeMemPool(&font->ft_Pool);
    FreeMem(font, sizeof(struct DLFont));
}

void dl_FontField(const struct DLFont *font, ULONG offset, char text[DL_NAME_MAX + 1]) {
    copyField(font->ft_Image + offset, DL_FIELD_SIZE, text);
}

// The name field: a mode byte (0 plain, 1 scrambled, 2-7 none), or the name itself from its first byte.
void dl_FontName(const struct DLFont *font, char name[DL_NAME_MAX + 1]) {
    const UBYTE *field = font->ft_Image + DL_OFF_NAME;
    name[0] = 0;
    switch (field[0]) {
    case 0: copyField(field + 1, DL_FIELD_SIZE - 1, name); break;
    case 1: {
        UBYTE key = DL_SCRAMBLE_START;
        ULONG n = 0;
        for (ULONG i = 1; i < DL_FIELD_SIZE && n < DL_NAME_MAX; ++i) {
            UBYTE c = UBYTE(field[i] - key);
            key = UBYTE(key + DL_SCRAMBLE_STEP);
            if (!c) break;
            name[n++] = char(c);
        }
        name[n] = 0;
        break;
    }
    case 2: case 3: case 4: case 5: case 6: case 7: break;
    default: copyField(field, DL_FIELD_SIZE, name); break;
    }
}
