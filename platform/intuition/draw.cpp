// Drawing helpers: IntuiText, Image and Border records.
#include "intuition/internal.h"

#include <cstring>

// Draws linked text, image and border records into a RastPort and measures the width of a text
// record. The drawing calls walk the chain, add each record's own offset to the caller's left and
// top, and skip records with nothing to draw. Pens and draw mode are saved before the walk and put
// back after it, but the drawing position is left where the last record put it. Measuring looks at
// the first record alone.
extern "C" LONG IntuiTextLength(const struct IntuiText *iText) {
    if (!iText || !iText->IText) return 0;
    struct TextFont *font = iText->ITextFont ? OpenFont(iText->ITextFont) : nullptr;
    if (!font) {
        static char topaz[] = "topaz.font";
        struct FontAttr fa = {topaz, 8, 0, 0};
        font = OpenFont(&fa);
    }
    const ULONG n = ULONG(std::strlen(reinterpret_cast<const char *>(iText->IText)));
    // Fallback width of 8 pixels a character when no font opens: 5 characters give 40.
    LONG len = LONG(n) * 8;
    if (font) {
        struct RastPort rp;
        InitRastPort(&rp);
        SetFont(&rp, font);
        len = TextLength(&rp, reinterpret_cast<CONST_STRPTR>(iText->IText), n);
        DeinitRastPort(&rp);
        CloseFont(font);
    }
    return len;
}

extern "C" void PrintIText(struct RastPort *rp, const struct IntuiText *iText, LONG left, LONG top) {
    if (!rp) return;
    const ULONG apen = rp->FgPen, bpen = rp->BgPen;
    const UBYTE mode = rp->DrawMode;
    struct TextFont *const oldFont = rp->Font;
    for (const struct IntuiText *it = iText; it; it = it->NextText) {
        if (!it->IText) continue;
        struct TextFont *font = it->ITextFont ? OpenFont(it->ITextFont) : nullptr;
        if (font) SetFont(rp, font);
        SetAPen(rp, it->FrontPen);
        SetBPen(rp, it->BackPen);
        SetDrMd(rp, it->DrawMode);
        // TopEdge names the top of the text while Text draws from the baseline: top 10, TopEdge 2
        // and baseline 6 give y 18.
        const LONG base = rp->Font ? rp->Font->tf_Baseline : 6;
        Move(rp, left + it->LeftEdge, top + it->TopEdge + base);
        Text(rp, reinterpret_cast<CONST_STRPTR>(it->IText), ULONG(std::strlen(reinterpret_cast<const char *>(it->IText))));
        if (font) {
            // The old font goes back before the close, so the RastPort does not keep pointing at a
            // font given up here.
            SetFont(rp, oldFont);
            CloseFont(font);
        }
    }
    SetAPen(rp, apen);
    SetBPen(rp, bpen);
    SetDrMd(rp, mode);
}

extern "C" void DrawImage(struct RastPort *rp, const struct Image *image, LONG left, LONG top) {
    if (!rp) return;
    const ULONG apen = rp->FgPen;
    const UBYTE mode = rp->DrawMode;
    SetDrMd(rp, JAM1);
    for (const struct Image *im = image; im; im = im->NextImage) {
        if (im->Width <= 0 || im->Height <= 0) continue;
        // Rows are padded to whole 16-bit words: a width of 17 takes 2 words.
        const LONG words = (im->Width + 15) / 16;
        const LONG planeWords = words * im->Height;
        for (LONG y = 0; y < im->Height; y++) {
            for (LONG x = 0; x < im->Width; x++) {
                ULONG value = 0;
                LONG plane = 0;
                // Picked bits take their value from the next data plane, the others from
                // PlaneOnOff. PlanePick 5 with Depth 2 feeds bit 0 from plane 0 and bit 2 from
                // plane 1.
                for (int bit = 0; bit < 8; bit++) {
                    const ULONG b = 1u << bit;
                    if (im->PlanePick & b) {
                        if (im->ImageData && plane < im->Depth) {
                            const UWORD word = im->ImageData[plane * planeWords + y * words + x / 16];
                            // The leftmost pixel is the highest bit: x 17 tests 0x4000 in the
                            // row's second word.
                            if (word & (0x8000 >> (x & 15))) value |= b;
                        }
                        plane++;
                    } else if (im->PlaneOnOff & b) {
                        value |= b;
                    }
                }
                SetAPen(rp, value);
                WritePixel(rp, left + im->LeftEdge + x, top + im->TopEdge + y);
            }
        }
    }
    SetAPen(rp, apen);
    SetDrMd(rp, mode);
}

extern "C" void EraseImage(struct RastPort *rp, const struct Image *image, LONG left, LONG top) {
    if (!rp || !image || image->Width <= 0 || image->Height <= 0) return;
    // Both corners are inclusive, hence the -1: left 5 and width 10 erase columns 5 to 14.
    EraseRect(rp, left + image->LeftEdge, top + image->TopEdge, left + image->LeftEdge + image->Width - 1,
              top + image->TopEdge + image->Height - 1);
}

extern "C" void DrawBorder(struct RastPort *rp, const struct Border *border, LONG left, LONG top) {
    if (!rp) return;
    const ULONG apen = rp->FgPen, bpen = rp->BgPen;
    const UBYTE mode = rp->DrawMode;
    for (const struct Border *b = border; b; b = b->NextBorder) {
        if (!b->XY || b->Count <= 0) continue;
        SetAPen(rp, b->FrontPen);
        SetBPen(rp, b->BackPen);
        SetDrMd(rp, b->DrawMode);
        const LONG ox = left + b->LeftEdge, oy = top + b->TopEdge;
        Move(rp, ox + b->XY[0], oy + b->XY[1]);
        // A single point has no line to draw, so it is set as a pixel.
        if (b->Count == 1) WritePixel(rp, ox + b->XY[0], oy + b->XY[1]);
        for (int i = 1; i < b->Count; i++) Draw(rp, ox + b->XY[2 * i], oy + b->XY[2 * i + 1]);
    }
    SetAPen(rp, apen);
    SetBPen(rp, bpen);
    SetDrMd(rp, mode);
}
