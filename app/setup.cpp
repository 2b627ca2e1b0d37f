// The application's set-up: paths, shared data, drawers, the screen (the default public screen or a public
// screen of our own), the screen and ruler fonts, the button and icon pictures and the tool-window record.
#include "app/setup.h"
#include "app/bases.h"
#include "app/loc.h"
#include "app/stddir.h"
#include "fileio/initcaret.h"
#include "text/tdraw.h"

#include "gui/iconimage.h"
#include "objects/registry.h"
#include "pending/objects.h"
#include "prefs/startup.h"
#include "gui/toolwin.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns the start-up record into a running application's shared state. m_AppSetup copies paths and
// names, creates the shared data, takes over the drawer locks, opens the fonts, settles on a
// screen and its pens, then loads the pictures and makes the tool-window record. The fonts path
// has to be known before any font is opened, and the fonts before a screen of our own, whose font
// attribute they fill in. A step that fails ends the set-up with 0, and what was stored in the
// shared data stays there for m_FreeAppShared.
const char kScrFont[] = "QVScrFont.font";
const char kRulerFont[] = "QVRuler.font";
const char kTopaz[] = "topaz.font";

UWORD intuitionVersion() { return IntuitionBase ? IntuitionBase->lib_Version : 0; }

// Tall screens count as laced even without the LACE bit: 400 rows select the larger fonts and
// laced pictures, 256 rows without LACE do not.
bool laced(UWORD modes, LONG height) { return (modes & LACE) || height > 399; }

// Copies at most size - 1 characters and always terminates, so size must be at least 1. A null
// source gives an empty string.
void copyBounded(char *dst, CONST_STRPTR src, size_t size) {
    if (!src) src = "";
    const size_t n = strnlen(src, size - 1);
    std::memcpy(dst, src, n);
    dst[n] = 0;
}

// Steps 13.4: the button file, and the icon file only when the buttons loaded.
bool loadImages(struct AppShared *shared, bool lace) {
    struct IconImageSet *sets[2] = {&shared->as_ButtonImages, &shared->as_IconImages};
    CONST_STRPTR names[2] = {lace ? BST_BUTTONS_LACED : BST_BUTTONS_NONLACED,
                             lace ? BST_ICONS_LACED : BST_ICONS_NONLACED};
    for (int i = 0; i < 2; ++i) {
        // The results go straight into the shared data. If the second file fails, the first set is
        // still recorded there, and m_FreeAppShared releases it.
        struct IconImageSet *s = sets[i];
        if (!bst_LoadIconImage(names[i], &s->ImgCount, &s->ImgWords, &s->ImgWidth, &s->ImgHeight, &s->ImgPlanes,
                               &s->ImgPixels, &s->ImgPixelBytes, &s->ImgPalette, &s->ImgPaletteBytes))
            return false;
    }
    return true;
}

} // namespace

// Either font may be missing. Pointers and attributes are cleared as well, so the call can be
// repeated, as m_OpenScreenFonts does before each new pair.
void m_CloseScreenFonts(struct AppShared *shared) {
    if (shared->as_ScrFont) CloseFont(shared->as_ScrFont);
    if (shared->as_RulerFont) CloseFont(shared->as_RulerFont);
    shared->as_ScrFont = shared->as_RulerFont = nullptr;
    shared->as_ScrFontAttr = {};
    shared->as_RulerFontAttr = {};
}

// Opens both fonts or neither, and returns 1 only with both. Any earlier pair is closed first,
// because m_AppSetup opens fonts for the reference screen and openOwnScreen may then replace them.
UWORD m_OpenScreenFonts(struct ShellApp *app, struct AppShared *shared, BOOL lace, BOOL topazAllowed) {
    m_CloseScreenFonts(shared);
    shared->as_ScrFontAttr = {const_cast<STRPTR>(kScrFont), UWORD(lace ? 13 : 8), FS_NORMAL,
                              FPF_DISKFONT | FPF_DESIGNED};
    shared->as_RulerFontAttr = {const_cast<STRPTR>(kRulerFont), UWORD(lace ? 9 : 5), FS_NORMAL,
                                FPF_DISKFONT | FPF_DESIGNED};
    shared->as_ScrFont = OpenFontInDir(app->sa_FontsPath, &shared->as_ScrFontAttr);
    if (!shared->as_ScrFont && topazAllowed) {
        // The attribute is rewritten along with the font, so that as_ScrFontAttr describes what
        // was really opened. Topaz stays at 8 whether laced or not.
        shared->as_ScrFontAttr = {const_cast<STRPTR>(kTopaz), 8, FS_NORMAL, FPF_ROMFONT | FPF_DESIGNED};
        shared->as_ScrFont = OpenFont(&shared->as_ScrFontAttr);
    }
    if (shared->as_ScrFont) {
        shared->as_RulerFont = OpenFontInDir(app->sa_FontsPath, &shared->as_RulerFontAttr);
        if (shared->as_RulerFont) return 1;
        PrintFault(205, kRulerFont);
    } else {
        PrintFault(205, "topaz.font / QVScrFont.font");
    }
    m_CloseScreenFonts(shared);
    return 0;
}

// tag must point at the next free entry of the array that ns->Extension refers to. Up to seven
// tags and the terminator are added here, and the caller has to leave room for them.
struct Screen *m_OpenScreen(struct AppShared *shared, struct ExtNewScreen *ns, struct TagItem *tag, BOOL clone) {
    struct SColPrefs &cols = shared->as_Prefs.as_ScreenColors;
    UWORD rgb12[4];
    for (int i = 0; i < 4; ++i) rgb12[i] = UWORD(Rgb24ToRgb12(cols.sc_Pen[i]));
    static const UWORD kPens[] = {2, 1, 2, 1, 2, 3, 1, 0, 1, 2, 1, 2, UWORD(~0)};
    // An empty pen list leaves the pens to Intuition. A screen of depth 1 needs this, since it has
    // only pens 0 and 1 while kPens also names 2 and 3.
    static const UWORD kNoPens[] = {UWORD(~0)};
    // Declared outside the block that fills it, because the SA_Colors tag holds only its address
    // and OpenScreen reads it later.
    struct ColorSpec specs[5];
    if (intuitionVersion() >= 37) {
        *tag++ = {SA_FullPalette, TRUE};
        *tag++ = {SA_SharePens, TRUE};
        if (!clone) {
            // Splits each 12-bit colour into its 4-bit parts: 0x5A3 gives red 5, green 10 and blue
            // 3. The entry with index -1 ends the list.
            for (int i = 0; i < 4; ++i)
                specs[i] = {WORD(i), UWORD((rgb12[i] >> 8) & 15), UWORD((rgb12[i] >> 4) & 15), UWORD(rgb12[i] & 15)};
            specs[4] = {-1, 0, 0, 0};
            *tag++ = {SA_Colors, IPTR(specs)};
        }
        *tag++ = {SA_Pens, IPTR(clone || ns->Depth == 1 ? kNoPens : kPens)};
        *tag++ = {SA_Overscan, 1};
        *tag++ = {SA_AutoScroll, TRUE};
        *tag++ = {SA_Interleaved, TRUE};
    }
    *tag = {TAG_DONE, 0};
    struct Screen *screen = OpenScreen(reinterpret_cast<struct NewScreen *>(ns));
    if (!screen) return nullptr;
    if (intuitionVersion() <= 35 && !clone) LoadRGB4(&screen->ViewPort, rgb12, 4);
    // The colours are read back from the open screen, so the shared record holds what is really
    // shown, including the colours of a cloned screen. The mask keeps the lower 24 bits.
    for (int i = 0; i < 4; ++i) cols.sc_Pen[i] = GetPaletteColor(&screen->ViewPort, i) & 0xFFFFFF;
    return screen;
}

namespace {

// Algorithm 2: the own public screen from the start-up record's choice.
struct Screen *openOwnScreen(struct ShellApp *app, struct AppShared *shared, struct StartupData *sd,
                             const struct Screen *ref, ULONG refMode) {
    const UWORD iv = intuitionVersion();
    // At most four tags are set in this function and eight more in m_OpenScreen, twelve of the
    // sixteen entries.
    struct TagItem tags[16];
    struct TagItem *tag = tags;
    struct ExtNewScreen ns = {};
    ns.Depth = WORD(sd->sd_ScreenDepth);
    ns.DetailPen = 2;
    ns.BlockPen = 1;
    ns.Type = CUSTOMSCREEN | NS_EXTENDED;
    // Only the address of as_ScrFontAttr is taken here. m_OpenScreenFonts fills it in further
    // down, before the screen is opened.
    ns.Font = iv <= 35 ? ref->Font : &shared->as_ScrFontAttr;
    ns.DefaultTitle = reinterpret_cast<UBYTE *>(GetTableString(AppStrings, "APPLTEXT", 0));
    ns.Extension = tags;
    const bool clone = (sd->sd_ScreenFlags & SSF_CLONEWB) != 0;
    if (clone) {
        ns.Width = ref->Width;
        ns.Height = ref->Height;
        if (iv >= 37) *tag++ = {SA_DisplayID, refMode};
        else ns.ViewModes = ref->ViewPort.Modes;
    } else if ((sd->sd_ScreenFlags & SSF_MODEID) && iv >= 37) {
        *tag++ = {SA_DisplayID, sd->sd_ScreenModeID};
        struct DimensionInfo dims;
        if (GetDisplayInfoData(nullptr, &dims, sizeof dims, DTAG_DIMS, sd->sd_ScreenModeID)) {
            // The bounds are inclusive, hence the + 1: MinX 0 and MaxX 719 give a width of 720.
            // Smaller modes are raised to 640 by 200.
            ns.Width = WORD(std::max(640, dims.TxtOScan.MaxX - dims.TxtOScan.MinX + 1));
            ns.Height = WORD(std::max(200, dims.TxtOScan.MaxY - dims.TxtOScan.MinY + 1));
        } else {
            // Without dimensions, -1 asks Intuition for the standard size. The height test in
            // laced() then fails, so the non-laced fonts are taken.
            ns.Width = ns.Height = WORD(~0);
        }
    } else {
        auto *gfx = reinterpret_cast<struct GfxBase *>(GfxBase);
        ns.Width = WORD(gfx->NormalDisplayColumns);
        ns.Height = WORD(gfx->NormalDisplayRows);
        ns.ViewModes = HIRES;
        if (sd->sd_ScreenFlags & SSF_INTERLACE) {
            ns.ViewModes |= LACE;
            // Interlace doubles the rows: 256 become 512.
            ns.Height = WORD(ns.Height * 2);
        }
    }
    // With a mode given by ID, ViewModes is still 0 and the height alone decides between the font
    // sizes. Topaz is not accepted for our own screen, so a missing screen font ends the attempt.
    if (!m_OpenScreenFonts(app, shared, laced(ns.ViewModes, ns.Height), FALSE)) return nullptr;
    // The signal belongs to the task that runs this, and Intuition raises it when the last visitor
    // window leaves the screen. SA_PubName has to come before the signal and task tags.
    app->sa_PubSigBit = AllocSignal(-1);
    *tag++ = {SA_PubName, IPTR(GetTableString(AppStrings, "PST", 0))};
    *tag++ = {SA_PubSig, IPTR(LONG(app->sa_PubSigBit))};
    *tag++ = {SA_PubTask, 0};
    return m_OpenScreen(shared, &ns, tag, clone);
}

} // namespace

// Returns 1 when everything is in place, else 0. The record is changed on the way: its drawer
// locks are moved out, and a screen kind of SCREENKIND_ASK is replaced by the actual choice.
UWORD m_AppSetup(struct ShellApp *app, struct StartupData *sd) {
    const UWORD iv = intuitionVersion();
    app->sa_Flags |= sd->sd_Flags & (SDF_SAVEICONS | SDF_MAKEBACKUP);
    GetLockName(sd->sd_ProgDir, app->sa_ProgDirPath, 127);
    copyBounded(app->sa_ProgName, sd->sd_ProgName, sizeof app->sa_ProgName);
    if (sd->sd_Target[0] && (sd->sd_Flags & SDF_AUTOCONVERT))
        copyBounded(app->sa_Target, sd->sd_Target, sizeof app->sa_Target);
    // m_initAppShared builds the font driver's path from sa_LibsPath, and m_OpenScreenFonts reads
    // sa_FontsPath, so both are set before either runs.
    m_GetStdDirPath(STDDIR_LIBS, app->sa_LibsPath, 127);
    m_GetStdDirPath(STDDIR_FONTS, app->sa_FontsPath, 127);

    gob_app_MakeClasses();
    ctf_SetCaretStart(tcr_InitCaret);   // the document code places carets through the text engine
    struct AppShared *shared = m_initAppShared(app);
    if (!shared) return 0;
    // The tables are filled from the built-in texts when locale.library is not open.
    loc_OpenCatalogs(shared, nullptr);
    loc_OpenLocale(shared, nullptr);

    const struct {
        BPTR *from;
        BPTR *to;
        WORD index;
    } drawers[] = {{&sd->sd_DocDrawer, &shared->as_DocDrawer, STDDIR_DOCS},
                   {&sd->sd_FontDrawer, &shared->as_FontDrawer, STDDIR_PFONTS},
                   {&sd->sd_TextClipDrawer, &shared->as_TextClipDrawer, STDDIR_CLIPS},
                   {&sd->sd_GfxDrawer, &shared->as_GfxDrawer, STDDIR_CLIPART},
                   {&sd->sd_MacroDrawer, &shared->as_MacroDrawer, STDDIR_MACROS},
                   {&sd->sd_TemplateDrawer, &shared->as_TemplateDrawer, STDDIR_TEMPLATE}};
    // Ownership of a lock moves from the record to the shared data. Zeroing the source keeps
    // m_FreeStartupData from unlocking it a second time. A drawer not named in the record falls
    // back to its standard directory, and the lock stays 0 if that cannot be found.
    for (const auto &d : drawers) {
        *d.to = *d.from ? *d.from : m_LockStdDir(d.index);
        *d.from = 0;
    }
    // A separate lock, because m_FreeAppShared unlocks both macro drawers.
    if (shared->as_MacroDrawer) shared->as_MacroDrawer2 = DupLock(shared->as_MacroDrawer);
    if (sd->sd_Flags & SDF_OLDPAGEEJECT) shared->as_Flags |= ASF_OLDPAGEEJECT;

    struct Screen *pub = iv >= 37 ? LockPubScreen(nullptr) : nullptr;
    struct Screen wbData;
    const struct Screen *ref = pub;
    // Without a public screen lock, a local copy of the Workbench screen's data serves as the
    // reference. It lives only as long as this function.
    if (!pub) {
        std::memset(&wbData, 0, sizeof wbData);
        GetScreenData(&wbData, 640, WBENCHSCREEN, nullptr);
        ref = &wbData;
    }
    // Both are set before the first goto, since C++ forbids jumping past an initialised local in
    // the same scope. The later locals sit in blocks of their own for the same reason.
    UWORD result = 0;
    struct Screen *own = nullptr;
    if (!m_OpenScreenFonts(app, shared, laced(ref->ViewPort.Modes, ref->Height), TRUE)) goto done;

    if (sd->sd_ScreenKind == SCREENKIND_ASK) {
        const struct StartPrefs &sp = shared->as_Prefs.as_StartPrefs;
        // Saved preferences are used only if they were loaded and name a screen type from 0 to 2;
        // otherwise the choice is made below.
        if (shared->as_Prefs.as_Loaded == 1 && sp.st_ScreenType >= 0 && sp.st_ScreenType <= 2) {
            sd->sd_ScreenKind = UWORD(sp.st_ScreenType);
            sd->sd_ScreenDepth = UWORD(sp.st_Depth);
            sd->sd_ScreenFlags = sp.st_ModeFlags;
            sd->sd_ScreenModeID = sp.st_ModeID;
        } else {
            // These values are the starting point for the requester, which works directly on the
            // record. A result of -1 ends the set-up with 0.
            sd->sd_ScreenKind = SCREENKIND_OWN;
            sd->sd_ScreenFlags = SSF_MODEID;
            sd->sd_ScreenModeID = iv >= 37 ? GetVPModeID(&ref->ViewPort) : ULONG(ref->ViewPort.Modes & ~0x1000u);
            // A conversion asks nobody: it works on the Workbench screen. The options are laid out like
            // StartPrefs.
            if (sd->sd_Flags & SDF_AUTOCONVERT) sd->sd_ScreenKind = SCREENKIND_WORKBENCH;
            else if (stprf_ScreenModeRequester(nullptr, const_cast<struct ViewPort *>(&ref->ViewPort),
                                          reinterpret_cast<struct StartPrefs *>(&sd->sd_ScreenKind)) == -1)
                goto done;
        }
    }
    if (sd->sd_ScreenKind != SCREENKIND_WORKBENCH) {
        const ULONG refMode = iv >= 37 ? GetVPModeID(&ref->ViewPort) : ref->ViewPort.Modes;
        own = openOwnScreen(app, shared, sd, ref, refMode);
        if (!own) goto done;
        if (iv >= 37 && (sd->sd_Flags & SDF_BORDEROFF)) {
            // Starts non-zero, so the display is rebuilt unless VideoControl clears it. MakeScreen
            // has to come first, as RethinkDisplay merges what it has built.
            LONG changed = -1;
            struct TagItem vt[] = {{VTAG_BORDERBLANK_SET, TRUE}, {VTAG_IMMEDIATE, IPTR(&changed)}, {TAG_DONE, 0}};
            VideoControl(own->ViewPort.ColorMap, vt);
            if (changed) {
                MakeScreen(own);
                RethinkDisplay();
            }
        }
        // A new public screen starts out private; clearing its status lets other programs open
        // windows on it.
        PubScreenStatus(own, 0);
    }

    {
        // Only the screen and pen choice is under Forbid: the picture files are read outside it, and the
        // application lock already keeps the windows out.
        Forbid();
        struct Screen *screen = own;
        if (own) {
            app->sa_Flags |= SAF_OWNSCREEN;
        } else if (pub) {
            screen = pub;
        } else if (OpenWorkBench()) {
            screen = LockPubScreen(nullptr);
            if (screen) UnlockPubScreen(nullptr, screen);
        }
        app->sa_Screen = screen;
        auto *pens = screen ? CreateScreenPens(screen) : nullptr;
        app->sa_PenInfo = pens;
        // Graphics.library shares out pens only from version 39 on, so before that each pen of the
        // Workbench screen is reserved here one by one.
        if (pens && sd->sd_ScreenKind == SCREENKIND_WORKBENCH && iv < 39)
            for (ULONG pen = 0; pen < pens->pi_NumColors; ++pen) ReservePen(pens, LONG(pen), 0, 2);
        Permit();
        // Tested after Permit, so that a failure cannot leave task switching off.
        if (!screen || !pens) goto done;
        if (!loadImages(shared, laced(screen->ViewPort.Modes, screen->Height))) goto done;
        shared->as_ToolWinServer = tw_AllocServer(app, screen);
        if (!shared->as_ToolWinServer) goto done;
    }
    result = 1;
done:
    // Success and failure both pass here, so the lock taken on the default public screen is
    // released exactly once.
    if (iv >= 37 && pub) UnlockPubScreen(nullptr, pub);
    return result;
}
