// An outline compiled into a Type 1 charstring in the encoder's buffer.
#include "downloader.h"

namespace {

// CS_HLINETO and CS_SEAC share the value 6: seac is a two-byte command, and a 6 means seac only
// right after CS_ESCAPE.
enum : UBYTE {
    CS_HSTEM = 1, CS_VSTEM = 3, CS_VMOVETO = 4, CS_RLINETO = 5, CS_HLINETO = 6, CS_VLINETO = 7,
    CS_RRCURVETO = 8, CS_CLOSEPATH = 9, CS_CALLSUBR = 10, CS_ESCAPE = 12, CS_HSBW = 13, CS_ENDCHAR = 14,
    CS_RMOVETO = 21, CS_HMOVETO = 22, CS_VHCURVETO = 30, CS_HVCURVETO = 31, CS_SEAC = 6,
};

// Every byte is checked against the buffer; a charstring that does not fit marks the encoder, and the
// writer leaves that glyph out.
void putByte(struct DLEncoder *en, UBYTE b) {
    if (en->en_CharPos >= DL_CHARSTRING_MAX) {
        en->en_Overflow = TRUE;
        return;
    }
    en->en_CharBuf[en->en_CharPos++] = b;
}

// The move and line forms: horizontal when y stays, vertical when x stays, else both.
void putStep(struct DLEncoder *en, LONG dx, LONG dy, UBYTE h, UBYTE v, UBYTE r) {
    if (dy == 0) {
        dl_PutNumber(en, dx);
        dl_PutCommand(en, h);
    } else if (dx == 0) {
        dl_PutNumber(en, dy);
        dl_PutCommand(en, v);
    } else {
        dl_PutNumber(en, dx);
        dl_PutNumber(en, dy);
        dl_PutCommand(en, r);
    }
}

// A curve from six relative values d[0..5] = dx1 dy1 dx2 dy2 dx3 dy3.
void putCurve(struct DLEncoder *en, const LONG d[6]) {
    // A curve that starts vertical and ends horizontal, or the reverse, leaves out its two zero
    // values and needs four numbers instead of six: 0 30 20 20 30 0 becomes 30 20 20 30 vhcurveto.
    if (d[0] == 0 && d[5] == 0) {
        dl_PutNumber(en, d[1]);
        dl_PutNumber(en, d[2]);
        dl_PutNumber(en, d[3]);
        dl_PutNumber(en, d[4]);
        dl_PutCommand(en, CS_VHCURVETO);
    } else if (d[1] == 0 && d[4] == 0) {
        dl_PutNumber(en, d[0]);
        dl_PutNumber(en, d[2]);
        dl_PutNumber(en, d[3]);
        dl_PutNumber(en, d[5]);
        dl_PutCommand(en, CS_HVCURVETO);
    } else {
        for (int i = 0; i < 6; ++i) dl_PutNumber(en, d[i]);
        dl_PutCommand(en, CS_RRCURVETO);
    }
}

LONG seacCode(WORD glyphCode) {
    const struct DLNameRow *row = dl_FindSeacGlyph(glyphCode);
    return row ? row->nr_Position : 0;
}

} // namespace

void dl_PutCommand(struct DLEncoder *en, UBYTE command) { putByte(en, command); }

// Picks the shortest Type 1 number form; first bytes start at 32, which leaves the lower values to
// commands. 50 is the single byte 189. 1000 - 108 is 892, so 247 + 3 and 124 go out. 1200 needs
// the long form, high byte first: 255 0 0 4 176.
void dl_PutNumber(struct DLEncoder *en, LONG v) {
    if (v >= -107 && v <= 107) {
        putByte(en, UBYTE(v + 139));
    } else if (v >= 108 && v <= 1131) {
        putByte(en, UBYTE(((v - 108) >> 8) + 247));
        putByte(en, UBYTE((v - 108) & 255));
    } else if (v >= -1131 && v <= -108) {
        putByte(en, UBYTE(((-v - 108) >> 8) + 251));
        putByte(en, UBYTE((-v - 108) & 255));
    } else {
        ULONG u = ULONG(v);
        putByte(en, 255);
        putByte(en, UBYTE(u >> 24));
        putByte(en, UBYTE(u >> 16));
        putByte(en, UBYTE(u >> 8));
        putByte(en, UBYTE(u));
    }
}

// Appends at en_CharPos without rewinding it, so the caller has to clear it between glyphs. The
// result is 1 even when bytes were dropped; en_Overflow tells that.
LONG dl_BuildCharString(struct DLEncoder *en, struct DLOutline *o) {
    if (o->ol_Width != 0) {
        dl_PutNumber(en, o->ol_SideBearing);
        dl_PutNumber(en, o->ol_Width);
        dl_PutCommand(en, CS_HSBW);
    }
    for (struct MinNode *n = o->ol_Hints.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *h = reinterpret_cast<struct DLElement *>(n);
        if (h->pe_Flags & DLEF_COVERED) continue;
        if (h->pe_Kind != DL_VSTEM && h->pe_Kind != DL_HSTEM) continue;
        dl_PutNumber(en, h->pe_Args[0]);
        // The element holds both edges of the stem, while the command takes one edge and a width:
        // 10 and 30 go out as 10 20.
        dl_PutNumber(en, LONG(h->pe_Args[1]) - h->pe_Args[0]);
        dl_PutCommand(en, h->pe_Kind == DL_VSTEM ? CS_VSTEM : CS_HSTEM);
    }
    // hsbw puts the current point at the side bearing, so starting from 0, 0 fits only while
    // ol_SideBearing is 0.
    LONG cx = 0, cy = 0;
    for (struct MinNode *n = o->ol_Path.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *e = reinterpret_cast<struct DLElement *>(n);
        const WORD *a = e->pe_Args;
        switch (e->pe_Kind) {
        case DL_MOVETO:
        case DL_LINETO:
        case DL_MOVEBY:
        case DL_LINEBY: {
            bool by = e->pe_Kind == DL_MOVEBY || e->pe_Kind == DL_LINEBY;
            // Both forms become an absolute target first, and the step is its distance from cx,
            // cy: at 100, 100 a DL_MOVETO to 150, 100 leaves as 50 hmoveto.
            LONG x = by ? cx + a[0] : a[0], y = by ? cy + a[1] : a[1];
            if (e->pe_Kind == DL_MOVETO || e->pe_Kind == DL_MOVEBY)
                putStep(en, x - cx, y - cy, CS_HMOVETO, CS_VMOVETO, CS_RMOVETO);
            else
                putStep(en, x - cx, y - cy, CS_HLINETO, CS_VLINETO, CS_RLINETO);
            cx = x;
            cy = y;
            break;
        }
        case DL_CURVETO: {
            // Each point is taken relative to the one before it, the first to cx, cy. From 10, 10
            // the points 10 40, 30 60 and 60 60 give 0 30 20 20 30 0.
            const LONG d[6] = {a[0] - cx, a[1] - cy, LONG(a[2]) - a[0], LONG(a[3]) - a[1], LONG(a[4]) - a[2],
                               LONG(a[5]) - a[3]};
            putCurve(en, d);
            cx = a[4];
            cy = a[5];
            break;
        }
        case DL_CURVEBY: {
            const LONG d[6] = {a[0], a[1], a[2], a[3], a[4], a[5]};
            putCurve(en, d);
            cx += d[0] + d[2] + d[4];
            cy += d[1] + d[3] + d[5];
            break;
        }
        // closepath does not move the Type 1 current point, so cx and cy stay as they are for the
        // next step.
        case DL_CLOSEPATH: dl_PutCommand(en, CS_CLOSEPATH); break;
        case DL_COMPOSITE:
            // seac takes the accent's side bearing, its offset, then the base and accent codes. It
            // also ends the character, so no endchar has to follow.
            dl_PutNumber(en, 0);
            dl_PutNumber(en, a[0]);
            dl_PutNumber(en, a[1]);
            dl_PutNumber(en, seacCode(a[2]));
            dl_PutNumber(en, seacCode(a[3]));
            dl_PutCommand(en, CS_ESCAPE);
            dl_PutCommand(en, CS_SEAC);
            break;
        case DL_ENDCHAR: dl_PutCommand(en, CS_ENDCHAR); break;
        case DL_CALLSUBR:
            dl_PutNumber(en, a[0]);
            dl_PutCommand(en, CS_CALLSUBR);
            break;
        default: break;
        }
    }
    return 1;
}
