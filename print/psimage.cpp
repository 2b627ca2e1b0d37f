// Raster pictures into the PostScript job: the picture's source rows as hexadecimal image data (grey or colour)
// scaled to its box, transparent pixels white, its border after it.
#include "print/psimage.h"

#include "graphics/picture.h"
#include "objects/dob.h"
#include "objects/docobject.h"
#include "print/psjob.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// Writes a picture into a PostScript job as hexadecimal image data and draws its border.
// psimg_DrawPicture emits the placement, the scaling and the image operator, has psimg_PutRows
// send the pixels, and ends with ps_DrawBorder. It and psimg_PutRows both ask greyOutput, because
// the announced string length and operator must match the digits sent. Each pic_Ensure that
// returns non-zero is paired with a pic_Unlock.
CONST_STRPTR S(const char *s) { return reinterpret_cast<CONST_STRPTR>(s); }

bool greyOutput(const struct PictureInstance *pic, const struct PSJob *job) {
    // A black and white picture goes out as grey even in a colour job, with one digit for each
    // pixel instead of three.
    return !(job->pj_Flags & PSJF_COLOUR) || psimg_IsBilevel(pic);
}

void getRect(APTR o, struct Rect32 *r) {
    const struct TagItem tags[] = {{DOBA_Rect, IPTR(r)}, {TAG_DONE, 0}};
    struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
    DoShellMethodA(o, &get);
}

} // namespace

void ps_SafeName(CONST_STRPTR name, STRPTR out, ULONG size) {
    if (!size) return;
    ULONG n = 0;
    // A line break in the name would end the PostScript comment it is printed in, and the rest
    // would be read as code. A null name gives an empty string, and a long one is cut to size - 1
    // characters.
    for (; name && name[n] && n + 1 < size; ++n) out[n] = (name[n] < 0x20 || name[n] == 0x7F) ? '?' : name[n];
    out[n] = 0;
}

BOOL psimg_IsBilevel(const struct PictureInstance *pic) {
    if (pic->pi_Depth != 1 || (pic->pi_ModeID & PIC_MODE_HAM)) return FALSE;
    // Without a usable palette of two entries, a one-plane picture counts as black and white.
    if (!pic->pi_Palette || pic->pi_PaletteCount < 2 || (pic->pi_Flags & PICF_NOPALETTE)) return TRUE;
    // The top byte is masked off, so only the colour bits decide; either order of black and white
    // will do.
    const ULONG a = pic->pi_Palette[0].pc_RGB & 0xFFFFFF, b = pic->pi_Palette[1].pc_RGB & 0xFFFFFF;
    return (a == 0xFFFFFF && b == 0) || (a == 0 && b == 0xFFFFFF);
}

void psimg_PutRows(struct RenderContext *rc, struct PictureInstance *pic, LONG column, LONG row, LONG width,
                   LONG count, struct PSJob *job) {
    const bool grey = greyOutput(pic, job);
    if (grey) ps_MakeGreyMap(job);
    const IPTR got = pic_Ensure(pic);
    // A result of 1 is no bitmap but still needs the unlock; 0 needs nothing.
    if (got <= 1) {
        if (got == 1) pic_Unlock(pic);
        return;
    }
    auto *src = reinterpret_cast<struct OffscreenBitmap *>(got);
    const LONG pw = pic->pi_PixelWidth;
    ULONG size = 0;
    // Rounds up to a multiple of 16 beyond the width: 100 gives 112, and 96 gives 112 too.
    const LONG rowLen = (pw & ~15) + 16;
    auto *buf = static_cast<UWORD *>(rc_ScratchRow(rc, rowLen, &size));
    // size is in bytes, two for each entry. If the buffer or the column range does not fit, no row
    // is written.
    if (buf && size >= ULONG(rowLen) * 2 && column >= 0 && width > 0 && column + width <= pw) {
        // the 12-bit colours of the printing target; the or-bit 0x1000 marks the opaque pixels
        rc->rc_PenTablePicture = nullptr;
        const UWORD *table = pic_PenTable(pic, src, 0x1000);
        for (LONG r = 0; r < count && !(job->pj_Flags & PSJF_ERROR); ++r) {
            pic_SourceRow(pic, src, row + r, buf);
            pic_RowToPens(pic, src, buf, ULONG(pw), 0x1000, table);
            for (LONG x = column; x < column + width; ++x) {
                const UWORD v = buf[x];
                // Without the marker bit the pixel is transparent and becomes white; with it, the
                // marker is stripped to leave the 12-bit colour.
                const ULONG c = (v & 0x1000) ? ULONG(v & 0xFFF) : 0xFFF;
                if (grey) ps_PutHex(job, ULONG(ps_GreyLevel(job, c)), 1);
                else ps_PutHex(job, c, 3);
            }
            // readhexstring takes two digits for a byte, so an odd row is filled up: width 5 gives
            // 6 grey or 16 colour digits.
            if (width & 1) ps_Puts(job, S("F"));
            ps_Puts(job, S("\n"));
        }
        rc->rc_PenTablePicture = nullptr;
    }
    pic_Unlock(pic);
}

LONG ps_DrawBorder(APTR object, const struct dobPrintPS *msg) {
    auto *job = static_cast<struct PSJob *>(msg->dp_Job);
    struct Rect32 r {};
    getRect(object, &r);
    const LONG lw = LONG(WORD(dob_Get(object, DOBA_LineWeight)));
    if (lw <= 0 || !job) return 0;
    const LONG colour = LONG(dob_Get(object, DOBA_LineColour));
    struct RenderContext *rc = dob_Render(static_cast<struct DocObject *>(object));
    const struct Rect32 &page = msg->dp_Clip;
    // The outline runs half a line width outside the rectangle: x 100, weight 4 and page.x 20 give
    // 78.
    const LONG left = r.x - lw / 2 - page.x;
    // PostScript measures upwards from the page's bottom edge: with page height 1000, y 200,
    // height 300 and weight 4 this is 1000 - 502 = 498.
    const LONG bottom = (page.y + page.h) - (r.y + r.h + lw / 2);
    ps_Puts(job, S("% Draw border for Graphic\ncrgb clw n "));
    ps_SetColour(job, rc ? rc_Colour12(rc, colour) : 0);
    ps_PutFixed(job, lw, 10);
    ps_Puts(job, S("slw "));
    // The operands of box go in the order width, height, left, bottom.
    ps_PutFixed(job, r.w + lw, 10);
    ps_PutFixed(job, r.h + lw, 10);
    ps_PutFixed(job, left, 10);
    ps_PutFixed(job, bottom, 10);
    ps_Puts(job, S(" box st slw srgb\n"));
    return 1;
}

LONG psimg_DrawPicture(struct PictureInstance *pic, const struct dobPrintPS *msg) {
    auto *job = static_cast<struct PSJob *>(msg->dp_Job);
    if (!job || !ps_IsOpen(job)) return -1;
    APTR o = pic->pi_Owner;
    struct RenderContext *rc = pic->pi_Render;
    const LONG x = LONG(dob_Get(o, DOBA_Left)), y = LONG(dob_Get(o, DOBA_Top));
    const LONG w = LONG(dob_Get(o, DOBA_Width)), h = LONG(dob_Get(o, DOBA_Height));
    char name[256];
    ps_SafeName(reinterpret_cast<CONST_STRPTR>(dob_Get(o, IMGA_FileName)), reinterpret_cast<STRPTR>(name),
                sizeof name);
    ps_Printf(job, S("gs\n%% Image: %s\n"), name);
    const IPTR got = pic_Ensure(pic);
    if (got <= 1) {
        if (got == 1) pic_Unlock(pic);
        ps_Puts(job, S("% Picture not available at time of printing\n"));
    } else {
        const bool grey = greyOutput(pic, job);
        const LONG pw = pic->pi_Source.w, ph = pic->pi_Source.h;
        // This counts hex digits for one row but is used as a length in bytes, so one read of
        // picstr takes two rows: 5 grey pixels give 6 bytes, or two rows of 6 digits.
        const LONG digits = (grey ? pw : 3 * pw) + ((pw & 1) ? 1 : 0);
        ps_Printf(job, S("/picstr %ld string def\n"), digits);
        const struct Rect32 &page = msg->dp_Clip;
        ps_PutFixed(job, x - page.x, 10);
        ps_PutFixed(job, (page.y + page.h) - (y + h), 10);
        ps_Puts(job, S("translate\t\t\t% Locate lower-left of image\n"));
        ps_PutFixed(job, w, 10);
        ps_PutFixed(job, h, 10);
        ps_Puts(job, S("scale\t\t\t% Scale image to output width/height\n"));
        ps_Printf(job, S("%ld %ld 4\t\t\t\t%% image dimensions ( in pixels )\n"), pw, ph);
        // The negative height flips the image, as the rows are sent from the top down.
        ps_Printf(job, S("[ %ld 0 0 %ld 0 %ld ]\t\t\t%% image xform matrix\n"), pw, -ph, ph);
        ps_Puts(job, S("{currentfile picstr readhexstring pop}\n"));
        if (grey) ps_Printf(job, S("%%%%BeginData: %ld Hex Lines\nimage\n"), ph + 1);
        else ps_Printf(job, S("false 3\n%%%%BeginData: %ld Hex Lines\ncolorimage\n"), ph + 1);
        psimg_PutRows(rc, pic, pic->pi_Source.x, pic->pi_Source.y, pw, ph, job);
        // With an odd height the last read would find only one row, so the last row is sent again
        // to fill picstr.
        if (ph & 1) psimg_PutRows(rc, pic, pic->pi_Source.x, pic->pi_Source.y + ph - 1, pw, 1, job);
        // The restore undoes the translate and scale before the border is drawn; the new gs is
        // matched by the closing gr, which also serves the branch without a picture.
        ps_Puts(job, S("%%EndData\n% re-set dimensions for border\ngr gs\n"));
        pic_Unlock(pic);
    }
    ps_DrawBorder(o, msg);
    ps_Puts(job, S("gr\n"));
    return 0;
}
