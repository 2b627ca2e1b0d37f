// What the text benchmarks share: the runtime booted with the shell, font and bitmap libraries open (and shut
// down again at the end of the run), the words of a test text in paragraphs, and a text edit of `words` words
// of justified 12-point text on a 640 x 800 window of an 8-plane screen, drawn through the band buffer.
#pragma once

#include "app/window.h"
#include "fileio/docfonts.h"
#include "graphics/dbuf.h"
#include "text/tdraw.h"

#include "pixstore/pixstore.h"
#include "plat/boot.h"
#include "plat/intuition.h"
#include "plat/stubs/glyphforge.h"
#include "plat/stubs/pixstore.h"
#include "plat/stubs/qvshell.h"

#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench_text {

struct Setup {
    Setup() {
        rt_Boot(0, nullptr);
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        GlyphForgeBase = OpenLibrary(GLYPHFORGE_NAME, 39);
        PixStoreBase = OpenLibrary(PIXSTORE_NAME, 0);
        if (!QvShellBase || !GlyphForgeBase || !PixStoreBase) std::abort();
    }
};
inline void Boot() { static Setup s; }

// The libraries closed and the runtime down before the program's statics go.
inline void Shutdown() {
    if (PixStoreBase) CloseLibrary(PixStoreBase);
    if (GlyphForgeBase) CloseLibrary(GlyphForgeBase);
    if (QvShellBase) CloseLibrary(reinterpret_cast<struct Library *>(QvShellBase));
    PixStoreBase = GlyphForgeBase = nullptr;
    QvShellBase = nullptr;
    rt_Shutdown();
}

// The main of every text benchmark: the runs, the runtime down, then the goal lines.
inline int Main(int argc, char **argv, benchmark::BenchmarkReporter *display = nullptr) {
    const int status = sb_bench::Run(argc, argv, display, [] { Shutdown(); });
    return status;
}

// One paragraph of `text` in a single run of `size`-point type, appended to the text edit (not laid out).
inline struct TextPara *AddParagraph(struct te *te, const std::string &text, UWORD size) {
    struct TextPara *p = te_NewPara(te);
    struct TextAttr a;
    std::memset(&a, 0, sizeof(a));
    a.Len = LONG(text.size());
    a.FSize = size;
    a.Width = 100;
    a.Leading = size;
    AppendDataStream(&p->tpData, text.data(), ULONG(text.size()));
    AppendDataStream(&p->tpAttrs, &a, sizeof(a));
    AddTail(reinterpret_cast<struct List *>(&te->te_Paras), reinterpret_cast<struct Node *>(p));
    return p;
}

// A zeroed window context of this visible height and its data (zeroed too) with the default sans open and
// its font table made; FreeWindowData gives back the fonts, the window's pool and the data.
inline struct CTAppData *NewWindowData(struct WinContext &wc, LONG visibleHeight) {
    std::memset(&wc, 0, sizeof(wc));
    auto *ad = new CTAppData();
    std::memset(ad, 0, sizeof(*ad));
    wc.wc_Data = ad;
    wc.wc_VisibleHeight = visibleHeight;
    ctf_InitDefaultSans(&wc);
    InitDataStream(&wc.wc_GUI.gui_Pool, &ad->ad_FontDefs);
    return ad;
}

inline void FreeWindowData(struct WinContext &wc, struct CTAppData *ad) {
    ctf_CloseFonts(ad);
    FreeMemPool(&wc.wc_GUI.gui_Pool);
    delete ad;
}

// A letter page with half-inch margins at 72 dpi, one column, the default pens and half-inch tabs, justified
// and single-spaced; the caller sets the view and whatever else differs.
inline void PageInfo(struct TECreateInfo &ci) {
    std::memset(&ci, 0, sizeof(ci));
    ci.ci_PageHeight = 7920;
    ci.ci_Columns = 1;
    ci.ci_PageWidth = 6120;
    ci.ci_TopMargin = ci.ci_BotMargin = ci.ci_LeftMargin = ci.ci_RightMargin = 720;
    ci.ci_XDpi = ci.ci_YDpi = 72;
    ci.ci_TextPen = ci.ci_BackPen = -1;
    ci.ci_TabInterval = 360;
    ci.ci_DefFlags = TPF_JUSTIFY | TPF_SINGLE;
    ci.ci_Layout[0] = 1;
}

// The text edit finds its fonts in the document's font list.
inline void UseDocFonts(struct te *te, struct CTAppData *ad) {
    te->te_FontDefs = &ad->ad_FontDefs;
    te->te_FontNames = &ad->ad_DocFonts;
    te->te_FontCount = &ad->ad_DocFontCount;
}

// A screen of its own with a borderless window filling it; without a window the run cannot go on.
inline void OpenScreenWindow(LONG width, LONG height, struct Screen *&pub, struct Window *&win) {
    const struct TagItem st[] = {{SA_Width, IPTR(width)}, {SA_Height, IPTR(height)}, {SA_Depth, 8}, {TAG_DONE, 0}};
    pub = OpenScreenTagList(nullptr, st);
    const struct TagItem wt[] = {{WA_Left, 0},          {WA_Top, 0},           {WA_Width, IPTR(width)},
                                 {WA_Height, IPTR(height)}, {WA_Borderless, TRUE}, {WA_CustomScreen, IPTR(pub)},
                                 {TAG_DONE, 0}};
    win = pub ? OpenWindowTagList(nullptr, wt) : nullptr;
    if (!win) {
        std::fprintf(stderr, "bench: no window (screen %p)\n", static_cast<void *>(pub));
        std::abort();
    }
}

// The raw key code of a letter of the keymap or the space (a letter not found as 'a').
inline UWORD RawKeyCode(char ch) {
    static const char row1[] = "qwertyuiop", row2[] = "asdfghjkl", row3[] = "zxcvbnm";
    if (ch == ' ') return 0x40;
    if (const char *p = std::strchr(row1, ch)) return UWORD(0x10 + (p - row1));
    if (const char *p = std::strchr(row2, ch)) return UWORD(0x20 + (p - row2));
    if (const char *p = std::strchr(row3, ch)) return UWORD(0x31 + (p - row3));
    return 0x20;
}

// The paragraph halfway down the text edit's paragraphs.
inline struct TextPara *MiddlePara(struct te *te) {
    long count = 0;
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) ++count;
    struct MinNode *n = te->te_Paras.mlh_Head;
    for (long i = 0; i < count / 2; ++i) n = n->mln_Succ;
    return reinterpret_cast<struct TextPara *>(n);
}

// `words` words of 12-point text, 100 to a paragraph, appended to the text edit (not laid out).
inline void AddWords(struct te *te, long words, bool hyphenate) {
    static const char *const kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dogs",
                                         "Scribora", "arranges", "paragraphs", "into", "justified", "lines"};
    for (long w = 0; w < words;) {
        std::string text;
        for (int i = 0; i < 100 && w < words; ++i, ++w) {
            if (i) text += ' ';
            text += kWords[(w * 7 + w / 13) % 14];
        }
        struct TextPara *p = AddParagraph(te, text, 12);
        if (hyphenate) p->tpFlags |= TPF_HYPHEN;
    }
}

// A window's data for the section benchmarks: a 640 x 800 window of its own screen with both scrollers, a render
// context drawing through the band buffer, letter pages with half-inch margins at 72 dpi for every section type.
// The benchmark makes its sections; what it made goes before the window does.
struct SectionWindow {
    struct WinContext wc;
    struct CTAppData *ad = nullptr;
    struct Screen *pub = nullptr;
    struct Window *win = nullptr;
    struct RenderContext rc{};
    struct RastPort drawRP;
    struct ShellScroller vs{}, hs{};

    SectionWindow() {
        ad = NewWindowData(wc, 800);
        OpenScreenWindow(640, 800, pub, win);
        wc.wc_Window = win;
        wc.wc_VScroller = &vs;
        wc.wc_HScroller = &hs;
        InitRastPort(&drawRP);
        rc.rc_Window = &wc;
        rc.rc_DrawRP = &drawRP;
        ad->ad_Render = &rc;
        struct DocPrefsArea &p = ad->ad_Prefs;
        p.dp_PgePrefs.pg_Width = 6120;
        p.dp_PgePrefs.pg_Height = 7920;
        p.dp_PgePrefs.pg_Pages = 1;
        p.dp_DocPrefs.dp_TabInterval = 360;
        ad->ad_DisplayScale[0] = ad->ad_DisplayScale[1] = 72;
        const WORD view[4] = {0, 0, 639, 791};
        std::memcpy(ad->ad_ViewRect, view, sizeof view);
        for (struct SectionPrefs &s : p.dp_SectPrefs.sp_Sect) s = {720, 720, 720, 720, 0, 0, 1, 180, 1, 0, 0, 0, ""};
    }
    ~SectionWindow() {
        dbuf_Free(&rc);
        CloseWindow(win);
        CloseScreen(pub);
        FreeWindowData(wc, ad);
    }
    SectionWindow(const SectionWindow &) = delete;
    SectionWindow &operator=(const SectionWindow &) = delete;
};

struct View {
    struct WinContext wc;
    struct CTAppData *ad = nullptr;
    struct te *te = nullptr;
    struct Screen *pub = nullptr;
    struct Window *win = nullptr;
    struct RenderContext rc{};
    struct RastPort drawRP;

    explicit View(long words, bool hyphenate = false) {
        ad = NewWindowData(wc, 800);
        OpenScreenWindow(640, 800, pub, win);
        wc.wc_Window = win;
        InitRastPort(&drawRP);
        rc.rc_Window = &wc;
        rc.rc_DrawRP = &drawRP;
        ad->ad_Render = &rc;
        struct TECreateInfo ci;
        PageInfo(ci);
        ci.ci_RastPort = win->RPort;
        ci.ci_View[2] = 639;
        ci.ci_View[3] = 791;
        ci.ci_Hyphenation = hyphenate;
        te = tei_Create(&ci, &wc);
        UseDocFonts(te, ad);
        ad->ad_CurTE = te;
        AddWords(te, words, hyphenate);
        tei_Relayout(te);
    }
    ~View() {
        tei_Dispose(te);
        dbuf_Free(&rc);
        CloseWindow(win);
        CloseScreen(pub);
        FreeWindowData(wc, ad);
    }
};

} // namespace bench_text
