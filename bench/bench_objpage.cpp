// Objects on the pages of a running program (the program fixture; every step runs on the window's process, its
// CPU time measured there), each against the same text with the body layer's objects taken out of their view.
// The page redraw and the typing take the two cases in turn (a redraw each, runs of 20 keys each), after a
// warm-up, so that both meet the same text, caches and machine; one after the other, the first paid for what the
// program warms up on its first steps and the machine's drift between them:
// - a letter page of 500 objects of every drawing class (lines plain and arrowed, boxes square and rounded,
//   ellipses, arcs, drawings, text blocks; filled and stroked) behind a page of text, by a full view redraw,
//   against the same page's text redraw. Goal: the objects add at most the text redraw's own time (with objects
//   / text only at most 2).
// - typing one key at a time in the middle of a line of a 100-page text, on a page holding 500 objects behind
//   the text, against the same typing without them. Goal: at most 1.2 times the keys' mean time, and the typing
//   goals still met (p99 under 2 ms per key).
// - re-flow of the 100 pages (every line laid out again) whose body layer holds 2,000 objects the text runs
//   around (20 to a page, by box on the left and the right, and by contour), against none. Goal: at most 2.
#include <benchmark/benchmark.h>

#include "appfixture/program.h"
#include "textview.h"
#include "windowjob.h"

#include "app/cmd.h"
#include "app/window.h"
#include "app/winproc.h"
#include "graphics/path.h"
#include "graphics/render.h"
#include "objects/box.h"
#include "objects/docobject.h"
#include "objects/drawing.h"
#include "objects/group.h"
#include "objects/line.h"
#include "objects/txtbox.h"
#include "sections/section.h"
#include "text/edit.h"
#include "text/te.h"
#include "text/tdraw.h"
#include "text/textmodel.h"
#include "text/typing.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

double cpuSeconds() {
    struct timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The program with its first window, the window's process running jobs handed to it through the open command.
class Program : public bench_jobs::ProgramWindow {
public:
    bool Up() {
        if (!StartWindow()) return false;
        // the program as a user runs it: the test kit's call log and debug capture record nothing meanwhile
        Calls().Stop();
        Debug().Stop();
        return true;
    }
    void Down() {
        Calls().Start();
        Debug().Start();
        AnswerEasy("Save changes made to document?", 1);
        End();
        TearDown();
    }
};

// What the jobs share: the window's data, its body text and the body layer's view.
struct Doc {
    struct WinContext *wc = nullptr;
    struct CTAppData *ad = nullptr;
    struct te *te = nullptr;
    APTR view = nullptr;
    struct MinList *members = nullptr;
    struct MinList aside;   // the objects while they are out of the view
    struct RenderContext *rc() const { return ad->ad_Render; }

    bool Bind(struct WinContext *w) {
        wc = w;
        ad = static_cast<struct CTAppData *>(w->wc_Data);
        te = ad->ad_CurTE;
        const struct Section *s = ad->ad_CurSection;
        auto *h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
        if (!te || !s || !h) return false;
        view = ht_Lookup(h->doh_view_ht, DOB_PAGECODE(s->sec_Type, s->sec_Number, DOB_LAYER_BODY));
        members = view ? reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members)) : nullptr;
        aside.mlh_Head = reinterpret_cast<struct MinNode *>(&aside.mlh_Tail);
        aside.mlh_Tail = nullptr;
        aside.mlh_TailPred = reinterpret_cast<struct MinNode *>(&aside.mlh_Head);
        if (!members) return false;
        Text(50000);   // about 100 pages, for every stage
        return te->te_PageHeight > 0;
    }
    // `words` words of justified 12-point text after what the window held, laid out
    void Text(long words) {
        bench_text::AddWords(te, words, true);
        tei_Relayout(te);
    }
    // every object of the view disposed
    void Clear() {
        while (struct DocObject *o = dob_ListRemHead(members)) {
            struct ShellMsg dispose = {OM_DISPOSE};
            DoShellMethodA(o, &dispose);
        }
    }
    static void move(struct MinList *from, struct MinList *to) {
        while (struct DocObject *o = dob_ListRemHead(from)) dob_ListAddTail(to, o);
    }
    void TakeOut() { move(members, &aside); }
    void PutBack() { move(&aside, members); }
    LONG Count() const {
        LONG n = 0;
        for (struct MinNode *m = members->mlh_Head; m->mln_Succ; m = m->mln_Succ) ++n;
        return n;
    }

    APTR Add(CONST_STRPTR cls, const struct TagItem *extra) {
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad)},
                                            {DOBA_Page, ULONG(dob_Get(view, VIEWA_PageCode))}};
        for (const struct TagItem *t = extra; t->ti_Tag != TAG_DONE; ++t) tags.push_back(*t);
        tags.push_back({TAG_DONE, 0});
        APTR o = NewShellObjectA(nullptr, cls, tags.data());
        if (!o) return nullptr;
        struct dobMember add = {DOBM_ADDMEMBER, o};
        DoShellMethodA(view, &add);
        struct dobSetDevice dev = {DOBM_SETDEVICE, 0, IPTR(LONG(rc()->rc_XRes)), IPTR(LONG(rc()->rc_YRes))};
        DoShellMethodA(o, &dev);
        return o;
    }
    // the k-th object of the mix in the rectangle (1/720 inch), wrapping as asked
    APTR Mixed(int k, struct Rect32 r, LONG wrap) {
        static struct TypePrefs type = [] {
            struct TypePrefs t = {};
            std::strcpy(t.tp_Font.fn_Name, "Vera Sans.font");
            std::strcpy(t.tp_Font.fn_Path, "FONTS:");
            t.tp_Size = 12;
            t.tp_Width = 100;
            t.tp_Colour = 2;
            return t;
        }();
        const LONG colour = 2 + k % 5;
        switch (k % 10) {
        case 0:
        case 1: {   // lines, plain and arrowed
            const struct TagItem t[] = {{DOBA_Rect, IPTR(&r)},           {DOBA_LineWeight, IPTR(k % 4 ? 10 : 40)},
                                        {DOBA_LineColour, IPTR(colour)}, {DOBA_ShapeVariant, IPTR(k % 10)},
                                        {DOBA_WrapMode, IPTR(wrap)},     {TAG_DONE, 0}};
            return Add(reinterpret_cast<CONST_STRPTR>(LINE_CLASS), t);
        }
        case 2: case 3: case 4: case 5: case 6: {   // boxes square and rounded, ellipses and arcs
            const bool box = k % 10 < 4;
            const LONG variant = box ? k % 10 - 2 : (k % 10 == 6);
            const bool filled = k % 10 != 6 && (k / 10) % 2 == 0;
            const struct TagItem t[] = {{DOBA_Rect, IPTR(&r)},           {DOBA_LineWeight, IPTR(filled ? 0 : 20)},
                                        {DOBA_LineColour, IPTR(colour)}, {DOBA_FillColour, IPTR(colour)},
                                        {DOBA_Filled, IPTR(filled)},     {DOBA_ShapeVariant, IPTR(variant)},
                                        {DOBA_WrapMode, IPTR(wrap)},     {TAG_DONE, 0}};
            return Add(reinterpret_cast<CONST_STRPTR>(box ? BOX_CLASS : ELLIPSE_CLASS), t);
        }
        case 7:
        case 8: {   // drawings: three lines and a curve back to the start, filled, or stroked
            struct PathBuffer figure = {};
            if (!path_InitBuffer(rc(), &figure)) return nullptr;
            path_MoveTo(rc(), &figure, 0, 0);
            path_LineTo(rc(), &figure, r.w, 0);
            path_LineTo(rc(), &figure, r.w, r.h);
            path_LineTo(rc(), &figure, r.w / 2, r.h);
            path_CurveTo(rc(), &figure, 0, r.h, r.w / 4, r.h / 2, 0, 0);
            const bool filled = k % 10 == 7;
            const struct TagItem t[] = {{DOBA_Left, IPTR(r.x)},          {DOBA_Top, IPTR(r.y)},
                                        {DOBA_LineWeight, IPTR(filled ? 0 : 20)},
                                        {DOBA_LineColour, IPTR(colour)}, {DOBA_FillColour, IPTR(colour)},
                                        {DOBA_Filled, IPTR(filled)},     {DRAWA_Path, IPTR(&figure)},
                                        {DRAWA_Closed, 1},               {DOBA_WrapMode, IPTR(wrap)},
                                        {TAG_DONE, 0}};
            APTR o = Add(reinterpret_cast<CONST_STRPTR>(DRAW_CLASS), t);
            path_FreeBuffer(rc(), &figure);
            return o;
        }
        default: {   // a text block
            const struct TagItem t[] = {{TXBA_TypeSpec, IPTR(&type)}, {TXBA_Text, IPTR("a text block")},
                                        {DOBA_Left, IPTR(r.x)},       {DOBA_Top, IPTR(r.y)},
                                        {DOBA_WrapMode, IPTR(wrap)},  {TAG_DONE, 0}};
            return Add(reinterpret_cast<CONST_STRPTR>(TXTBOX_CLASS), t);
        }
        }
    }
    // 500 objects of the mix on a 20 x 25 grid over the page whose top is `top`
    bool Page(LONG top) {
        for (int k = 0; k < 500; ++k) {
            const struct Rect32 r = {180 + (k % 20) * 290, top + 180 + (k / 20) * 300, 250, 250};
            if (!Mixed(k, r, 0)) return false;
        }
        return true;
    }
    void Redraw() { rc_RedrawAll(rc()); }
};

Program *program = nullptr;
Doc doc;
bool ready = false;

// The program up and its window bound, once for the run; false (and the benchmark skipped) when it cannot be.
bool Ready(benchmark::State &state) {
    if (!program) {
        program = new Program;
        ready = program->Up() && program->OnWindow([](struct WinContext *w) { ready = doc.Bind(w); }) && ready;
    }
    if (!ready) state.SkipWithError("no window, or no body layer view");
    return ready;
}

// ---- the page of 500 objects ----
enum class Stage { none, page, typing, reflow };
Stage stage = Stage::none;

bool PagePrepared() {
    if (stage == Stage::page) return true;
    bool ok = false;
    program->OnWindow([&](struct WinContext *) {
        doc.Clear();
        *doc.te->teTopValPtr = 0;
        ok = doc.Page(0) && doc.Count() == 500;
        doc.Redraw();
    });
    stage = ok ? Stage::page : Stage::none;
    return ok;
}

double Seconds(const std::function<void()> &step) {
    const double t0 = cpuSeconds();
    step();
    return cpuSeconds() - t0;
}

// The objects back in their view and shown, as a program shows them after they changed.
void Settled() { doc.Redraw(); }

void BM_PageRedraw_Objects_VsTextOnly(benchmark::State &state) {
    if (!Ready(state)) return;
    if (!PagePrepared()) {
        state.SkipWithError("the page could not be made");
        return;
    }
    double with = 0, without = 0;
    program->OnWindow([&](struct WinContext *) { doc.Redraw(); });   // warm
    for (auto _ : state) {
        double secs = 0;
        program->OnWindow([&](struct WinContext *) {
            doc.TakeOut();
            without += Seconds([] { doc.Redraw(); });
            doc.PutBack();
            Settled();
            secs = Seconds([] { doc.Redraw(); });
            with += secs;
        });
        state.SetIterationTime(secs);
    }
    state.counters["objects"] = 500;
    state.counters["text_ms"] = without * 1e3 / double(state.iterations());
    state.counters["ratio"] = without > 0 ? with / without : 0;
}
BENCHMARK(BM_PageRedraw_Objects_VsTextOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// ---- typing beside them ----
struct TextLine *SecondLine(struct te *te, struct TextPara *para) {
    int seen = 0;
    for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *l = reinterpret_cast<struct TextLine *>(n);
        if (l->tlPara == para && ++seen == 2) return l;
    }
    return nullptr;
}

// an insertion caret 20 characters before the end of the line, its line scrolled into the view
void PlaceCaret(struct te *te, struct TextLine *line) {
    struct TextCaret *c = &te->te_CaretFrom;
    std::memset(c, 0, sizeof(*c));
    c->Para = line->tlPara;
    c->DataOff = line->tlDataOff + line->tlBytes - 21;
    c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
    struct TextLine *hint = nullptr;
    te_FindCaretLine(te, c, &hint, 0);
    LONG x = 0, top = 0, bottom = 0;
    tcr_CaretToPoint(te, c, &x, &top, &bottom);
    *te->teTopValPtr += top - te->teRect[1] - 300;
    if (*te->teTopValPtr < 0) *te->teTopValPtr = 0;
    tdr_UpdateRect(te, te->teRect, TDM_NORMAL);
    te->te_CaretTo = *c;
    te->te_CaretMode = TCM_INSERT;
    tcr_UpdateCaretXY(te);
}

LONG typingPageTop = 0;

// The line the keys go into: a full one at the middle of the page of objects, wherever the typing so far has
// pushed the text, so that every key is typed beside them.
struct TextLine *TypingLine(struct te *te) {
    const LONG y = typingPageTop + te->te_PageHeight / 2;
    for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *l = reinterpret_cast<struct TextLine *>(n);
        if (l->tlYOff + l->tlLineHt > y && l->tlBytes > 40) return l;
    }
    return nullptr;
}

bool TypingPrepared() {
    if (stage == Stage::typing) return true;
    bool ok = false;
    program->OnWindow([&](struct WinContext *) {
        doc.Clear();
        struct TextLine *line = SecondLine(doc.te, bench_text::MiddlePara(doc.te));
        if (!line) return;
        typingPageTop = line->tlYOff / doc.te->te_PageHeight * doc.te->te_PageHeight;
        ok = doc.Page(typingPageTop) && doc.Count() == 500 && (line = TypingLine(doc.te)) != nullptr;
        if (ok) PlaceCaret(doc.te, line);
    });
    stage = ok ? Stage::typing : Stage::none;
    return ok;
}

constexpr int kKeys = 400;
const char kTyped[] = "typing goes on ";

// One key's down and up put on the window's port, taken by the typing loop: its CPU seconds.
double TypeKey(char ch) {
    static struct IntuiMessage msgs[2];
    struct Window *win = doc.wc->wc_Window;
    for (int up = 0; up < 2; ++up) {
        struct IntuiMessage *m = &msgs[up];
        std::memset(m, 0, sizeof(*m));
        m->ExecMessage.mn_Length = sizeof(*m);
        m->Class = IDCMP_RAWKEY;
        m->Code = UWORD(bench_text::RawKeyCode(ch) | (up ? 0x80 : 0));
        m->IDCMPWindow = win;
        PutMsg(win->UserPort, &m->ExecMessage);
    }
    const double t0 = cpuSeconds();
    te_KeyInput(doc.wc, doc.te, nullptr);
    return cpuSeconds() - t0;
}

struct KeyTimes {
    std::vector<double> us;
    double secs = 0;
    void Add(double s) {
        us.push_back(s * 1e6);
        secs += s;
    }
    double At(double q) {
        std::sort(us.begin(), us.end());
        return us.empty() ? 0 : us[std::min(us.size() - 1, size_t(double(us.size()) * q))];
    }
    double Mean() const { return us.empty() ? 0 : secs * 1e6 / double(us.size()); }
};

constexpr int kRun = 20;   // keys typed in one case before the other's turn

void BM_Typing_BesideObjects_VsTextOnly(benchmark::State &state) {
    if (!Ready(state)) return;
    if (!TypingPrepared()) {
        state.SkipWithError("the typing page could not be made");
        return;
    }
    KeyTimes with, without;
    auto type = [](KeyTimes *into, int keys) {
        for (int k = 0; k < keys; ++k) {
            const double s = TypeKey(kTyped[k % (sizeof kTyped - 1)]);
            if (into) into->Add(s);
        }
    };
    program->OnWindow([&](struct WinContext *) {   // warm
        PlaceCaret(doc.te, TypingLine(doc.te));
        type(nullptr, kKeys);
    });
    for (auto _ : state) {
        double secs = 0;
        program->OnWindow([&](struct WinContext *) {
            for (int r = 0; r < kKeys / kRun; ++r) {
                PlaceCaret(doc.te, TypingLine(doc.te));
                doc.TakeOut();
                type(&without, kRun);
                doc.PutBack();
                Settled();
                const double before = with.secs;
                type(&with, kRun);
                secs += with.secs - before;
            }
        });
        state.SetIterationTime(secs / kKeys);   // per key
    }
    if (with.us.empty()) return;
    state.counters["mean_us"] = with.Mean();
    state.counters["p50_us"] = with.At(0.5);
    state.counters["p99_us"] = with.At(0.99);
    state.counters["max_us"] = with.At(1);
    state.counters["text_mean_us"] = without.Mean();
    state.counters["text_p99_us"] = without.At(0.99);
    state.counters["ratio"] = without.secs > 0 ? with.secs / without.secs : 0;
    state.counters["pages"] = double(te_PageCount(doc.te));
    state.SetLabel("goal: p99 < 2 ms per key");
}
BENCHMARK(BM_Typing_BesideObjects_VsTextOnly)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

// ---- re-flow around 2,000 objects ----
bool ReflowPrepared() {
    if (stage == Stage::reflow) return true;
    bool ok = false;
    program->OnWindow([&](struct WinContext *) {
        doc.Clear();
        if (te_PageCount(doc.te) < 100) return;
        // 20 to a page, an inch square: on the left by box, on the right by box, and by contour between
        const LONG left = doc.te->te_ColLeft[0], right = doc.te->te_ColRight[0];
        for (int k = 0; k < 2000; ++k) {
            const LONG top = LONG(k / 20) * doc.te->te_PageHeight, row = k % 20 / 2, side = k % 2;
            const LONG wrap = k % 5 == 4 ? DOBWRAP_CONTOUR : side ? DOBWRAP_RIGHT : DOBWRAP_LEFT;
            const struct Rect32 r = {side ? right - 360 : left - 360, top + 720 + row * 640, 720, 540};
            if (!doc.Mixed(2 + k % 7, r, wrap)) return;
        }
        ok = doc.Count() == 2000;
    });
    stage = ok ? Stage::reflow : Stage::none;
    return ok;
}

void Reflow(benchmark::State &state, bool objects) {
    if (!Ready(state)) return;
    if (!ReflowPrepared()) {
        state.SkipWithError("the 100 pages could not be made");
        return;
    }
    LONG pages = 0;
    for (auto _ : state) {
        double secs = 0;
        program->OnWindow([&](struct WinContext *) {
            if (!objects) doc.TakeOut();
            doc.rc()->rc_WrapCache.wsc_Valid = 0;
            const double t0 = cpuSeconds();
            tei_Relayout(doc.te);
            secs = cpuSeconds() - t0;
            pages = te_PageCount(doc.te);
            if (!objects) doc.PutBack();
        });
        state.SetIterationTime(secs);
    }
    state.counters["pages"] = double(pages);
}
void BM_Reflow100Pages_Around2000Objects(benchmark::State &state) { Reflow(state, true); }
void BM_Reflow100Pages_NoObjects(benchmark::State &state) { Reflow(state, false); }
BENCHMARK(BM_Reflow100Pages_Around2000Objects)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Reflow100Pages_NoObjects)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);


} // namespace

int main(int argc, char **argv) {
    // manual time: the window's CPU time; the paired cases count their own ratio
    sb_bench::AtMost("BM_PageRedraw_Objects_VsTextOnly", "ratio", 2.0);
    sb_bench::AtMost("BM_Typing_BesideObjects_VsTextOnly", "ratio", 1.2);
    sb_bench::AtMost("BM_Typing_BesideObjects_VsTextOnly", "p99_us", 2000, " us");
    sb_bench::RatioAtMost("BM_Reflow100Pages_Around2000Objects", "BM_Reflow100Pages_NoObjects", "real_ms", 2.0);
    return sb_bench::Run(argc, argv, nullptr, [] {
        if (program) {
            program->Down();
            delete program;
        }
    });
}
