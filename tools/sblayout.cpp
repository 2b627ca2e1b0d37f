// sblayout: lays a plain text file (a paragraph per line) out in a text edit of a given page, columns, font
// and size, and prints the lines it made.
//
//     sblayout [-w width] [-h height] [-m margin] [-c columns] [-g gutter] [-f font] [-s size] [-j]
//              [-y] [-H paragraph] [-d] [-p picture.png] file
//
// Measures are 1/720 inch (the default page is 8.5 x 11 inches with 1-inch margins), the font a file name in
// FONTS: ("Vera Sans.font"), the size in points. -j justifies, -y hyphenates every paragraph, -H n only the
// n-th (from 1), -d adds the engine's own line dump and the integrity check, -p draws the first page into a
// window of the headless display and writes it as a PNG file (a host path).
#include "fileio/docfonts.h"
#include "sections/section.h"
#include "graphics/dbuf.h"
#include "objects/layercache.h"
#include "text/tdraw.h"

#include "pixstore/pixstore.h"
#include "plat/boot.h"
#include "plat/display.h"
#include "plat/intuition.h"
#include "plat/stubs/pixstore.h"
#include "plat/stubs/glyphforge.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The defaults are the 8.5 x 11 inch page: 8.5 * 720 = 6120 and 11 * 720 = 7920. hyphenPara 0
// means no single paragraph, as they count from 1.
struct Options {
    LONG width = 6120, height = 7920, margin = 720, columns = 1, gutter = 360, size = 12;
    std::string font = "Vera Sans.font";
    bool justify = false, hyphenAll = false, dump = false;
    long hyphenPara = 0;
    std::string file, picture;
};

// The first page drawn by the display into a window of its size on a screen of its own, saved as a PNG.
bool writePicture(struct te *te, struct WinContext *wc, const std::string &path) {
    PixStoreBase = OpenLibrary(PIXSTORE_NAME, 0);
    if (!PixStoreBase) return false;
    const LONG w = te->tePageWdSPix, h = te->tePageHtSPix;
    const struct TagItem st[] = {{SA_Width, IPTR(w)}, {SA_Height, IPTR(h)}, {SA_Depth, 8}, {TAG_DONE, 0}};
    struct Screen *screen = OpenScreenTagList(nullptr, st);
    const struct TagItem wt[] = {{WA_Left, 0},           {WA_Top, 0},           {WA_Width, IPTR(w)},
                                 {WA_Height, IPTR(h)},   {WA_Borderless, TRUE}, {WA_CustomScreen, IPTR(screen)},
                                 {TAG_DONE, 0}};
    // Without a screen no window is tried, and both failures fall through to the shared cleanup
    // with ok still false.
    struct Window *win = screen ? OpenWindowTagList(nullptr, wt) : nullptr;
    bool ok = false;
    if (win) {
        SetRGB32(&screen->ViewPort, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);   // paper
        SetRGB32(&screen->ViewPort, 1, 0, 0, 0);                               // ink
        struct RastPort drawRP;
        InitRastPort(&drawRP);
        struct RenderContext rc {};
        rc.rc_Window = wc;
        rc.rc_DrawRP = &drawRP;
        auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
        ad->ad_Render = &rc;
        ad->ad_CurTE = te;
        wc->wc_Window = win;
        te->te_RastPort = win->RPort;
        // These pens are the two screen colours set above: 1 for ink, 0 for paper.
        te->te_TextPen = 1;
        te->te_BackPen = 0;
        // The corners are inclusive, so a page 612 pixels wide ends at x = 611.
        const WORD rect[4] = {0, 0, WORD(w - 1), WORD(h - 1)};
        for (int i = 0; i < 4; ++i) te->teRect[i] = rect[i];
        // Runs once the page rectangle is in teRect and before anything is drawn.
        tei_CalcColumns(te);
        tdr_UpdateRect(te, rect, TDM_NORMAL);
        // The picture is taken from the window, so this has to come before CloseWindow.
        ok = rt_SaveWindowPNG(win, path.c_str());
        olc_Free(&rc);
        dbuf_Free(&rc);
        // rc is local and the RastPort belongs to the window, while ad, te and wc live on in main;
        // the pointers are cleared so that nothing there refers to what is about to go.
        ad->ad_Render = nullptr;
        te->te_RastPort = nullptr;
        wc->wc_Window = nullptr;
        CloseWindow(win);
    }
    // The screen is closed after its window, and the library after both.
    if (screen) CloseScreen(screen);
    CloseLibrary(PixStoreBase);
    PixStoreBase = nullptr;
    return ok;
}

// The hook is installed right after booting, so this flag keeps other debug lines out of the
// listing; main turns it on just around the dump.
bool capturing = false;
void toStdout(const char *line, void *) {
    if (!capturing) return;
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
}

// Returns the exit status 2 so that main can end with "return usage()".
int usage() {
    std::fprintf(stderr, "usage: sblayout [-w width] [-h height] [-m margin] [-c columns] [-g gutter] [-f font] "
                         "[-s size] [-j] [-y] [-H paragraph] [-d] [-p picture.png] file\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    Options o;
    int opt;
    // atol gives 0 for text that is no number, so "-s abc" or "-c x" is then refused by the range
    // check below.
    while ((opt = getopt(argc, argv, "w:h:m:c:g:f:s:jyH:dp:")) != -1) {
        switch (opt) {
        case 'w': o.width = std::atol(optarg); break;
        case 'h': o.height = std::atol(optarg); break;
        case 'm': o.margin = std::atol(optarg); break;
        case 'c': o.columns = std::atol(optarg); break;
        case 'g': o.gutter = std::atol(optarg); break;
        case 'f': o.font = optarg; break;
        case 's': o.size = std::atol(optarg); break;
        case 'j': o.justify = true; break;
        case 'y': o.hyphenAll = true; break;
        case 'H': o.hyphenPara = std::atol(optarg); break;
        case 'd': o.dump = true; break;
        case 'p': o.picture = optarg; break;
        default: return usage();
        }
    }
    // Exactly one argument must remain after the options. The margins must leave some room (with
    // 720 the width has to exceed 1440), and 32767 is the most that the WORD for the page width
    // holds.
    if (optind != argc - 1 || o.columns < 1 || o.columns > TE_MAXCOLUMNS || o.size < 4 || o.size > 360 ||
        o.width <= 2 * o.margin || o.width > 32767 || o.height <= 2 * o.margin)
        return usage();
    o.file = argv[optind];
    std::ifstream in(o.file);
    if (!in) {
        std::fprintf(stderr, "sblayout: cannot read %s\n", o.file.c_str());
        return 1;
    }
    std::vector<std::string> paragraphs;
    for (std::string line; std::getline(in, line);) {
        // Drops the carriage return of DOS line ends, which would otherwise become part of the
        // text. Blank lines are kept as empty paragraphs.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        paragraphs.push_back(line);
    }

    // run from the build tree: the program's directory is the build's, where glyphforge lives
    setenv("SCRIBORA_PROGDIR", SB_PROGDIR, 0);
    // Nothing has been opened yet, so a plain return is enough; later failures go through done.
    if (rt_Boot(0, nullptr) != 0) return 1;
    rt_SetDebugCapture(toStdout, nullptr);
    int rc = 0;
    QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    GlyphForgeBase = OpenLibrary(GLYPHFORGE_NAME, 39);
    auto *ad = new CTAppData();
    struct WinContext wc;
    // The cleanup at done also sees these structures when the setup stops early, so they are
    // zeroed before the first jump there.
    std::memset(&wc, 0, sizeof(wc));
    std::memset(ad, 0, sizeof(*ad));
    struct Section sec;
    std::memset(&sec, 0, sizeof(sec));
    struct te *te = nullptr;
    if (!QvShellBase || !GlyphForgeBase) {
        std::fprintf(stderr, "sblayout: qvshell or glyphforge cannot be opened\n");
        rc = 1;
        goto done;
    }
    {
        // The inner block holds the variables with initialisers, because C++ does not let a goto
        // jump past them into their scope.
        wc.wc_Data = ad;
        wc.wc_VisibleHeight = 400;
        ctf_InitDefaultSans(&wc);
        InitDataStream(&wc.wc_GUI.gui_Pool, &ad->ad_FontDefs);
        UWORD fontId = 0;
        // fontId 0 stands for the default font set up above; any other font is loaded and its id
        // taken from the record.
        if (o.font != DOCFONT_DEFAULT) {
            struct FontName rec;
            const std::string path = "FONTS:" + o.font;
            if (!ctf_SetFontFromPath(&wc, reinterpret_cast<CONST_STRPTR>(path.c_str()), &rec, 0)) {
                std::fprintf(stderr, "sblayout: %s does not open as a font\n", path.c_str());
                rc = 1;
                goto done;
            }
            fontId = rec.fn_ID;
        }

        struct TECreateInfo ci;
        std::memset(&ci, 0, sizeof(ci));
        ci.ci_PageHeight = o.height;
        ci.ci_View[2] = 640;
        ci.ci_View[3] = 400;
        ci.ci_Columns = WORD(o.columns);
        ci.ci_Gutter = WORD(o.gutter);
        ci.ci_PageWidth = WORD(o.width);
        ci.ci_TopMargin = ci.ci_BotMargin = ci.ci_LeftMargin = ci.ci_RightMargin = WORD(o.margin);
        // At 72 dots an inch ten units make one dot, so the default page is 612 x 792 dots.
        ci.ci_XDpi = ci.ci_YDpi = 72;
        ci.ci_TextPen = ci.ci_BackPen = -1;
        ci.ci_TabInterval = 360;
        ci.ci_DefFlags = UWORD((o.justify ? TPF_JUSTIFY : TPF_LEFT) | TPF_SINGLE);
        // Turned on for the whole text edit even for -H; the paragraph flag set below picks which
        // paragraphs are hyphenated.
        ci.ci_Hyphenation = (o.hyphenAll || o.hyphenPara) ? 1 : 0;
        ci.ci_Layout[0] = 1;
        ci.ci_Layout[2] = 1;
        te = tei_Create(&ci, &wc);
        if (!te) { rc = 1; goto done; }
        // te borrows these tables from ad, which is why done disposes of te before it deletes ad.
        te->te_FontDefs = &ad->ad_FontDefs;
        te->te_FontNames = &ad->ad_DocFonts;
        te->te_FontCount = &ad->ad_DocFontCount;
        long number = 0;
        for (const std::string &text : paragraphs) {
            struct TextPara *p = te_NewPara(te);
            ++number;
            if (!p) { rc = 1; goto done; }
            // number has already been raised, so the first paragraph is 1, as -H counts.
            if (o.hyphenAll || number == o.hyphenPara) p->tpFlags |= TPF_HYPHEN;
            // tabs become tab runs; everything else is one text run between them
            std::vector<struct TextAttr> runs;
            // The template for every run of the paragraph: same font and size, with a length of 0
            // that the loop counts up.
            struct TextAttr a;
            std::memset(&a, 0, sizeof(a));
            a.FontID = fontId;
            a.FSize = UWORD(o.size);
            a.Width = 100;
            a.Leading = UWORD(o.size);
            for (char c : text) {
                const bool tab = c == '\t';
                // A run starts at the first character, at each tab and after a tab. "ab", tab,
                // tab, "c" gives runs of 2, 1, 1 and 1 bytes, so the lengths add up to the size of
                // the text.
                if (runs.empty() || tab || runs.back().Mode == TAM_TAB) {
                    runs.push_back(a);
                    runs.back().Mode = tab ? TAM_TAB : TAM_TEXT;
                }
                runs.back().Len++;
            }
            // An empty paragraph still gets one run of length 0, which carries its font and size.
            if (runs.empty()) runs.push_back(a);
            if (!text.empty()) AppendDataStream(&p->tpData, text.data(), ULONG(text.size()));
            AppendDataStream(&p->tpAttrs, runs.data(), ULONG(runs.size() * sizeof(struct TextAttr)));
            // Appending keeps the order of the file, which the paragraph numbers in the listing
            // rely on.
            AddTail(reinterpret_cast<struct List *>(&te->te_Paras), reinterpret_cast<struct Node *>(p));
        }
        if (!tei_Relayout(te)) {
            std::fprintf(stderr, "sblayout: not enough memory\n");
            rc = 1;
            goto done;
        }

        std::printf("page %ld x %ld, margins %ld, %ld column(s) of %d, %s %ld pt%s%s\n", long(o.width),
                    long(o.height), long(o.margin), long(o.columns), int(te->te_ColWidth[0]), o.font.c_str(),
                    long(o.size), o.justify ? ", justified" : "",
                    o.hyphenAll ? ", hyphenation" : (o.hyphenPara ? ", hyphenation in one paragraph" : ""));
        std::printf("%-4s %-4s %3s %6s %4s %4s %4s %4s %3s  %s\n", "para", "page", "col", "y", "x", "room", "mps",
                    "sps", "len", "text");
        long para = 0, count = 0;
        struct TextPara *last = nullptr;
        // The list ends in a node without a successor that is no line itself, so an empty list
        // prints no rows.
        for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            auto *l = reinterpret_cast<struct TextLine *>(n);
            // Lines of one paragraph follow each other, so a change of pointer starts the next
            // number; last begins as null so that the first line counts as paragraph 1.
            if (l->tlPara != last) { ++para; last = l->tlPara; }
            ++count;
            // The text is taken by offset and length because a line is a slice of its paragraph's
            // data and has no terminator of its own.
            std::string s(reinterpret_cast<char *>(TP_TEXT(l->tlPara)) + l->tlDataOff, size_t(l->tlBytes));
            // The hyphen is not in the paragraph's data, so it is added for display and the len
            // column leaves it out.
            if (l->tlHyMps) s += "-";
            // The y offset runs on over all pages, so dividing by the page height gives the page:
            // 8640 / 7920 + 1 = 2. The bars make spaces at the line ends visible.
            std::printf("%-4ld %-4ld %3d %6ld %4d %4d %4d %4d %3d  |%s|\n", para,
                        long(o.height ? l->tlYOff / o.height + 1 : 1), int(l->tlColumn), long(l->tlYOff),
                        int(l->tlXOff), int(l->tlXOff2), int(l->tlMps), int(l->tlSpaces), int(l->tlBytes),
                        s.c_str());
        }
        std::printf("%ld line(s), %ld page(s)\n", count, long(te_PageCount(te)));
        if (o.dump) {
            // The section is filled in and made current just for the dump and the check; without
            // -d it stays zeroed.
            sec.sec_main = te;
            sec.sec_Prefs.se_Top = sec.sec_Prefs.se_Bottom = WORD(o.margin);
            sec.sec_Prefs.se_Columns = WORD(o.columns);
            ad->ad_CurSection = &sec;
            capturing = true;
            td_DLines(te);
            td_IntegrityCheck(&wc);
            capturing = false;
        }
        if (!o.picture.empty()) {
            // A failed picture sets the exit status to 1, but the listing has already been
            // printed.
            if (writePicture(te, &wc, o.picture)) std::printf("page 1 drawn into %s\n", o.picture.c_str());
            else {
                std::fprintf(stderr, "sblayout: the page picture could not be written\n");
                rc = 1;
            }
        }
    }
done:
    // Released in the reverse of the setup: the text edit first, then the fonts, the pool and ad
    // that it used, and then the libraries. te is null if creation was not reached or failed.
    if (te) tei_Dispose(te);
    ctf_CloseFonts(ad);
    FreeMemPool(&wc.wc_GUI.gui_Pool);
    delete ad;
    if (GlyphForgeBase) CloseLibrary(GlyphForgeBase);
    if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
    // The hook is removed before the runtime shuts down, so toStdout is not called from there.
    rt_SetDebugCapture(nullptr, nullptr);
    rt_Shutdown();
    return rc;
}
