/* The document window data, as far as the modules built so far use them (the window context is the shell's,
 * plat/qvshell.h). The application core owns the record and adds its fields when it is built. */
#ifndef SCRIBORA_APP_WINDOW_H
#define SCRIBORA_APP_WINDOW_H

#include "plat/exec.h"
#include "plat/qvshell.h"
#include "prefs/area.h"
#include "text/undo.h"

PLAT_EXTERN_C_BEGIN

struct Window;
struct te;
struct Section;
struct RenderContext;
struct TextPara;

struct CTAppData {
    struct te        *ad_CurTE;
    struct te        *ad_TextEdits[3];   /* body, right master, left master of the current section */
    struct Section   *ad_CurSection;
    struct List       ad_Sections;
    WORD              ad_SectionCount;
    WORD              ad_TextSectionCount;
    struct DataStream ad_DocFonts;       /* FontName records */
    UWORD             ad_DocFontCount;
    struct DataStream ad_FontDefs;       /* the font cache */
    struct DocPrefsArea ad_Prefs;        /* the document's copies of the preference records */
    UWORD             ad_WinState;        /* 1 no redraw, 2 a modal requester is open, 0x800 refresh fields */
    WORD              ad_ScreenXDpi, ad_ScreenYDpi;
    APTR              ad_HyphRec;
    WORD              ad_HyphActive;
    struct UndoCtx    ad_Undo;           /* the window's one undo step */
    WORD              ad_AttrValue;      /* the value of the last attribute command */
    WORD              ad_ParaAlign, ad_ParaSpacing, ad_ParaHyphen;
    char              DocWinTitle[80];
    char              DocName[108];
    char              DocPath[256];
    char              DocDir[256];
    struct RenderContext *ad_Render;     /* the window's render context (band buffer), made by the object code */
    ULONG             ad_MarkPen;        /* the speller-mark slot glyph drawing takes by address */
    UWORD             ad_DisplayOptions; /* 0x10 smoothed glyphs */
    struct TextPara  *ad_CurPara;        /* the paragraph the rulers and menus show; NULL: refresh them */
    UBYTE             ad_GuideFlags;     /* guide boxes: 0x1 page, 0x2 section margins, 0x4 header/footer, 0x8 columns */
};

PLAT_EXTERN_C_END

#endif
