// The requester engine: building and laying out a 20-object template at the 13-point screen font (goal: under
// 10 ms), measured as a whole requester made, laid out, shown and closed.
#include "plat/boot.h"
#include "plat/exec.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

// Times one requester of 20 entries from opening to closing, over a parent window on a screen with
// a 13-point font. Setup boots the runtime, opens the shell library into the global base, then
// makes the screen, the parent window and the table. template20 points a descriptor at that table
// and opens and closes one requester per iteration, so the cost of Setup stays outside the timed
// loop.
struct QvShellBase *QvShellBase = nullptr;

namespace {

CONST_STRPTR const kStrings[] = {"T",    "Settings", "Name",  "Width", "Height", "Bold", "Italic", "Left",
                                 "Right", "Centre",   "Level", "Notes", "Font",   "Size", "Pages",  "First",
                                 "Last",  "Copies",   "Mode",  "Units", "Gap",    "Ink",  nullptr};

// Zeroes the entry first, so fields not set here, te_Spec among them, start empty; Setup fills
// those in for the kinds that use them.
struct TemplateEntry entry(UWORD kind, UWORD w1, UWORD w2) {
    struct TemplateEntry e;
    std::memset(&e, 0, sizeof e);
    e.te_Kind = kind;
    e.te_W1 = w1;
    e.te_W2 = w2;
    e.te_W3 = TEL_AUTO;
    e.te_W4 = e.te_W6 = -1;
    e.te_Value = -1;
    e.te_Aux1 = e.te_Aux2 = -1;
    return e;
}

// The table's entries point at this object's own spec, so a copied Setup would still lead to the
// original's.
struct Setup {
    struct Screen *screen = nullptr;
    struct TextFont *font = nullptr;
    struct WinContext *parent = nullptr;
    struct TemplateEntry table[20];
    struct LayoutSpec spec;
    Setup() {
        rt_Boot(0, nullptr);
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        if (!QvShellBase) std::abort();
        struct FontAttr big = {const_cast<STRPTR>("QVScrFont.font"), 13, 0, FPF_DISKFONT};
        font = OpenFontInDir("PROGDIR:Fonts/", &big);
        const struct TagItem st[] = {{SA_Width, 800}, {SA_Height, 600}, {SA_Depth, 8}, {SA_Font, IPTR(&big)}, {TAG_DONE, 0}};
        screen = OpenScreenTagList(nullptr, st);
        struct AppWindowDesc wd;
        std::memset(&wd, 0, sizeof wd);
        wd.awd_Screen = screen;
        wd.awd_ScreenType = CUSTOMSCREEN;
        wd.awd_Width = 600;
        wd.awd_Height = 400;
        wd.awd_MaxWidth = wd.awd_MaxHeight = -1;
        parent = OpenAppWindow(&wd, 1);
        if (!parent) std::abort();
        SetLayoutSpec(&spec, 3, 7, 0);
        const UWORD kinds[5] = {OBJK_FIELDS, OBJK_CHECK, OBJK_CYCLE, OBJK_SLIDER, OBJK_RADIO};
        // The five kinds repeat four times: entry 15 is an OBJK_FIELDS, entry 18 an OBJK_SLIDER
        // whose Aux pair becomes 0 and 50 instead of -1.
        for (int i = 0; i < 20; i++) {
            table[i] = entry(kinds[i % 5], kinds[i % 5] == OBJK_FIELDS ? FIELDF_TEXT : 1, 2);
            if (kinds[i % 5] == OBJK_CYCLE || kinds[i % 5] == OBJK_RADIO) table[i].te_Spec = &spec;
            if (kinds[i % 5] == OBJK_SLIDER) table[i].te_Aux1 = 0, table[i].te_Aux2 = 50;
        }
    }
    // Reverse order of the constructor: the window leaves before its screen, and the runtime goes
    // last.
    ~Setup() {
        CloseAppWindow(parent);
        CloseScreen(screen);
        CloseLibrary(&QvShellBase->qb_Library);
        rt_Shutdown();
    }
};

void template20(benchmark::State &st) {
    Setup s;
    struct RequesterDesc d;
    std::memset(&d, 0, sizeof d);
    d.rd_Kind = RDK_POLLED;   // opened and closed by the caller, no loop to run
    d.rd_StringTable = kStrings;
    d.rd_Section = "T";
    d.rd_Template = s.table;
    d.rd_TemplateCount = 20;
    for (auto _ : st) {
        struct WinContext *req = OpenRequester(s.parent, &d);
        if (!req) {
            // SkipWithError does not leave the loop by itself; the break keeps a null requester
            // from reaching CloseRequester.
            st.SkipWithError("the requester did not open");
            break;
        }
        CloseRequester(req, 0);
    }
    st.SetItemsProcessed(st.iterations());
}

BENCHMARK(template20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("template20", "real_ms", 10, " ms");
    return sb_bench::Run(argc, argv);
}
