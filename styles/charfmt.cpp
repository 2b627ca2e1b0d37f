// The character format conversions: stored formats (TypePrefs) to the text engine's runs and back, and the
// Apply Options to the parts ctm_ChangeFSS changes.
#include "styles/formats.h"

#include "app/macros.h"
#include "fileio/docfonts.h"
#include "gui/modal.h"
#include "gui/msgreq.h"
#include "prefs/records.h"
#include "text/attrs.h"
#include "text/fontnames.h"
#include "text/te.h"

#include <cstring>

// one bit per ApplyOptions box: the ChangeFSS attribute kind it selects
// (font 0, colour 9, size 1, leading 4, width 6, oblique 8, position 3, case 7, style 2)
const UWORD cf_ApplyMask[APPLY_KINDS] = {0x001, 0x200, 0x002, 0x010, 0x040, 0x100, 0x008, 0x080, 0x004};

const UWORD cf_PositionOfChoice[3] = {0, 2, 1};

extern "C" UWORD cf_StyleToButtons(UWORD style) {
    style &= TAS_EDITMASK;
    if (!style) return SBOX_PLAIN;
    UWORD boxes = 0;
    if (style & TAS_UNDERLINE) boxes |= SBOX_ULINE;
    else if (style & TAS_DOUBLEULINE) boxes |= SBOX_DOUBLE;
    else if (style & TAS_STRIKE) boxes |= SBOX_STRIKE;
    if (style & TAS_BOLD) boxes |= SBOX_BOLD;
    if (style & TAS_ITALIC) boxes |= SBOX_ITALIC;
    return boxes;
}

extern "C" UWORD cf_ButtonsToStyle(UWORD boxes) {
    UWORD style = 0;
    if (boxes & SBOX_ULINE) style = TAS_UNDERLINE;
    else if (boxes & SBOX_DOUBLE) style = TAS_DOUBLEULINE;
    else if (boxes & SBOX_STRIKE) style = TAS_STRIKE;
    if (boxes & SBOX_BOLD) style |= TAS_BOLD;
    if (boxes & SBOX_ITALIC) style |= TAS_ITALIC;
    return style;
}

extern "C" void cf_FormatToAttr(struct te *te, const struct TypePrefs *format, struct TextAttr *attr) {
    std::memset(attr, 0, sizeof *attr);   // length, mode (text), offset and the reserved byte 0
    attr->Style = UBYTE(format->tp_Style);
    attr->FontID = format->tp_Font.fn_ID;
    if (te && (attr->Style & (TAS_BOLD | TAS_ITALIC)))
        attr->FontID = UWORD(tat_StyledFontId(te, WORD(attr->FontID), attr->Style, 1));
    attr->FSize = format->tp_Size;
    attr->Color = UBYTE(format->tp_Colour);
    attr->ScriptCase = UBYTE((format->tp_Case << 4) | (format->tp_Script & 0x0F));
    attr->Oblique = UBYTE(format->tp_Oblique);
    attr->Width = format->tp_Width;
    attr->Leading = format->tp_Leading;
}

// A run's font id that the table does not hold takes the default font's name with an empty path: every run's
// font ought to be in the table, and nothing past it is read.
extern "C" void cf_AttrToFormat(const struct TextAttr *attr, struct te *te, struct TypePrefs *format) {
    const struct FontName *found = nullptr;
    if (te && te->te_FontNames && te->te_FontNames->Data) {
        const auto *names = reinterpret_cast<const struct FontName *>(te->te_FontNames->Data);
        const LONG n = LONG(te->te_FontNames->DataLength / sizeof(struct FontName));
        for (LONG i = 0; i < n && !found; ++i)
            if (names[i].fn_ID == attr->FontID) found = &names[i];
    }
    if (found) {
        std::memcpy(format->tp_Font.fn_Name, found->fn_Name, sizeof format->tp_Font.fn_Name);
        std::memcpy(format->tp_Font.fn_Path, found->fn_Path, sizeof format->tp_Font.fn_Path);
        format->tp_Font.fn_Name[sizeof format->tp_Font.fn_Name - 1] = 0;
        format->tp_Font.fn_Path[sizeof format->tp_Font.fn_Path - 1] = 0;
    } else {
        std::memset(format->tp_Font.fn_Name, 0, sizeof format->tp_Font.fn_Name);
        std::memset(format->tp_Font.fn_Path, 0, sizeof format->tp_Font.fn_Path);
        std::strcpy(format->tp_Font.fn_Name, DOCFONT_DEFAULT);
    }
    format->tp_Size = attr->FSize;
    format->tp_Leading = attr->Leading;
    format->tp_Width = attr->Width;
    format->tp_Oblique = WORD(BYTE(attr->Oblique));
    format->tp_Style = attr->Style;
    format->tp_Script = UWORD(attr->ScriptCase & 0x0F);
    format->tp_Case = UWORD(attr->ScriptCase >> 4);
    format->tp_Colour = attr->Color;
}

extern "C" WORD cf_StyleFlagsToMask(struct CTAppData *ad, UWORD applyOptions) {
    UWORD mask = 0;
    for (int i = 0; i < APPLY_KINDS; ++i)
        if (applyOptions & (1u << i)) mask |= cf_ApplyMask[i];
    if (ad) ad->ad_ChangeMask = WORD(mask);
    return WORD(mask);
}

extern "C" BOOL sty_OpenStyleFont(struct WinContext *wc, struct CTAppData *ad, struct TypePrefs *format) {
    if (!ad || !format) return FALSE;
    // the built-in names of the factory styles and older files stand for the fonts they map to
    tf_MapBuiltinFont(format->tp_Font.fn_Name, WORD(sizeof format->tp_Font.fn_Name));
    const WORD id = ctf_CheckFont(ad, &format->tp_Font);
    if (id >= 0) {
        format->tp_Font.fn_ID = UWORD(id);
        return TRUE;
    }
    if (id == DOCFONT_NOTINTABLE) {
        // the table's next id goes into the record as it is added; the table is the document window's
        struct WinContext *doc = com_DocWindow(wc);
        if (!doc || doc->wc_Data != ad) doc = wc;
        if (ctf_AddDocFont(doc, &format->tp_Font)) return TRUE;
        ctm_NotEnufMemMsg(wc);
        return FALSE;
    }
    if (id == DOCFONT_CANTOPEN) {
        crsec_CantOpenMsg(wc);
        return FALSE;
    }
    return TRUE;
}
