/* intuition: screens, windows, IDCMP messages, gadgets, menus records, easy requesters, preferences.
 * The display behind it is the layer's own (headless by default). */
#ifndef PLAT_INTUITION_H
#define PLAT_INTUITION_H

#include "plat/exec.h"
#include "plat/utility.h"
#include "plat/graphics.h"
#include "plat/layers.h"
#include "plat/timer.h"

/* These records point at one another, so their names are declared before the first use. Requester
   is only ever used through pointers in this header, and code with nothing but these declarations
   can pass one along but not look inside it. */
struct Window;
struct Screen;
struct Gadget;
struct Menu;
struct MenuItem;
struct Requester;

/* ---- texts, images, borders ------------------------------------------------------------------- */

struct IntuiText {
    UBYTE  FrontPen, BackPen;
    UBYTE  DrawMode;
    WORD   LeftEdge, TopEdge;
    struct FontAttr *ITextFont;
    UBYTE *IText;
    /* Links further texts, so one IntuiText can describe a whole block. Each element has its own
       pens and edges, and NULL ends the chain, so a record must have this field set even when it
       stands alone. */
    struct IntuiText *NextText;
};

/* XY holds Count pairs of x and y, so the array needs twice Count words. A closed box takes five
   points, the first one repeated at the end, which makes ten words. Count is a signed byte, so a
   longer outline has to be split over NextBorder. */
struct Border {
    WORD   LeftEdge, TopEdge;
    UBYTE  FrontPen, BackPen;
    UBYTE  DrawMode;
    BYTE   Count;
    WORD  *XY;
    struct Border *NextBorder;
};

struct Image {
    WORD   LeftEdge, TopEdge;
    WORD   Width, Height;
    WORD   Depth;
    /* Every row is padded to whole words, so a plane takes ((Width + 15) / 16) * Height words. An
       image 20 wide, 10 high and 2 planes deep uses 2 words a row, 20 a plane and 40 in total. */
    UWORD *ImageData;       /* planes of 16-bit words, one after the other */
    /* PlanePick names the destination planes that receive the planes of ImageData, in order, and
       PlaneOnOff gives the constant bit for the planes not picked. With PlanePick 2 and PlaneOnOff
       1, a one-plane image is drawn in colours 1 and 3. */
    UBYTE  PlanePick, PlaneOnOff;
    struct Image *NextImage;
};

/* ---- gadgets ---------------------------------------------------------------------------------- */

struct Gadget {
    struct Gadget *NextGadget;
    WORD   LeftEdge, TopEdge;
    WORD   Width, Height;
    UWORD  Flags;
    UWORD  Activation;
    UWORD  GadgetType;
    /* Untyped because GFLG_GADGIMAGE in Flags decides whether this and SelectRender point at an
       Image or a Border. The compiler cannot check the match, so change the flag and the pointers
       together. */
    APTR   GadgetRender;
    APTR   SelectRender;
    struct IntuiText *GadgetText;
    LONG   MutualExclude;
    /* What this points at depends on the type number in GadgetType; for GTYP_PROPGADGET it is a
       PropInfo. Mask GadgetType with GTYP_GTYPEMASK and check it before casting. */
    APTR   SpecialInfo;
    UWORD  GadgetID;
    /* Not a pointer in every gadget: the one embedded in a DiskObject keeps the icon revision
       number here. Code that handles gadgets in general must know whose gadget it has before
       following it. */
    APTR   UserData;
};

struct PropInfo {
    UWORD Flags;
    UWORD HorizPot, VertPot;
    /* Bodies are the visible share scaled to 0..MAXBODY: 25 of 100 lines gives 65535 * 25 / 100 =
       16383. When everything fits, use MAXBODY rather than a computed value that would exceed 16
       bits. */
    UWORD HorizBody, VertBody;
    /* From here on the fields are working values that intuition derives from the gadget's size; a
       program reads them but does not set them up. */
    UWORD CWidth, CHeight;
    UWORD HPotRes, VPotRes;
    UWORD LeftBorder, TopBorder;
};

/* Gadget.Flags */
#define GFLG_GADGHIGHBITS 0x0003
/* The four highlight modes are numbers in a two-bit field, not separate flags. GFLG_GADGHNONE has
   both bits set, so testing only the GFLG_GADGHIMAGE bit would also accept it; mask with
   GFLG_GADGHIGHBITS and compare. */
#define GFLG_GADGHCOMP    0x0000
#define GFLG_GADGHBOX     0x0001
#define GFLG_GADGHIMAGE   0x0002
#define GFLG_GADGHNONE    0x0003
#define GFLG_GADGIMAGE    0x0004
#define GFLG_RELBOTTOM    0x0008
#define GFLG_RELRIGHT     0x0010
#define GFLG_RELWIDTH     0x0020
#define GFLG_RELHEIGHT    0x0040
#define GFLG_SELECTED     0x0080
#define GFLG_DISABLED     0x0100
#define GFLG_LABELMASK    0x3000
#define GFLG_TABCYCLE     0x0200
#define GFLG_STRINGEXTEND 0x0400
#define GFLG_IMAGEDISABLE 0x0800
#define GFLG_RELSPECIAL   0x4000
/* Same value as GACT_RELVERIFY and meant for that field. Put into Flags, the bit would select
   GFLG_GADGHBOX instead. */
#define GFLG_RELVERIFY    0x0001 /* (Activation) */

/* Gadget.Activation */
#define GACT_RELVERIFY    0x0001
/* GACT_IMMEDIATE reports the press as GADGETDOWN, while GACT_RELVERIFY reports GADGETUP only if
   the button is released over the gadget. A gadget with neither sends no such message. */
#define GACT_IMMEDIATE    0x0002
#define GACT_ENDGADGET    0x0004
#define GACT_FOLLOWMOUSE  0x0008
#define GACT_RIGHTBORDER  0x0010
#define GACT_LEFTBORDER   0x0020
#define GACT_TOPBORDER    0x0040
#define GACT_BOTTOMBORDER 0x0080
#define GACT_TOGGLESELECT 0x0100
#define GACT_STRINGCENTER 0x0200
#define GACT_STRINGRIGHT  0x0400
#define GACT_LONGINT      0x0800
#define GACT_ALTKEYMAP    0x1000
#define GACT_BOOLEXTEND   0x2000
/* Zero, so it cannot be tested with a mask: left alignment is the absence of both
   GACT_STRINGCENTER and GACT_STRINGRIGHT. */
#define GACT_STRINGLEFT   0x0000
#define GACT_ACTIVEGADGET 0x4000

/* Gadget.GadgetType */
#define GTYP_GADGETTYPE  0xFC00
#define GTYP_SYSGADGET   0x8000
#define GTYP_SCRGADGET   0x4000
#define GTYP_GZZGADGET   0x2000
#define GTYP_REQGADGET   0x1000
/* The system gadget kinds count upwards in bits 4 to 7 and are not single flags: GTYP_SDRAGGING
   equals GTYP_SIZING | GTYP_WDRAGGING. Mask with 0x00F0 and compare. GadgetType 0x8021, for
   example, splits into GTYP_SYSGADGET, GTYP_WDRAGGING and GTYP_BOOLGADGET. */
#define GTYP_SIZING      0x0010
#define GTYP_WDRAGGING   0x0020
#define GTYP_SDRAGGING   0x0030
#define GTYP_WUPFRONT    0x0040
#define GTYP_SUPFRONT    0x0050
#define GTYP_WDOWNBACK   0x0060
#define GTYP_SDOWNBACK   0x0070
#define GTYP_CLOSE       0x0080
/* The low three bits hold a number too. GTYP_PROPGADGET is 3 and so contains the bits of types 1
   and 2; compare only after masking with GTYP_GTYPEMASK. */
#define GTYP_BOOLGADGET  0x0001
#define GTYP_GADGET0002  0x0002
#define GTYP_PROPGADGET  0x0003
#define GTYP_STRGADGET   0x0004
#define GTYP_CUSTOMGADGET 0x0005
#define GTYP_GTYPEMASK   0x0007

/* PropInfo.Flags */
#define AUTOKNOB      0x0001
#define FREEHORIZ     0x0002
#define FREEVERT      0x0004
#define PROPBORDERLESS 0x0008
/* A state bit that intuition sets while the knob is held, unlike the FREE and AUTOKNOB bits, which
   the program chooses. Keep it in mind when comparing Flags as a whole. */
#define KNOBHIT       0x0100
#define PROPNEWLOOK   0x0010
#define MAXBODY       0xFFFF
#define MAXPOT        0xFFFF

/* ---- menus ------------------------------------------------------------------------------------ */

struct Menu {
    struct Menu *NextMenu;
    WORD   LeftEdge, TopEdge;
    WORD   Width, Height;
    UWORD  Flags;
    BYTE  *MenuName;
    struct MenuItem *FirstItem;
    /* Working space for intuition's menu drawing; a program building a Menu leaves these alone. */
    WORD   JazzX, JazzY, BeatX, BeatY;
};

struct MenuItem {
    struct MenuItem *NextItem;
    WORD   LeftEdge, TopEdge;
    WORD   Width, Height;
    UWORD  Flags;
    /* Bit n stands for item n of the same list, and selecting this item clears the check marks of
       those named. For three exclusive choices at positions 0 to 2, the first carries 0x6, the
       second 0x5 and the third 0x3. Inserting an item shifts the positions, so all masks must be
       redone. */
    LONG   MutualExclude;
    APTR   ItemFill;
    APTR   SelectFill;
    BYTE   Command;
    struct MenuItem *SubItem;
    /* Holds the menu number of the next item picked in the same menu session, or MENUNULL at the
       end. Read it before an action that may replace or free the strip, since the rest of the
       chain is lost with the items. */
    UWORD  NextSelect;
};

/* This and MIDRAWN belong to Menu.Flags and the values from CHECKIT on to MenuItem.Flags.
   MENUENABLED and CHECKIT share the value 0x0001, so using one in the other record compiles but
   means something else. */
#define MENUENABLED 0x0001
#define MIDRAWN     0x0100
#define CHECKIT     0x0001
#define ITEMTEXT    0x0002
#define COMMSEQ     0x0004
#define MENUTOGGLE  0x0008
#define ITEMENABLED 0x0010
/* Mask for a two-bit field. HIGHIMAGE is zero and HIGHNONE is both bits, so compare the masked
   value instead of testing single bits. */
#define HIGHFLAGS   0x00C0
#define HIGHIMAGE   0x0000
#define HIGHCOMP    0x0040
#define HIGHBOX     0x0080
#define HIGHNONE    0x00C0
#define CHECKED     0x0100
#define ISDRAWN     0x1000
#define HIGHITEM    0x2000
#define MENUTOGGLED 0x4000

/* The none values are all ones in their fields, which leaves titles 0-30, items 0-62 and sub-items
   0-30 usable. The three together fill the 16 bits and give exactly MENUNULL. */
#define NOMENU   0x001F
#define NOITEM   0x003F
#define NOSUB    0x001F
#define MENUNULL 0xFFFF
/* A menu number packs the title into bits 0-4, the item into bits 5-10 and the sub-item into bits
   11-15. Title 1, item 2 without a sub-item is 1 | 0x40 | 0xF800 = 0xF841, and these macros take
   it apart again into 1, 2 and NOSUB. */
#define MENUNUM(n) ((n) & 0x1F)
#define ITEMNUM(n) (((n) >> 5) & 0x003F)
#define SUBNUM(n)  (((n) >> 11) & 0x001F)
/* The SHIFT macros mask before shifting, so an index that is too large never spills into the
   neighbouring field but silently wraps: item 64 becomes item 0. */
#define SHIFTMENU(n) ((n) & 0x1F)
#define SHIFTITEM(n) (((n) & 0x3F) << 5)
#define SHIFTSUB(n)  (((n) & 0x1F) << 11)
#define FULLMENUNUM(menu, item, sub) (SHIFTSUB(sub) | SHIFTITEM(item) | SHIFTMENU(menu))

/* The menu description table the shell builds strips from (one entry per title, item or sub-item, ended by
 * NM_END); each built Menu and MenuItem carries the entry's nm_UserData right after its record. */
struct NewMenu {
    UBYTE        nm_Type;
    CONST_STRPTR nm_Label;        /* NM_BARLABEL for a separator */
    CONST_STRPTR nm_CommKey;      /* the Amiga-key shortcut, or NULL */
    UWORD        nm_Flags;
    LONG         nm_MutualExclude;
    APTR         nm_UserData;
};

#define NM_END      0
#define NM_TITLE    1
#define NM_ITEM     2
#define NM_SUB      3
/* A bit to be added to an entry's type so that the entry is skipped, while its lower bits still
   tell the kind. It must not be confused with NM_END, which ends the table. */
#define NM_IGNORE   64
#define IM_ITEM     (NM_ITEM | 0x80)
#define IM_SUB      (NM_SUB | 0x80)
/* An address of all ones that is no real string. Compare nm_Label with it before reading any
   characters. The step through IPTR gives the constant the full width of a pointer. */
#define NM_BARLABEL ((CONST_STRPTR)(IPTR)-1)
/* These two have the same bit values as MENUENABLED and ITEMENABLED but the opposite sense, so
   nm_Flags cannot be copied into a Menu or MenuItem unchanged: the enable bit has to be inverted.
   NM_COMMANDSTRING likewise shares its bit with HIGHBOX and must be stripped. */
#define NM_MENUDISABLED  0x0001
#define NM_ITEMDISABLED  0x0010
#define NM_COMMANDSTRING 0x0080
/* Reads the pointer-sized slot directly behind the record. It is there only when the strip was
   allocated with that extra room; on a plain static Menu or MenuItem the macro reaches past the
   object. The result can also be assigned to. */
#define GTMENU_USERDATA(menu)     (*((APTR *)(((struct Menu *)(menu)) + 1)))
#define GTMENUITEM_USERDATA(item) (*((APTR *)(((struct MenuItem *)(item)) + 1)))

/* ---- IDCMP messages --------------------------------------------------------------------------- */

struct IntuiMessage {
    /* First member, so that the Message taken from a port can be cast to an IntuiMessage. The
       record goes back to intuition with ReplyMsg, so copy out the fields still needed before
       replying. */
    struct Message ExecMessage;
    ULONG  Class;
    /* Meaning depends on Class: a packed menu number for IDCMP_MENUPICK, a value such as
       SELECTDOWN for IDCMP_MOUSEBUTTONS. Check Class first. */
    UWORD  Code;
    UWORD  Qualifier;
    APTR   IAddress;       /* RAWKEY: the previous-key data, kept inside the message */
    WORD   MouseX, MouseY; /* window-relative */
    ULONG  Seconds, Micros;
    struct Window *IDCMPWindow;
    struct IntuiMessage *SpecialLink;
};

/* Each class is a bit of its own, so a window's IDCMPFlags is the OR of the wanted ones while a
   message's Class has one of them. The VERIFY classes make intuition wait for the reply, so a
   program asking for them must answer promptly and must not call anything that needs intuition to
   move on first. */
#define IDCMP_SIZEVERIFY     0x00000001
#define IDCMP_NEWSIZE        0x00000002
#define IDCMP_REFRESHWINDOW  0x00000004
#define IDCMP_MOUSEBUTTONS   0x00000008
#define IDCMP_MOUSEMOVE      0x00000010
#define IDCMP_GADGETDOWN     0x00000020
#define IDCMP_GADGETUP       0x00000040
#define IDCMP_REQSET         0x00000080
#define IDCMP_MENUPICK       0x00000100
#define IDCMP_CLOSEWINDOW    0x00000200
#define IDCMP_RAWKEY         0x00000400
#define IDCMP_REQVERIFY      0x00000800
#define IDCMP_REQCLEAR       0x00001000
#define IDCMP_MENUVERIFY     0x00002000
#define IDCMP_NEWPREFS       0x00004000
#define IDCMP_DISKINSERTED   0x00008000
#define IDCMP_DISKREMOVED    0x00010000
#define IDCMP_WBENCHMESSAGE  0x00020000
#define IDCMP_ACTIVEWINDOW   0x00040000
#define IDCMP_INACTIVEWINDOW 0x00080000
#define IDCMP_DELTAMOVE      0x00100000
#define IDCMP_VANILLAKEY     0x00200000
#define IDCMP_INTUITICKS     0x00400000
#define IDCMP_IDCMPUPDATE    0x00800000
#define IDCMP_MENUHELP       0x01000000
#define IDCMP_CHANGEWINDOW   0x02000000
#define IDCMP_GADGETHELP     0x04000000
#define IDCMP_LONELYMESSAGE  0x80000000

/* MENUVERIFY codes */
#define MENUHOT    0x0001
/* Written by the program into the Code of a MENUVERIFY message before replying, to keep the menus
   from opening. */
#define MENUCANCEL 0x0002
#define MENUWAITING 0x0003
/* mouse button codes (IECODE_*) */
#define SELECTDOWN 0x68
/* A release is its press code with 0x80 added: 0x68 | 0x80 = 0xE8. The same holds for the other
   two buttons. */
#define SELECTUP   0xE8
#define MENUDOWN   0x69
#define MENUUP     0xE9
#define MIDDLEDOWN 0x6A
#define MIDDLEUP   0xEA

/* ---- windows ---------------------------------------------------------------------------------- */

struct Window {
    struct Window *NextWindow;
    WORD   LeftEdge, TopEdge;
    WORD   Width, Height;
    /* Y stands before X here, as it does in Screen and IntuitionBase but not in IntuiMessage.
       Positional initialisers and copies by order must respect that. */
    WORD   MouseY, MouseX;
    WORD   MinWidth, MinHeight;
    UWORD  MaxWidth, MaxHeight;
    ULONG  Flags;               /* read at every event: the program changes it in place */
    struct Menu *MenuStrip;
    UBYTE *Title;
    struct Requester *FirstRequest;
    struct Requester *DMRequest;
    WORD   ReqCount;
    struct Screen *WScreen;
    struct RastPort *RPort;
    /* Width and Height include the borders. The inner width is Width - BorderLeft - BorderRight,
       so 200 with borders of 4 and 18 leaves 178, and drawing in an ordinary window starts at
       BorderLeft, BorderTop. */
    BYTE   BorderLeft, BorderTop, BorderRight, BorderBottom;
    struct RastPort *BorderRPort;
    struct Gadget *FirstGadget;
    struct Window *Parent, *Descendant;
    UWORD *Pointer;
    BYTE   PtrHeight, PtrWidth;
    BYTE   XOffset, YOffset;
    ULONG  IDCMPFlags;
    /* Exists only while the window asks for some IDCMP class. ModifyIDCMP with 0 takes the port
       away and a later call may create another, so do not keep the pointer or its signal bit
       across such calls. */
    struct MsgPort *UserPort;
    struct MsgPort *WindowPort;
    struct IntuiMessage *MessageKey;
    UBYTE  DetailPen, BlockPen;
    struct Image *CheckMark;
    UBYTE *ScreenTitle;
    WORD   GZZMouseX, GZZMouseY;
    WORD   GZZWidth, GZZHeight;
    UBYTE *ExtData;
    BYTE  *UserData;
    struct Layer *WLayer;
    struct TextFont *IFont;
    ULONG  MoreFlags;
    APTR   wd_Private;          /* the layer's own window record */
};

#define WFLG_SIZEGADGET    0x00000001
#define WFLG_DRAGBAR       0x00000002
#define WFLG_DEPTHGADGET   0x00000004
#define WFLG_CLOSEGADGET   0x00000008
#define WFLG_SIZEBRIGHT    0x00000010
#define WFLG_SIZEBBOTTOM   0x00000020
/* Mask of the two-bit refresh mode. WFLG_SMART_REFRESH is zero and WFLG_OTHER_REFRESH contains
   both other modes, so mask and compare. */
#define WFLG_REFRESHBITS   0x000000C0
#define WFLG_SMART_REFRESH 0x00000000
#define WFLG_SIMPLE_REFRESH 0x00000040
#define WFLG_SUPER_BITMAP  0x00000080
#define WFLG_OTHER_REFRESH 0x000000C0
#define WFLG_BACKDROP      0x00000100
#define WFLG_REPORTMOUSE   0x00000200
#define WFLG_GIMMEZEROZERO 0x00000400
#define WFLG_BORDERLESS    0x00000800
#define WFLG_ACTIVATE      0x00001000
/* A state that intuition maintains, unlike WFLG_ACTIVATE, which is a request made on opening.
   Programs read it and do not set it. */
#define WFLG_WINDOWACTIVE  0x00002000
#define WFLG_INREQUEST     0x00004000
#define WFLG_MENUSTATE     0x00008000
#define WFLG_RMBTRAP       0x00010000
#define WFLG_NOCAREREFRESH 0x00020000
#define WFLG_NW_EXTENDED   0x00040000
#define WFLG_NEWLOOKMENUS  0x00200000
#define WFLG_WINDOWREFRESH 0x01000000
#define WFLG_WBENCHWINDOW  0x02000000
#define WFLG_WINDOWTICKED  0x04000000
#define WFLG_VISITOR       0x08000000
#define WFLG_ZOOMED        0x10000000
#define WFLG_HASZOOM       0x20000000

/* OpenWindowTagList tags */
#define WA_Dummy         (TAG_USER + 99)
#define WA_Left          (WA_Dummy + 1)
#define WA_Top           (WA_Dummy + 2)
#define WA_Width         (WA_Dummy + 3)
#define WA_Height        (WA_Dummy + 4)
#define WA_DetailPen     (WA_Dummy + 5)
#define WA_BlockPen      (WA_Dummy + 6)
#define WA_IDCMP         (WA_Dummy + 7)
#define WA_Flags         (WA_Dummy + 8)
#define WA_Gadgets       (WA_Dummy + 9)
#define WA_Checkmark     (WA_Dummy + 10)
#define WA_Title         (WA_Dummy + 11)
#define WA_ScreenTitle   (WA_Dummy + 12)
#define WA_CustomScreen  (WA_Dummy + 13)
#define WA_SuperBitMap   (WA_Dummy + 14)
#define WA_MinWidth      (WA_Dummy + 15)
#define WA_MinHeight     (WA_Dummy + 16)
#define WA_MaxWidth      (WA_Dummy + 17)
#define WA_MaxHeight     (WA_Dummy + 18)
/* The inner sizes leave out the borders, which are added on opening: 640 with side borders of 4
   and 18 makes a window 662 wide. */
#define WA_InnerWidth    (WA_Dummy + 19)
#define WA_InnerHeight   (WA_Dummy + 20)
#define WA_PubScreenName (WA_Dummy + 21)
#define WA_PubScreen     (WA_Dummy + 22)
#define WA_PubScreenFallBack (WA_Dummy + 23)
#define WA_WindowName    (WA_Dummy + 24)
#define WA_Colors        (WA_Dummy + 25)
#define WA_Zoom          (WA_Dummy + 26)
#define WA_MouseQueue    (WA_Dummy + 27)
#define WA_BackFill      (WA_Dummy + 28)
#define WA_RptQueue      (WA_Dummy + 29)
#define WA_SizeGadget    (WA_Dummy + 30)
#define WA_DragBar       (WA_Dummy + 31)
#define WA_DepthGadget   (WA_Dummy + 32)
#define WA_CloseGadget   (WA_Dummy + 33)
#define WA_Backdrop      (WA_Dummy + 34)
#define WA_ReportMouse   (WA_Dummy + 35)
#define WA_NoCareRefresh (WA_Dummy + 36)
#define WA_Borderless    (WA_Dummy + 37)
#define WA_Activate      (WA_Dummy + 38)
#define WA_RMBTrap       (WA_Dummy + 39)
#define WA_WBenchWindow  (WA_Dummy + 40)
#define WA_SimpleRefresh (WA_Dummy + 41)
#define WA_SmartRefresh  (WA_Dummy + 42)
#define WA_SizeBRight    (WA_Dummy + 43)
#define WA_SizeBBottom   (WA_Dummy + 44)
#define WA_AutoAdjust    (WA_Dummy + 45)
#define WA_GimmeZeroZero (WA_Dummy + 46)
#define WA_MenuHelp      (WA_Dummy + 47)
#define WA_NewLookMenus  (WA_Dummy + 48)
#define WA_AmigaKey      (WA_Dummy + 49)
#define WA_NotifyDepth   (WA_Dummy + 50)
/* The numbering skips 51, so a table indexed by tag - WA_Dummy needs an empty slot there. */
#define WA_Pointer       (WA_Dummy + 52)
#define WA_BusyPointer   (WA_Dummy + 53)
#define WA_PointerDelay  (WA_Dummy + 54)
#define WA_TabletMessages (WA_Dummy + 55)
#define WA_HelpGroup     (WA_Dummy + 56)
#define WA_HelpGroupWindow (WA_Dummy + 57)

/* ---- screens ---------------------------------------------------------------------------------- */

struct Screen {
    struct Screen *NextScreen;
    struct Window *FirstWindow;
    WORD   LeftEdge, TopEdge;
    WORD   Width, Height;
    WORD   MouseY, MouseX;
    UWORD  Flags;
    UBYTE *Title;
    UBYTE *DefaultTitle;
    BYTE   BarHeight, BarVBorder, BarHBorder, MenuVBorder, MenuHBorder;
    BYTE   WBorTop, WBorLeft, WBorRight, WBorBottom;
    struct FontAttr *Font;
    struct ViewPort ViewPort;
    struct RastPort RastPort;
    struct BitMap   BitMap;       /* the classic 8-plane record; deeper/chunky screens use RastPort.BitMap */
    struct Layer_Info LayerInfo;
    struct Gadget *FirstGadget;
    UBYTE  DetailPen, BlockPen;
    UWORD  SaveColor0;
    struct Layer *BarLayer;
    UBYTE *ExtData;
    UBYTE *UserData;
    APTR   sc_Private;            /* the layer's own screen record */
    UBYTE  sc_Reserved[256];      /* GetScreenData copies 640 bytes of this record */
};
/* sc_Reserved pads the record up to this size. When fields are added or removed, its length may
   change only as long as this check still holds; otherwise the copy would read past the end of the
   Screen. */
PLAT_STATIC_ASSERT(sizeof(struct Screen) >= 640, "GetScreenData copies 640 bytes of a Screen");

/* Screen.Flags */
#define WBENCHSCREEN   0x0001
#define PUBLICSCREEN   0x0002
/* The type is a number in the low four bits, and this value has all of them set. A bare bit test
   for WBENCHSCREEN or PUBLICSCREEN would therefore also match a custom screen; compare Flags &
   SCREENTYPE instead. */
#define CUSTOMSCREEN   0x000F
#define SCREENTYPE     0x000F
#define SHOWTITLE      0x0010
#define BEEPING        0x0020
#define CUSTOMBITMAP   0x0040
#define SCREENBEHIND   0x0080
#define SCREENQUIET    0x0100
#define SCREENHIRES    0x0200

struct NewScreen {
    WORD   LeftEdge, TopEdge, Width, Height, Depth;
    UBYTE  DetailPen, BlockPen;
    UWORD  ViewModes;
    UWORD  Type;
    struct FontAttr *Font;
    UBYTE *DefaultTitle;
    struct Gadget *Gadgets;
    struct BitMap *CustomBitMap;
};

/* Repeats NewScreen field for field so that its address can be passed where a NewScreen is
   expected. Any change to one record must be made in the other, or Extension and the fields before
   it are read from the wrong place. */
struct ExtNewScreen {
    WORD   LeftEdge, TopEdge, Width, Height, Depth;
    UBYTE  DetailPen, BlockPen;
    UWORD  ViewModes;
    UWORD  Type;
    struct FontAttr *Font;
    UBYTE *DefaultTitle;
    struct Gadget *Gadgets;
    struct BitMap *CustomBitMap;
    struct TagItem *Extension;
};
/* Goes into Type, outside the SCREENTYPE bits, and announces that Extension is present. Do not set
   it on a plain NewScreen, which ends before that field. */
#define NS_EXTENDED 0x1000

/* The highest screen tag, SA_MinimizeISG, is TAG_USER + 73 and the lowest window tag, WA_Left, is
   TAG_USER + 100, so the two ranges do not meet. Offsets 0x15 and 0x28 are unused. */
#define SA_Dummy       (TAG_USER + 32)
#define SA_Left        (SA_Dummy + 0x0001)
#define SA_Top         (SA_Dummy + 0x0002)
#define SA_Width       (SA_Dummy + 0x0003)
#define SA_Height      (SA_Dummy + 0x0004)
#define SA_Depth       (SA_Dummy + 0x0005)
#define SA_DetailPen   (SA_Dummy + 0x0006)
#define SA_BlockPen    (SA_Dummy + 0x0007)
#define SA_Title       (SA_Dummy + 0x0008)
#define SA_Colors      (SA_Dummy + 0x0009)
#define SA_ErrorCode   (SA_Dummy + 0x000A)
#define SA_Font        (SA_Dummy + 0x000B)
#define SA_SysFont     (SA_Dummy + 0x000C)
#define SA_Type        (SA_Dummy + 0x000D)
#define SA_BitMap      (SA_Dummy + 0x000E)
#define SA_PubName     (SA_Dummy + 0x000F)
#define SA_PubSig      (SA_Dummy + 0x0010)
#define SA_PubTask     (SA_Dummy + 0x0011)
#define SA_DisplayID   (SA_Dummy + 0x0012)
#define SA_DClip       (SA_Dummy + 0x0013)
#define SA_Overscan    (SA_Dummy + 0x0014)
#define SA_ShowTitle   (SA_Dummy + 0x0016)
#define SA_Behind      (SA_Dummy + 0x0017)
#define SA_Quiet       (SA_Dummy + 0x0018)
#define SA_AutoScroll  (SA_Dummy + 0x0019)
#define SA_Pens        (SA_Dummy + 0x001A)
#define SA_FullPalette (SA_Dummy + 0x001B)
#define SA_ColorMapEntries (SA_Dummy + 0x001C)
#define SA_Parent      (SA_Dummy + 0x001D)
#define SA_Draggable   (SA_Dummy + 0x001E)
#define SA_Exclusive   (SA_Dummy + 0x001F)
#define SA_SharePens   (SA_Dummy + 0x0020)
#define SA_BackFill    (SA_Dummy + 0x0021)
#define SA_Interleaved (SA_Dummy + 0x0022)
#define SA_Colors32    (SA_Dummy + 0x0023)
#define SA_VideoControl (SA_Dummy + 0x0024)
#define SA_FrontChild  (SA_Dummy + 0x0025)
#define SA_BackChild   (SA_Dummy + 0x0026)
#define SA_LikeWorkbench (SA_Dummy + 0x0027)
#define SA_MinimizeISG (SA_Dummy + 0x0029)

struct ColorSpec {
    WORD  ColorIndex;    /* -1 ends the table */
    /* An 8-bit component is reduced by dropping its low four bits: the colour FF8800 becomes 15,
       8, 0. */
    UWORD Red, Green, Blue;   /* 4 bits each */
};

/* DrawInfo pens */
#define DETAILPEN        0
/* These are indexes into dri_Pens, not colours; the entry found there is the pen to draw with.
   Check an index against dri_NumPens before using it, since the array is as long as that field
   says. */
#define BLOCKPEN         1
#define TEXTPEN          2
#define SHINEPEN         3
#define SHADOWPEN        4
#define FILLPEN          5
#define FILLTEXTPEN      6
#define BACKGROUNDPEN    7
#define HIGHLIGHTTEXTPEN 8
#define BARDETAILPEN     9
#define BARBLOCKPEN      10
#define BARTRIMPEN       11
#define NUMDRIPENS       12

struct DrawInfo {
    UWORD  dri_Version;
    UWORD  dri_NumPens;
    UWORD *dri_Pens;
    struct TextFont *dri_Font;
    UWORD  dri_Depth;
    struct { UWORD X; UWORD Y; } dri_Resolution;
    ULONG  dri_Flags;
    struct Image *dri_CheckMark;
    struct Image *dri_AmigaKey;
    ULONG  dri_Reserved[5];
};

/* PubScreenStatus flags */
#define PSNF_PRIVATE 0x0001

/* ---- easy requesters, preferences ------------------------------------------------------------- */

struct EasyStruct {
    /* Set to sizeof(struct EasyStruct) by the caller, which lets the callee tell how much of the
       record is there. */
    ULONG  es_StructSize;
    ULONG  es_Flags;
    CONST_STRPTR es_Title;
    CONST_STRPTR es_TextFormat;
    /* With "Save|Discard|Cancel" the answers are 1, 2 and 0 from left to right, so the button that
       backs out belongs last. A text with a single button always answers 0. */
    CONST_STRPTR es_GadgetFormat;   /* texts joined by "|" */
};

#define FILENAME_SIZE 30
/* Counts words: a control pair, 16 lines of two plane words and an end pair make 36. A pointer of
   another height h needs (h + 2) * 2 words. */
#define POINTERSIZE   ((1 + 16 + 1) * 2)

/* GetPrefs and SetPrefs take a byte count, so callers may transfer only the leading part of the
   record. The field order therefore matters: moving a field changes what a shorter copy contains. */
struct Preferences {
    BYTE   FontHeight;
    UBYTE  PrinterPort;
    UWORD  BaudRate;
    struct TimeVal KeyRptSpeed;
    struct TimeVal KeyRptDelay;
    struct TimeVal DoubleClick;
    UWORD  PointerMatrix[POINTERSIZE];
    BYTE   XOffset, YOffset;
    UWORD  color17, color18, color19;
    UWORD  PointerTicks;
    UWORD  color0, color1, color2, color3;
    BYTE   ViewXOffset, ViewYOffset;
    WORD   ViewInitX, ViewInitY;
    BOOL   EnableCLI;
    UWORD  PrinterType;
    UBYTE  PrinterFilename[FILENAME_SIZE];
    UWORD  PrintPitch;
    UWORD  PrintQuality;
    UWORD  PrintSpacing;
    UWORD  PrintLeftMargin;
    UWORD  PrintRightMargin;
    UWORD  PrintImage;
    UWORD  PrintAspect;
    UWORD  PrintShade;
    WORD   PrintThreshold;
    UWORD  PaperSize;
    UWORD  PaperLength;
    UWORD  PaperType;
    UBYTE  SerRWBits, SerStopBuf, SerParShk;
    UBYTE  LaceWB;
    UBYTE  Pad[12];
    UBYTE  PrtDevName[16];
    UBYTE  DefaultPrtUnit;
    UBYTE  DefaultSerUnit;
    BYTE   RowSizeChange, ColumnSizeChange;
    UWORD  PrintFlags;
    UWORD  PrintMaxWidth, PrintMaxHeight;
    UBYTE  PrintDensity;
    UBYTE  PrintXOffset;
    UWORD  wb_Width, wb_Height;
    UBYTE  wb_Depth;
    UBYTE  ext_size;
};

/* printer preference values */
#define PICA   0x000
/* Printer values belong to separate fields and reuse the same numbers, zero included, so compare
   each with its own field and do not combine them into one. */
#define ELITE  0x400
#define FINE   0x800
#define DRAFT  0x000
#define LETTER 0x100
#define SIX_LPI   0x000
#define EIGHT_LPI 0x200
#define IMAGE_POSITIVE 0x00
#define IMAGE_NEGATIVE 0x01
#define ASPECT_HORIZ 0x00
#define ASPECT_VERT  0x01
#define SHADE_BW        0x00
#define SHADE_GREYSCALE 0x01
#define SHADE_COLOR     0x02
#define US_LETTER 0x00
#define US_LEGAL  0x10
#define N_TRACTOR 0x20
#define W_TRACTOR 0x30
#define CUSTOM    0x40
#define FANFOLD 0x00
#define SINGLE  0x80

struct IntuitionBase {
    /* Must stay first, because OpenLibrary answers a Library pointer that is cast to this record. */
    struct Library LibNode;
    struct Window *ActiveWindow;
    struct Screen *ActiveScreen;
    struct Screen *FirstScreen;
    ULONG  Flags;
    WORD   MouseY, MouseX;
    ULONG  Seconds, Micros;
};

PLAT_EXTERN_C_BEGIN

/* screens */
struct Screen *OpenScreen(const struct NewScreen *newScreen);
struct Screen *OpenScreenTagList(const struct NewScreen *newScreen, const struct TagItem *tagList);
BOOL  CloseScreen(struct Screen *screen);
struct Screen *LockPubScreen(CONST_STRPTR name);
/* Each successful LockPubScreen needs one unlock, or the screen can never be closed. The screen is
   identified by name, or by the pointer when name is NULL. */
void  UnlockPubScreen(CONST_STRPTR name, struct Screen *screen);
UWORD PubScreenStatus(struct Screen *screen, UWORD statusFlags);
ULONG OpenWorkBench(void);
BOOL  GetScreenData(APTR buffer, ULONG size, ULONG type, const struct Screen *screen);
void  ScreenToFront(struct Screen *screen);
void  ScreenToBack(struct Screen *screen);
/* Rebuilds the display data of one screen only; RethinkDisplay afterwards merges the screens and
   shows the result. */
LONG  MakeScreen(struct Screen *screen);
LONG  RethinkDisplay(void);
struct DrawInfo *GetScreenDrawInfo(struct Screen *screen);
void  FreeScreenDrawInfo(struct Screen *screen, struct DrawInfo *drawInfo);

/* windows */
struct Window *OpenWindowTagList(const void *newWindow, const struct TagItem *tagList);
void  CloseWindow(struct Window *window);
/* Going from 0 to some classes creates the port and can fail, so check the answer before waiting
   on UserPort. */
BOOL  ModifyIDCMP(struct Window *window, ULONG flags);
void  ActivateWindow(struct Window *window);
void  WindowToFront(struct Window *window);
void  WindowToBack(struct Window *window);
void  MoveWindow(struct Window *window, LONG dx, LONG dy);
void  SizeWindow(struct Window *window, LONG dx, LONG dy);
void  ChangeWindowBox(struct Window *window, LONG left, LONG top, LONG width, LONG height);
void  ZipWindow(struct Window *window);
BOOL  WindowLimits(struct Window *window, LONG minWidth, LONG minHeight, ULONG maxWidth, ULONG maxHeight);
void  SetWindowTitles(struct Window *window, CONST_STRPTR windowTitle, CONST_STRPTR screenTitle);
void  RefreshWindowFrame(struct Window *window);
void  BeginRefresh(struct Window *window);
/* Must follow every BeginRefresh. Pass FALSE when only part of the damage was redrawn, so that the
   rest stays marked for a further pass. */
void  EndRefresh(struct Window *window, BOOL complete);

/* gadgets */
UWORD AddGadget(struct Window *window, struct Gadget *gadget, ULONG position);
UWORD AddGList(struct Window *window, struct Gadget *gadget, ULONG position, LONG numGad, struct Requester *requester);
UWORD RemoveGadget(struct Window *window, struct Gadget *gadget);
/* Take gadgets off the list before changing their position or type, then add them again and
   refresh them, since neither adding nor removing redraws anything. */
UWORD RemoveGList(struct Window *window, struct Gadget *gadget, LONG numGad);
void  RefreshGadgets(struct Gadget *gadgets, struct Window *window, struct Requester *requester);
void  RefreshGList(struct Gadget *gadgets, struct Window *window, struct Requester *requester, LONG numGad);
void  OnGadget(struct Gadget *gadget, struct Window *window, struct Requester *requester);
void  OffGadget(struct Gadget *gadget, struct Window *window, struct Requester *requester);
void  ModifyProp(struct Gadget *gadget, struct Window *window, struct Requester *requester, ULONG flags,
                 ULONG horizPot, ULONG vertPot, ULONG horizBody, ULONG vertBody);
/* Unlike ModifyProp, it limits the redraw to numGad gadgets; 1 redraws just this one and avoids
   flicker in the rest of the list. */
void  NewModifyProp(struct Gadget *gadget, struct Window *window, struct Requester *requester, ULONG flags,
                    ULONG horizPot, ULONG vertPot, ULONG horizBody, ULONG vertBody, LONG numGad);

/* menus */
BOOL  SetMenuStrip(struct Window *window, struct Menu *menu);
/* A quicker way to reattach a strip that was set before and in which only CHECKED and ITEMENABLED
   bits changed. After any other change use SetMenuStrip, which works out the layout again. */
BOOL  ResetMenuStrip(struct Window *window, struct Menu *menu);
/* Call this before altering or freeing the strip, and before closing the window. */
void  ClearMenuStrip(struct Window *window);
/* Turns a picked code into its item, or NULL for MENUNULL. A pick is handled by looping until
   MENUNULL: look up the item, act on it, then go on with its NextSelect. */
struct MenuItem *ItemAddress(const struct Menu *menuStrip, ULONG menuNumber);
void  OnMenu(struct Window *window, ULONG menuNumber);
void  OffMenu(struct Window *window, ULONG menuNumber);

/* pointers: sprite data of two control words, then two 16-bit plane words a line, then two end words */
void  SetPointer(struct Window *window, UWORD *pointer, LONG height, LONG width, LONG xOffset, LONG yOffset);
void  ClearPointer(struct Window *window);
void  SetWindowPointerA(struct Window *window, const struct TagItem *taglist);

/* easy requesters: the rightmost button answers 0, the others 1..n-1 from the left; the body and the gadget
 * texts are format strings over the argument array (64-bit slots, as RawDoFmt reads them) */
LONG  EasyRequestArgs(struct Window *window, const struct EasyStruct *easyStruct, ULONG *idcmpPtr, const APTR args);
struct Window *BuildEasyRequestArgs(struct Window *window, const struct EasyStruct *easyStruct, ULONG idcmp,
                                    const APTR args);
/* Used in a loop on the window from BuildEasyRequestArgs: -2 means nothing decisive has happened
   yet, -1 that one of the caller's IDCMP classes arrived, and 0 or more is the button. End with
   FreeSysRequest in every case. */
LONG  SysReqHandler(struct Window *window, ULONG *idcmpPtr, BOOL waitInput);
void  FreeSysRequest(struct Window *window);
BOOL  AutoRequest(struct Window *window, const struct IntuiText *body, const struct IntuiText *posText,
                  const struct IntuiText *negText, ULONG posFlags, ULONG negFlags, ULONG width, ULONG height);

/* drawing helpers */
LONG  IntuiTextLength(const struct IntuiText *iText);
void  PrintIText(struct RastPort *rp, const struct IntuiText *iText, LONG left, LONG top);
void  DrawImage(struct RastPort *rp, const struct Image *image, LONG left, LONG top);
void  DrawBorder(struct RastPort *rp, const struct Border *border, LONG left, LONG top);
void  EraseImage(struct RastPort *rp, const struct Image *image, LONG left, LONG top);

/* time, beeps, preferences */
void  CurrentTime(ULONG *seconds, ULONG *micros);
/* The earlier click comes first. The two times are compared with the DoubleClick interval of the
   preferences, so swapped arguments give a wrong answer. */
BOOL  DoubleClick(ULONG sSeconds, ULONG sMicros, ULONG cSeconds, ULONG cMicros);
void  DisplayBeep(struct Screen *screen);
struct Preferences *GetPrefs(struct Preferences *prefBuffer, LONG size);
struct Preferences *GetDefPrefs(struct Preferences *prefBuffer, LONG size);
struct Preferences *SetPrefs(const struct Preferences *prefBuffer, LONG size, BOOL inform);
/* Hold the lock only while copying fields such as ActiveWindow out of IntuitionBase, call no
   intuition function that may wait meanwhile, and hand the returned value to UnlockIBase. */
ULONG LockIBase(ULONG dontknow);
void  UnlockIBase(ULONG ibLock);

/* ---- the layer's own calls ---- */

/* intuition's static base (what OpenLibrary("intuition.library") answers) */
struct IntuitionBase *rt_IntuitionBase(void);
/* The screen point of a menu title (item NOITEM), an item or a sub-item of the window's strip, for tests. */
BOOL  rt_MenuPoint(struct Window *window, ULONG menuNumber, LONG *x, LONG *y);
/* Sends the window a MENUPICK with this code (a menu number whose NextSelect chain is the strip's), as a pick
 * would, for tests; FALSE when the window is closed or does not ask for MENUPICK. */
BOOL  rt_PostMenuPick(struct Window *window, UWORD code);
/* A window without a menu strip of its own (a floating palette) shows the menus of `menus`: the right button
 * pressed in it activates `menus` and opens that window's strip, whose pick goes to it. NULL: none. */
void  rt_SetMenuWindow(struct Window *window, struct Window *menus);
/* The pointer a window shows: 0 the normal one, 1 the busy pointer, 2 an image set with SetPointer. */
ULONG rt_PointerKind(const struct Window *window);
/* DisplayBeep calls that reached a screen since it opened */
ULONG rt_BeepCount(const struct Screen *screen);

/* Input for the input server, as a keyboard or mouse would give it: IECLASS_RAWKEY (ie_Code with
 * IECODE_UP_PREFIX on release; the qualifier keys' own codes change the qualifier state),
 * IECLASS_RAWMOUSE (ie_X/ie_Y the pointer's absolute screen position; ie_Code a button code or
 * IECODE_NOBUTTON for a move) and IECLASS_TIMER (one tick). Queued; the server thread handles it. */
struct InputEvent;
/* Returns before the event has taken effect, so a test that looks at windows or menus straight
   afterwards races with the server thread; wait for rt_InputIdle or rt_IntuitionSettled first. */
void  rt_InjectInput(const struct InputEvent *event);
/* TRUE when every injected event has been handled and the input server waits again. */
BOOL  rt_InputIdle(void);
/* TRUE when the input is idle and every window port whose owner is not `self` is empty with its owner
 * waiting: what the test kit's Settle waits for. */
BOOL  rt_IntuitionSettled(struct Task *self);
/* The front screen (the default public screen once it is open), NULL when none is open. */
struct Screen *rt_FrontScreen(void);

PLAT_EXTERN_C_END

#endif
