/* The document window data (wc_Data of a document window's context, plat/qvshell.h): zeroed by the shell,
 * sized by sizeof. The command hook comes first: the hook that cmd_Dispatch is handed is the window data.
 * Field groups of modules not built yet are added by them. */
#ifndef SCRIBORA_APP_WINDOW_H
#define SCRIBORA_APP_WINDOW_H

#include "plat/exec.h"
#include "plat/qvshell.h"
#include "prefs/area.h"
#include "text/undo.h"
#include "text/textmodel.h"
#include "app/pens.h"
#include "gui/layout.h"
#include "gui/strip.h"
#include "gui/bar.h"
#include "app/pointer.h"
#include "text/mouse.h"
#include "app/scroll.h"
#include "print/pdfprefs.h"
#include "styles/rulers.h"

PLAT_EXTERN_C_BEGIN

struct Window;
struct te;
struct Section;
struct RenderContext;
struct TextPara;
struct WinHandlerList;
struct SpellEngine;
struct MenuHandle;
struct TEData;

/* ad_DocStatus */
#define DOCSTATUS_NEW      0
#define DOCSTATUS_LOADED   1
#define DOCSTATUS_MODIFIED 2

/* ad_WinState */
#define WINSTATE_NOREDRAW     0x0001
#define WINSTATE_OLDPAGEEJECT 0x0400   /* the printer wants the old page-eject sequence */
#define WINSTATE_SIZEPREPARED 0x1000   /* the gadgets are off for a size change */
#define WINSTATE_CLOSING      0x2000   /* the window is going: its activations end, no caret hook runs */

/* the print run's choices */
struct PrintRun {
    WORD pr_Copies;
    WORD pr_Range;                       /* 0 all pages */
    WORD pr_First, pr_Last;              /* -1 none */
    WORD pr_Flag;
};

/* the mail merge's choices */
struct MergeRun {
    char mr_File[256];                   /* the data file */
    WORD mr_Selection;
    LONG mr_First, mr_Last;              /* records, -1 none */
};

/* ad_GuideFlags (bits 0-1 are stored with the document) */
#define GUIDEF_SNAP    0x1
#define GUIDEF_SHOW    0x2
#define GUIDEF_HITDIR  0xC   /* the direction of the hit guide */

/* ad_Busy */
#define ADBUSY_BUSY 0x01

struct CTAppData {
    struct Hook       ad_CmdHook;        /* cmd_Dispatch, data AppShared */
    struct te        *ad_CurTE;
    struct te        *ad_TextEdits[3];   /* body, right master, left master of the current section */
    struct Section   *ad_CurSection;
    struct List       ad_Sections;
    WORD              ad_SectionCount;
    WORD              ad_TextSectionCount;
    WORD              ad_CurSectionIndex; /* the current section's place in ad_Sections, from 0 */
    struct DataStream ad_DocFonts;       /* FontName records */
    UWORD             ad_DocFontCount;
    char              ad_DocTag[6];      /* the read document's tag ("VLOP3" ...), NUL-ended */
    struct DataStream ad_FontChanges;    /* fonts the reader renamed or moved: FontName pairs {as stored, as now} */
    struct DataStream ad_FontDefs;       /* the font cache */
    struct DocPrefsArea ad_Prefs;        /* the document's copies of the preference records */
    ULONG             ad_WinState;        /* 1 no redraw, 2 a modal requester is open, 0x100 save mode, 0x200 format
                                          * choice, 0x800 a template is being opened (WINSTATE_) */
    struct SpellEngine *ad_SpellEngine;
    WORD              ad_HyphActive;     /* 1 while hyphenation is active */
    struct UndoCtx    ad_Undo;           /* the window's one undo step */
    WORD              ad_AttrValue;      /* the value of the last attribute command */
    WORD              ad_ParaAlign, ad_ParaSpacing, ad_ParaHyphen;   /* the last paragraph command's value, 0-3 */
    char              DocWinTitle[80];
    char              DocName[108];
    char              DocPath[256];
    char              DocDir[256];
    struct RenderContext *ad_Render;     /* the window's render context (band buffer), made by the object code */
    ULONG             ad_MarkPen;        /* the speller-mark slot glyph drawing takes by address */
    UWORD             ad_DisplayOptions; /* 0x10 smoothed glyphs */
    struct TextPara  *ad_CurPara;        /* the paragraph the rulers and menus show; NULL: refresh them */
    UBYTE             ad_GuideBoxes;     /* guide boxes: 0x1 page, 0x2 section margins, 0x4 header/footer, 0x8 columns */

    struct WinHandlerList *ad_Handlers;
    APTR              ad_ObjectHolder;
    struct List       DeferredCmdQueue;  /* DeferredCmd nodes, first in first out */
    struct List       ad_SpareList;      /* the second list header the after-open step makes empty */
    struct MenuHandle *ad_MenuHandle;
    APTR              ad_ToolBar;        /* the tool bar panel */
    APTR              ad_ToolStrip;
    APTR              ad_ButtonBar;
    APTR              ad_PageTabs;
    APTR              ad_AslRequest;
    APTR              ad_SavedWindowPtr; /* pr_WindowPtr before the window, restored last */
    struct ModelessSlot ad_Slots[2];     /* two modeless slots, then ad_Modeless (attention closes those) */
    struct ModelessSlot ad_Modeless[3];
    WORD              ad_DocFormat;      /* the kind of file the document came from */
    QUAD              ad_FileSize;       /* the length of the file being opened, as the open measured it */
    WORD              ad_DocStatus;      /* DOCSTATUS_ */
    APTR              ad_MacroFuncs;     /* the MacroFunctionTable */
    UWORD             ad_Qualifiers;     /* the qualifiers a macro holds down (it sends them with 211) */
    UBYTE             ad_MacroFlags;     /* the macro library's modes: 0x1 micropoints, 0x2 no redraw */
    WORD              ad_PointerShape;   /* -1: none remembered */
    WORD              ad_DrawTool;       /* command 56: the drawing tool palette choice 0-3 */
    WORD              ad_ObjectMode;     /* the current tool 0-9 (command 57): 0 text, 1 pointer, 2-8 drawing, 9 crop */
    WORD              ad_RulerMode;      /* 0 top ruler, 1 both, 2 none */
    ULONG             ad_GuideFlags;     /* GUIDEF_: snap to the guides, show them, the hit guide's direction */
    APTR              ad_HitGuide;       /* the ruler guide marked under the pointer, or NULL */
    UBYTE             ad_FKeyTable[81];  /* by key slot + 1: 0 free, 1 a user item, 3 a paragraph style */
    WORD              ad_DisplayScale[2];    /* pixels per inch drawn now, after the zoom */
    WORD              ad_BaseResolution[2];  /* the display settings' resolution, unzoomed */
    struct DataStream ad_TabStream;      /* the tab-stop stream */
    struct PrefList   ad_IndexLists[3];  /* index entries and the two generated-content lists after it */
    struct PrefList   ad_GuideLists[2];  /* horizontal and vertical guides */
    struct PenTable   ad_Pens;
    UBYTE             ad_Busy;           /* ADBUSY_BUSY while a command, a key or an update is handled */
    UBYTE             ad_CtrlHeld;       /* 1 while Control is held */
    ULONG             ad_FirstChangeTime; /* seconds: first change since the save, or the last reminder */

    /* the window's face: com_InitDisplayData's boxes */
    struct DisplayLayout ad_Layout;
    struct StripState ad_Strip;          /* the strip's object is ad_ToolStrip */
    struct BarState   ad_Bar;            /* the button bar's panel; its object is ad_ButtonBar */
    WORD              ad_RulerMarkerX, ad_RulerMarkerY;   /* where the rulers' mouse markers were drawn */
    /* mouse input in the text (and the object tools' drags) */
    struct MouseInputState ad_MouseState;
    /* the section text edits and the window (text/teda.h; ad_EditPart and its button are the dispatcher's) */
    struct TEData    *ad_TEData;         /* the edit gadget */
    WORD              ad_ViewRect[4];    /* the text view in window pixels: left, top, right, bottom */
    ULONG             ad_ReleaseSecs, ad_ReleaseMicros;   /* the last button release in a text */

    /* the command dispatcher's */
    WORD              ad_EditPart;       /* 0 body text, 1 right master page, 2 left master page */
    WORD              ad_EditPartButton; /* the edit-part button of the tool bar's icon strip */
    WORD              ad_ViewScrolled;   /* 1 when the view was moved away from the caret */
    WORD              ad_GotoPage;       /* the page the Go to Page requester shows and edits */
    WORD              ad_ChangeMask;     /* the parts of the te's format attribute that ctm_ChangeFSS 30 applies */
    WORD              ad_FindFlags;      /* find options while no Find window is open: bit 1 case, bit 2 word */
    char              ad_FindText[20];   /* the search text while no Find window is open */
    struct TextAttr   ad_TypeSpecsAttr;  /* the character format chosen in the Type Specs dialog */
    struct TextPara   ad_RulerClip;      /* the ruler clipboard: the format commands 20 and 21 copy */

    WORD              ad_AskedValue;     /* the value a character or rotation request accepted */
    UBYTE             ad_FontChoice;     /* how the missing-fonts list says to resolve them */
    WORD              ad_ToolWords[2];   /* the tool states after ad_DrawTool and ad_ObjectMode the palette shows */

    /* the window's life: what is on the window (app/attach.h) */
    UWORD             ad_Attached;       /* ATTACH_ groups on the window */
    WORD              ad_RulersOn;       /* ruler gadgets on the window (2 or 3 by the ruler mode), 0 none */
    struct Gadget    *ad_RulerGadgets[3];   /* top ruler scale and whole, side ruler; made by the rulers */
    /* the rulers (styles/rulers.h): 0 the top ruler, 1 the side ruler; the numbers' bitmap and its port */
    struct RulerScale ad_Rulers[2];
    struct BitMap    *ad_RulerBitMap;
    struct RastPort  *ad_RulerRast;
    struct Gadget     ad_SizeBands[4];   /* while the window changes size: the strip's and the bar's bands, the
                                            tab strip's bottom and right bands */
    UWORD             ad_Banded;         /* bit k: ad_SizeBands[k] is on the window */
    UBYTE             ad_SkipDraw[3];    /* strip box, panel frame, bar separator: draws to skip (a resize drew them) */
    WORD              ad_ZoomAnchor[2];  /* the window position of the last zoom-tool click */
    struct PrintRun   ad_Print;
    struct MergeRun   ad_Merge;
    APTR              ad_PSJob;          /* the PostScript job while one is open (the print code sets it), else NULL */
    APTR              ad_PDFJob;         /* the PDF job likewise */
    WORD              ad_SnapLength, ad_SnapCount;   /* the snap step is length / count (1/720 inch) */

    struct PdfPrefs   ad_PDFPrefs;       /* the document's PDF settings */

    /* user macros */
    char             *ad_RexxLine;       /* the last ARexx line typed, from the window pool; NULL none */
    ULONG             ad_SenderFlags;    /* while an ARexx command runs: its sender's flags (REXXF_RESTRICTED) */

    /* the document file */
    UBYTE             ad_PartlyRead;     /* 1: the read left content out; saving over the file asks first */
    UBYTE             ad_TextUTF8;       /* 1: the document came from a UTF-8 text file; its export is UTF-8 */
    LONG              ad_TextUnshown;    /* that file's characters the document cannot hold ("?"), to be told */
    struct FileKey    ad_DocFile;        /* the file read or last saved (ctf_DocFileKey); fk_Key 0: none */
};
/* the zoom (5 % steps, 20 = 100 %) is the document's display settings' byte */
#define ad_Zoom ad_Prefs.dp_DispPrefs.dsp_Zoom
/* the resolution the document is drawn at (the text edits take it) is the display scale */
#define ad_ScreenXDpi ad_DisplayScale[0]
#define ad_ScreenYDpi ad_DisplayScale[1]
PLAT_STATIC_ASSERT(offsetof(struct CTAppData, ad_CmdHook) == 0, "the command hook starts the window data");

/* Fills a hook: the shell's entry glue when a function is given (else none), the function and the data. */
void ops_init(struct Hook *hook, HOOKFUNC function, APTR data);

PLAT_EXTERN_C_END

#endif
