/* The window context and the document window data, as far as the modules built so far use them. The
 * application core owns both records and adds its fields when it is built. */
#ifndef SCRIBORA_APP_WINDOW_H
#define SCRIBORA_APP_WINDOW_H

#include "plat/exec.h"
#include "plat/qvshell.h"
#include "prefs/area.h"

PLAT_EXTERN_C_BEGIN

struct Window;
struct te;
struct Section;

/* the six scroll values of a window, window pixels */
#define WCS_TOTWIDTH  0
#define WCS_TOTHEIGHT 1
#define WCS_DSPWIDTH  2
#define WCS_DSPHEIGHT 3
#define WCS_TOP       4
#define WCS_LEFT      5

struct WinGUI {
    struct MemPool *gui_Pool;   /* the window's memory pool: text records come from it */
    WORD            gui_Modal;  /* non-zero while a modal requester is open */
};

struct WinContext {
    struct Window   *wc_Window;
    struct ShellApp *wc_App;
    APTR             wc_Data;        /* struct CTAppData for a document window */
    UBYTE           *wc_DrawInfo;    /* pen bytes: 0 guides, 1 text, 2 background, 3 page lines, 4 desk */
    struct WinGUI    wc_GUI;
    ULONG            wc_Attention;
    LONG             wc_Scroll[6];   /* WCS_ */
    APTR             wc_VScroller;
    APTR             wc_HScroller;
};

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
    APTR              ad_HyphRec;
    WORD              ad_HyphActive;
    char              DocWinTitle[80];
    char              DocName[108];
    char              DocPath[256];
    char              DocDir[256];
};

PLAT_EXTERN_C_END

#endif
