// Screens: the default public screen "Workbench", custom and public screens, pens and screen data.
#include "intuition/internal.h"

#include "exec/internal.h"
#include "graphics/gfx_internal.h"
#include "plat/cybergraphics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rt::intui {

namespace {

// Opens, orders and closes screens, each a ScreenRec that owns the resources behind a public
// Screen structure. OpenScreenTagList opens the font before taking the intuition lock, then
// openScreen settles the mode, allocates the bitmap, fills both records and puts the screen in
// front; DefaultScreen does the same for Workbench on first use. The order of g_screens is the
// depth order, and the NextScreen links and the base's first screen must follow it. LockPubScreen
// counts visitors, and CloseScreen refuses while visitors or windows remain.
std::vector<ScreenRec *> g_screens;   // front to back
char g_topaz[] = "topaz.font";

struct Mode {
    LONG width, height, depth;
};

// SCRIBORA_WBMODE "WIDTHxHEIGHTxDEPTH" (depth 24 for true colour, 1..8 for a palette screen).
Mode workbenchMode() {
    Mode m {1024, 768, 24};
    if (const char *s = std::getenv("SCRIBORA_WBMODE")) {
        int w = 0, h = 0, d = 0;
        // All three numbers must parse and lie in range, or the whole setting is refused.
        // "800x600x8" is accepted; "800x600x16" is not, as 16 is neither 1..8 nor 24.
        if (std::sscanf(s, "%dx%dx%d", &w, &h, &d) == 3 && w >= 320 && w <= 4096 && h >= 200 && h <= 4096 &&
            ((d >= 1 && d <= 8) || d == 24))
            m = {w, h, d};
        else
            rt_Debug("intuition: SCRIBORA_WBMODE \"%s\" is not WIDTHxHEIGHTxDEPTH; using 1024x768x24\n", s);
    }
    return m;
}

// Written as 0xRRGGBB and loaded into the first eight colour registers of each new screen.
const ULONG kDefaultPalette[] = {
    0xAAAAAA, 0x000000, 0xFFFFFF, 0x6688BB, 0x999999, 0xBBBBBB, 0xBBAA99, 0xFFBBAA,
};

// The classic four-colour pen set: background 0, text/shadow 1, shine 2, fill 3.
const UWORD kDefaultPens[NUMDRIPENS] = {0, 1, 1, 2, 1, 3, 1, 0, 2, 1, 2, 1};

// The caller's list may be short: it ends at 0xFFFF, and the pens after that keep their defaults.
void fillDefaults(ScreenRec *sr, const UWORD *pens) {
    for (int i = 0; i < NUMDRIPENS; i++) sr->pens[i] = kDefaultPens[i];
    if (pens)
        for (int i = 0; i < NUMDRIPENS && pens[i] != 0xFFFF; i++) sr->pens[i] = pens[i];
    // The terminator takes one slot past the last pen, so the array must hold NUMDRIPENS + 1
    // entries.
    sr->pens[NUMDRIPENS] = 0xFFFF;
}

// Fills rows 0 to BarHeight - 1 and draws the trim line on the row below. With a font 8 high,
// BarHeight is 10: rows 0 to 9 are filled and row 10 is the trim. The pens, font and bar sizes
// must be set before the call.
void drawTitleBar(ScreenRec *sr) {
    struct Screen *s = sr->scr;
    struct RastPort *rp = &s->RastPort;
    if (s->BarHeight <= 0) return;
    SetAPen(rp, sr->pens[BARBLOCKPEN]);
    RectFill(rp, 0, 0, s->Width - 1, s->BarHeight - 1);
    SetAPen(rp, sr->pens[BARTRIMPEN]);
    Move(rp, 0, s->BarHeight);
    Draw(rp, s->Width - 1, s->BarHeight);
    if (sr->font && s->Title) {
        SetFont(rp, sr->font);
        SetAPen(rp, sr->pens[BARDETAILPEN]);
        SetBPen(rp, sr->pens[BARBLOCKPEN]);
        SetDrMd(rp, JAM2);
        // Text draws from the baseline, so the font's baseline is added to the top border.
        Move(rp, s->BarHBorder, s->BarVBorder + sr->font->tf_Baseline);
        Text(rp, reinterpret_cast<CONST_STRPTR>(s->Title), ULONG(std::strlen(reinterpret_cast<char *>(s->Title))));
    }
}

// `font` was opened by the caller before the intuition lock (a disk font may load its engine); without one
// the screen gets topaz 8, which the caller's rt_DefaultFont has made.
ScreenRec *openScreen(const struct NewScreen *ns, const struct TagItem *tags, bool isDefault, struct TextFont *font) {
    // Starting values, which positive NewScreen fields replace; the size and depth tags are read
    // after those.
    Mode mode = isDefault ? workbenchMode() : Mode {640, 480, 4};
    if (ns) {
        if (ns->Width > 0) mode.width = ns->Width;
        if (ns->Height > 0) mode.height = ns->Height;
        if (ns->Depth > 0) mode.depth = ns->Depth;
    }
    ULONG displayID = INVALID_ID;
    CONST_STRPTR title = ns ? reinterpret_cast<CONST_STRPTR>(ns->DefaultTitle) : nullptr;
    const UWORD *pens = nullptr;
    const struct ColorSpec *colors = nullptr;
    CONST_STRPTR pubName = nullptr;
    struct Task *pubTask = nullptr;
    LONG pubSig = -1;
    LONG *errorCode = nullptr;
    if (tags) {
        // NextTagItem moves this cursor through the list, which is why the const is cast away.
        struct TagItem *state = const_cast<struct TagItem *>(tags);
        while (struct TagItem *ti = NextTagItem(&state)) {
            switch (ti->ti_Tag) {
            case SA_Width: mode.width = LONG(ti->ti_Data); break;
            case SA_Height: mode.height = LONG(ti->ti_Data); break;
            case SA_Depth: mode.depth = LONG(ti->ti_Data); break;
            case SA_DisplayID: displayID = ULONG(ti->ti_Data); break;
            case SA_Title: title = reinterpret_cast<CONST_STRPTR>(ti->ti_Data); break;
            case SA_Pens: pens = reinterpret_cast<const UWORD *>(ti->ti_Data); break;
            case SA_Colors: colors = reinterpret_cast<const struct ColorSpec *>(ti->ti_Data); break;
            case SA_PubName: pubName = reinterpret_cast<CONST_STRPTR>(ti->ti_Data); break;
            case SA_PubTask: pubTask = reinterpret_cast<struct Task *>(ti->ti_Data); break;
            case SA_PubSig: pubSig = LONG(ti->ti_Data); break;
            case SA_ErrorCode: errorCode = reinterpret_cast<LONG *>(ti->ti_Data); break;
            default: break;   // overscan, auto-scroll, interleaved, full palette, share pens: accepted
            }
        }
    }
    if (displayID != INVALID_ID && !isDefault) {
        struct DimensionInfo dims;
        if (GetDisplayInfoData(nullptr, &dims, sizeof dims, DTAG_DIMS, displayID) > 0) {
            // The nominal rectangle includes both edges, hence the + 1: 0 to 639 is 640 wide.
            if (!ns || ns->Width <= 0) mode.width = dims.Nominal.MaxX - dims.Nominal.MinX + 1;
            if (!ns || ns->Height <= 0) mode.height = dims.Nominal.MaxY - dims.Nominal.MinY + 1;
            if (mode.depth > LONG(dims.MaxDepth)) mode.depth = dims.MaxDepth;
        }
    }
    // Checked before anything is allocated, so refusing needs no cleanup. Depths 1 to 8, 24 and 32
    // pass; 16, for example, does not.
    if (mode.width < 1 || mode.height < 1 || mode.width > 8192 || mode.height > 8192 || mode.depth < 1 ||
        (mode.depth > 8 && mode.depth != 24 && mode.depth != 32)) {
        if (errorCode) *errorCode = 3;   // OSERR_UNKNOWNMODE
        return nullptr;
    }
    if (pubName) {
        for (ScreenRec *o : g_screens)
            if (o->pubName == reinterpret_cast<const char *>(pubName)) {
                if (errorCode) *errorCode = 7;   // OSERR_PUBNOTUNIQUE
                return nullptr;
            }
    }

    // the display mode decides planar or chunky; without one, depths above 8 are true colour
    bool chunky = mode.depth > 8;
    if (displayID != INVALID_ID && !isDefault) {
        if (const rt::gfx::ModeDesc *md = rt::gfx::findMode(displayID)) {
            chunky = md->kind != rt::gfx::Kind::Planar;
            // The pixel layout of the mode overrides the requested depth.
            if (md->kind == rt::gfx::Kind::Xrgb) mode.depth = 24;
            if (md->kind == rt::gfx::Kind::Lut8) mode.depth = 8;
        }
    }
    // A chunky screen is either an 8-bit palette bitmap or a 24-bit true-colour one. A request for
    // depth 32 without a display mode therefore gets a 24-bit bitmap, and dri_Depth reports 24
    // too.
    const bool lut8 = chunky && mode.depth == 8;
    struct BitMap *bm = chunky
        ? AllocBitMap(mode.width, mode.height, lut8 ? 8 : 24,
                      BMF_CLEAR | BMF_DISPLAYABLE | BMF_SPECIALFMT |
                          SHIFT_PIXFMT(lut8 ? PIXFMT_LUT8 : PIXFMT_XRGB8888),
                      nullptr)
        : AllocBitMap(mode.width, mode.height, mode.depth, BMF_CLEAR | BMF_DISPLAYABLE | BMF_STANDARD, nullptr);
    if (!bm) {
        if (errorCode) *errorCode = 1;   // OSERR_NOMEM
        return nullptr;
    }
    auto *sr = new ScreenRec;
    auto *s = static_cast<struct Screen *>(std::calloc(1, sizeof(struct Screen)));
    sr->scr = s;
    sr->bm = bm;
    // The Screen and its record point at each other. Several Screen fields set below also point
    // into the record, so the two must live and die together.
    s->sc_Private = sr;
    s->Width = WORD(mode.width);
    s->Height = WORD(mode.height);
    s->Flags = UWORD(isDefault ? (WBENCHSCREEN | PUBLICSCREEN | SHOWTITLE) : (CUSTOMSCREEN | SHOWTITLE));
    if (pubName) s->Flags |= PUBLICSCREEN;
    sr->isDefault = isDefault;
    sr->pubName = isDefault ? "Workbench" : (pubName ? reinterpret_cast<const char *>(pubName) : "");
    sr->isPrivate = pubName != nullptr;   // a new public screen stays private until PubScreenStatus(s, 0)
    sr->pubTask = pubTask;
    sr->pubSig = pubSig;
    sr->title = title ? reinterpret_cast<const char *>(title) : (isDefault ? "Workbench Screen" : "");
    // Points into the record's own copy of the title, so the caller's string need not outlive this
    // call, but sr->title must not change without resetting these pointers.
    s->Title = s->DefaultTitle = reinterpret_cast<UBYTE *>(const_cast<char *>(sr->title.c_str()));

    // colours
    struct ColorMap *cm = GetColorMap(256);
    s->ViewPort.ColorMap = cm;
    s->ViewPort.DWidth = s->Width;
    s->ViewPort.DHeight = s->Height;
    s->ViewPort.ModeID = displayID;
    if (displayID != INVALID_ID) {
        struct DisplayInfo di;
        if (GetDisplayInfoData(nullptr, &di, sizeof di, DTAG_DISP, displayID) > 0 && (di.PropertyFlags & DIPF_IS_LACE))
            s->ViewPort.Modes |= LACE;
    }
    if (cm) {
        cm->cm_vp = &s->ViewPort;
        for (ULONG i = 0; i < sizeof kDefaultPalette / sizeof kDefaultPalette[0]; i++) {
            const ULONG c = kDefaultPalette[i];
            // Multiplying by 0x01010101 repeats the byte to fill 32 bits: 0xBB becomes 0xBBBBBBBB,
            // so 0xFF reaches full intensity.
            SetRGB32CM(cm, i, (c >> 16 & 0xFF) * 0x01010101u, (c >> 8 & 0xFF) * 0x01010101u, (c & 0xFF) * 0x01010101u);
        }
        // Applied after the defaults so that the caller's colours win. A negative ColorIndex ends
        // the list, and each component has four bits.
        for (const struct ColorSpec *c = colors; c && c->ColorIndex >= 0; c++)
            SetRGB4CM(cm, c->ColorIndex, c->Red & 15, c->Green & 15, c->Blue & 15);
    }
    rt::gfx::setBitMapColorMap(bm, cm);

    // the screen font
    static struct FontAttr topaz8 = {g_topaz, 8, 0, 0};
    // The screen takes over the caller's open font, and freeScreen closes it. OpenScreenTagList
    // closes the font itself only when this function fails.
    sr->font = font ? font : OpenFont(&topaz8);
    if (sr->font) {
        // The name is copied into the record because fontAttr, and through it s->Font, keeps a
        // pointer to it.
        sr->fontName = sr->font->tf_Message.mn_Node.ln_Name ? sr->font->tf_Message.mn_Node.ln_Name : "topaz.font";
        sr->fontAttr = {const_cast<STRPTR>(sr->fontName.c_str()), sr->font->tf_YSize, sr->font->tf_Style,
                        sr->font->tf_Flags};
    } else {
        sr->fontName = "topaz.font";
        sr->fontAttr = {const_cast<STRPTR>(sr->fontName.c_str()), 8, 0, 0};
    }
    s->Font = &sr->fontAttr;
    const int fontHeight = sr->font ? sr->font->tf_YSize : 8;
    s->BarVBorder = 1;
    s->BarHBorder = 5;
    s->MenuVBorder = 2;
    s->MenuHBorder = 4;
    // The cap keeps the height within a signed byte: a font 8 high gives 10, one 200 high gives
    // 120.
    s->BarHeight = BYTE(std::min(fontHeight + 2, 120));
    s->WBorTop = 2;
    s->WBorLeft = 4;
    s->WBorRight = 4;
    s->WBorBottom = 2;

    InitRastPort(&s->RastPort);
    s->RastPort.BitMap = bm;
    if (sr->font) SetFont(&s->RastPort, sr->font);
    s->BitMap = *bm;   // the record's copy, for readers of the classic fields

    sr->li = NewLayerInfo();
    if (sr->li) {
        sr->li->BitMap = bm;
        sr->li->ColorMap = cm;
    }
    SyncLayerInfo(sr);

    // The pens must be in place before the background and title bar are drawn with them.
    fillDefaults(sr, pens);
    sr->drawInfo.dri_Version = 2;
    sr->drawInfo.dri_NumPens = NUMDRIPENS;
    // Points at the record's array, so the DrawInfo is valid only as long as the screen.
    sr->drawInfo.dri_Pens = sr->pens;
    sr->drawInfo.dri_Font = sr->font;
    sr->drawInfo.dri_Depth = UWORD(chunky && !lut8 ? 24 : mode.depth);
    sr->drawInfo.dri_Resolution.X = 44;
    sr->drawInfo.dri_Resolution.Y = 44;

    SetRast(&s->RastPort, sr->pens[BACKGROUNDPEN]);
    drawTitleBar(sr);

    // Done last, so the list holds only finished screens. The links of the others do not change
    // when one is added in front, so relink is not needed here.
    g_screens.insert(g_screens.begin(), sr);
    s->NextScreen = g_screens.size() > 1 ? g_screens[1]->scr : nullptr;
    SetBaseFirstScreen(s);
    return sr;
}

// Does not touch g_screens: the caller must drop the record from the list or clear the list
// afterwards.
void freeScreen(ScreenRec *sr) {
    struct Screen *s = sr->scr;
    if (sr->li) DisposeLayerInfo(sr->li);
    DeinitRastPort(&s->RastPort);
    if (sr->font) CloseFont(sr->font);
    // Detaches the colour map from the bitmap before either is freed.
    rt::gfx::setBitMapColorMap(sr->bm, nullptr);
    FreeBitMap(sr->bm);
    if (s->ViewPort.ColorMap) FreeColorMap(s->ViewPort.ColorMap);
    std::free(s);
    // Goes last, because the title, font attributes and pens that the Screen and its DrawInfo
    // refer to are stored in the record.
    delete sr;
}

// Rebuilds each link from the vector order. Call it after removing or moving a screen; an empty
// list sets the first screen to null.
void relink() {
    for (size_t i = 0; i < g_screens.size(); i++)
        g_screens[i]->scr->NextScreen = i + 1 < g_screens.size() ? g_screens[i + 1]->scr : nullptr;
    SetBaseFirstScreen(g_screens.empty() ? nullptr : g_screens.front()->scr);
}

// Null asks for the default screen; names compare without regard to case. Screens that are unnamed
// or still private are not found.
ScreenRec *findPublic(const char *name) {
    for (ScreenRec *sr : g_screens) {
        if (sr->pubName.empty() || sr->isPrivate) continue;
        if (!name ? sr->isDefault : Stricmp(name, sr->pubName.c_str()) == 0) return sr;
    }
    return nullptr;
}

} // namespace

std::vector<ScreenRec *> &Screens() { return g_screens; }

ScreenRec *DefaultScreen() {
    rt_DefaultFont();   // a caller that holds the intuition lock has made it already
    // LockPubScreen and GetScreenData call this while holding the same lock, so it has to be
    // recursive.
    Guard g(Lock());
    for (ScreenRec *sr : g_screens)
        if (sr->isDefault) return sr;
    // With no font given, openScreen opens topaz 8 itself.
    return openScreen(nullptr, nullptr, true, nullptr);
}

// The Screen holds its layer info by value, so it is only a snapshot of sr->li; call this again
// after sr->li changes.
void SyncLayerInfo(ScreenRec *sr) {
    if (sr && sr->li) sr->scr->LayerInfo = *sr->li;
}

void ScreensShutdown() {
    ExecGuard e;   // window ports go: the exec lock first
    Guard g(Lock());
    for (ScreenRec *sr : g_screens) {
        // The windows are dropped first, while their screen's record and bitmap still exist.
        WindowsForget(sr);
        freeScreen(sr);
    }
    g_screens.clear();
    SetBaseFirstScreen(nullptr);
}

} // namespace rt::intui

using namespace rt::intui;

extern "C" struct Screen *OpenScreen(const struct NewScreen *newScreen) {
    const struct TagItem *ext = nullptr;
    // A plain NewScreen has no Extension field, so it is read only when NS_EXTENDED says the
    // longer structure was passed.
    if (newScreen && (newScreen->Type & NS_EXTENDED))
        ext = reinterpret_cast<const struct ExtNewScreen *>(newScreen)->Extension;
    return OpenScreenTagList(newScreen, ext);
}

extern "C" struct Screen *OpenScreenTagList(const struct NewScreen *newScreen, const struct TagItem *tagList) {
    // fonts before the intuition lock: opening one may load its engine, which takes the exec lock
    rt_DefaultFont();
    // An SA_Font tag takes precedence over the Font field of the NewScreen.
    const struct FontAttr *fa = reinterpret_cast<const struct FontAttr *>(
        GetTagData(SA_Font, IPTR(newScreen ? newScreen->Font : nullptr), tagList));
    struct TextFont *font = fa ? OpenFont(fa) : nullptr;
    Guard g(Lock());
    ScreenRec *sr = openScreen(newScreen, tagList, false, font);
    if (!sr && font) CloseFont(font);
    return sr ? sr->scr : nullptr;
}

extern "C" BOOL CloseScreen(struct Screen *screen) {
    Guard g(Lock());
    ScreenRec *sr = RecOf(screen);
    if (!sr) return FALSE;
    // Open windows and public-screen visitors still depend on the screen, so closing fails and
    // changes nothing.
    if (!sr->windows.empty() || sr->visitors > 0) return FALSE;
    auto it = std::find(g_screens.begin(), g_screens.end(), sr);
    if (it != g_screens.end()) g_screens.erase(it);
    // The links are rebuilt before the memory goes, so no neighbour or base pointer still names
    // the freed screen.
    relink();
    freeScreen(sr);
    return TRUE;
}

extern "C" struct Screen *LockPubScreen(CONST_STRPTR name) {
    rt_DefaultFont();   // for the default screen's first opening, before the intuition lock
    Guard g(Lock());
    ScreenRec *sr = nullptr;
    // Null and "Workbench" open the default screen if it does not exist yet; other names must
    // belong to an open, non-private screen.
    if (!name || Stricmp(name, "Workbench") == 0)
        sr = DefaultScreen();
    else
        sr = findPublic(name);
    if (!sr) return nullptr;
    // Each success must be matched by one UnlockPubScreen, or CloseScreen keeps refusing.
    sr->visitors++;
    return sr->scr;
}

extern "C" void UnlockPubScreen(CONST_STRPTR name, struct Screen *screen) {
    Guard g(Lock());
    // A given screen takes precedence and the name is then ignored. The check below stops the
    // count from going under zero.
    ScreenRec *sr = screen ? RecOf(screen) : (name ? findPublic(name) : nullptr);
    if (sr && sr->visitors > 0) sr->visitors--;
}

extern "C" UWORD PubScreenStatus(struct Screen *screen, UWORD statusFlags) {
    Guard g(Lock());
    ScreenRec *sr = RecOf(screen);
    if (!sr || sr->pubName.empty()) return 0;
    const UWORD old = sr->isPrivate ? PSNF_PRIVATE : 0;
    // Visitors block only the change to private. Bit 0 clear in the result means refused; bit 0
    // set means the change was made.
    if ((statusFlags & PSNF_PRIVATE) && sr->visitors > 0) return UWORD(old & ~1u);   // cannot hide it now
    sr->isPrivate = (statusFlags & PSNF_PRIVATE) != 0;
    return UWORD(old | 1u);
}

// Opens the default screen if needed, and leaves the visitor count alone.
extern "C" ULONG OpenWorkBench(void) {
    ScreenRec *sr = DefaultScreen();
    return sr ? 1 : 0;
}

extern "C" BOOL GetScreenData(APTR buffer, ULONG size, ULONG type, const struct Screen *screen) {
    if (!buffer) return FALSE;
    rt_DefaultFont();   // as in LockPubScreen
    Guard g(Lock());
    const struct Screen *src = nullptr;
    // For the Workbench type the screen argument is ignored, and the default screen is opened if
    // necessary.
    if ((type & SCREENTYPE) == WBENCHSCREEN) {
        ScreenRec *sr = DefaultScreen();
        src = sr ? sr->scr : nullptr;
    } else {
        src = screen;
    }
    if (!src) return FALSE;
    // A smaller buffer gets only the leading bytes. Pointers in the copy still refer to the live
    // screen's data.
    std::memcpy(buffer, src, std::min<size_t>(size, sizeof(struct Screen)));
    return TRUE;
}

extern "C" void ScreenToFront(struct Screen *screen) {
    Guard g(Lock());
    ScreenRec *sr = RecOf(screen);
    // A null record is never in the list, so an unknown screen ends at the check below with
    // nothing changed.
    auto it = std::find(g_screens.begin(), g_screens.end(), sr);
    if (it == g_screens.end()) return;
    g_screens.erase(it);
    g_screens.insert(g_screens.begin(), sr);
    relink();
}

extern "C" void ScreenToBack(struct Screen *screen) {
    Guard g(Lock());
    ScreenRec *sr = RecOf(screen);
    auto it = std::find(g_screens.begin(), g_screens.end(), sr);
    if (it == g_screens.end()) return;
    g_screens.erase(it);
    g_screens.push_back(sr);
    relink();
}

// This and RethinkDisplay do no work and return 0, the success value.
extern "C" LONG MakeScreen(struct Screen *) { return 0; }
extern "C" LONG RethinkDisplay(void) { return 0; }

// Hands out the record's own DrawInfo rather than an allocated copy, so FreeScreenDrawInfo has
// nothing to release. The pointer dies with the screen.
extern "C" struct DrawInfo *GetScreenDrawInfo(struct Screen *screen) {
    ScreenRec *sr = RecOf(screen);
    return sr ? &sr->drawInfo : nullptr;
}

extern "C" void FreeScreenDrawInfo(struct Screen *, struct DrawInfo *) {}

extern "C" struct Screen *rt_FrontScreen(void) {
    Guard g(Lock());
    return g_screens.empty() ? nullptr : g_screens.front()->scr;
}
