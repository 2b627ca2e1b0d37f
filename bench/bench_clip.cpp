// Copy and paste through clipboard unit 0: a 100,000-word body (some 200 pages) copied whole and pasted into
// an empty document, beside the same words imported as plain text (the reference a paste is measured against),
// and a one-paragraph copy and paste.
#include "textview.h"

#include "fileio/clipboard.h"
#include "fileio/ftxtread.h"
#include "fileio/plaintext.h"
#include "text/edit.h"

#include <memory>

namespace {

// Times copying and pasting through the real clipboard, with a plain-text import as the yardstick.
// Source views are filled with a given number of words and selected from end to end; pastes and
// imports each go into a fresh empty document. Building and freeing those documents happens while
// the timer is paused. The selection needs at least one paragraph, since it takes the list's first
// and last nodes as paragraphs.
void selectAll(struct te *te) {
    auto *first = reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head);
    auto *last = reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_TailPred);
    te->te_CaretFrom = {};
    te->te_CaretFrom.Para = first;
    te->te_CaretTo = {};
    te->te_CaretTo.Para = last;
    te->te_CaretTo.DataOff = TP_CHARS(last);
    te->te_CaretTo.Attr = tmv_AttrIndexAt(last, TP_CHARS(last));
    te->te_CaretMode = TCM_SELECT;
}

// an empty document: one empty paragraph, the caret in it
std::unique_ptr<bench_text::View> emptyDoc() {
    auto v = std::make_unique<bench_text::View>(0);
    // The paragraph is added first because the caret below points at the list's head node.
    bench_text::AddParagraph(v->te, "", 12);
    tei_Relayout(v->te);
    struct TextCaret *c = &v->te->te_CaretFrom;
    *c = {};
    c->Para = reinterpret_cast<struct TextPara *>(v->te->te_Paras.mlh_Head);
    // Both ends of the caret are equal, so nothing is selected and the paste is a plain insertion.
    v->te->te_CaretTo = *c;
    v->te->te_CaretMode = TCM_INSERT;
    return v;
}

void copyWhole(long words) {
    // Remembers which word count is on the clipboard, as the library may call a benchmark several
    // times to settle its iteration count. The value holds only while nothing else copies in
    // between; -1 matches no real count.
    static long copied = -1;
    if (copied == words) return;
    bench_text::View src(words);
    selectAll(src.te);
    if (ftxt_CopyToClip(&src.wc, nullptr)) std::abort();
    copied = words;
}

void BM_CopyBody(benchmark::State &state) {
    bench_text::Boot();
    bench_text::View src(state.range(0));
    selectAll(src.te);
    for (auto _ : state)
        if (ftxt_CopyToClip(&src.wc, nullptr)) state.SkipWithError("copy failed");
}
BENCHMARK(BM_CopyBody)->Arg(100000)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PasteIntoEmpty(benchmark::State &state) {
    bench_text::Boot();
    copyWhole(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto dest = emptyDoc();
        state.ResumeTiming();
        if (ftxt_PasteClip(&dest->wc)) state.SkipWithError("paste failed");
        state.PauseTiming();
        // Freed explicitly while paused; left to the end of the scope, the destructor would run on
        // the clock.
        dest.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteIntoEmpty)->Arg(100000)->Arg(100)->Unit(benchmark::kMillisecond);

// the reference: the same words imported as plain text into an empty document and laid out
void BM_PlainTextOfTheSameWords(benchmark::State &state) {
    bench_text::Boot();
    std::string text;
    {
        bench_text::View src(state.range(0));
        // An Exec list ends at a node whose successor is null, so the loop stops before treating
        // that node as a paragraph.
        for (struct MinNode *n = src.te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            auto *p = reinterpret_cast<struct TextPara *>(n);
            // The length is passed explicitly, and each paragraph, the last included, is closed
            // with a carriage return.
            text.append(reinterpret_cast<const char *>(TP_TEXT(p)), size_t(TP_CHARS(p)));
            text += '\r';
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto dest = emptyDoc();
        // The import takes a writable buffer, so each round gets its own copy, made off the clock.
        std::string bytes = text;
        state.ResumeTiming();
        if (!asc_TextToParas(dest->ad, dest->te, reinterpret_cast<UBYTE *>(bytes.data()), LONG(bytes.size()), 0) ||
            !tei_Relayout(dest->te))
            state.SkipWithError("import failed");
        state.PauseTiming();
        dest.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainTextOfTheSameWords)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    sb_bench::NoGoal("BM_PasteIntoEmpty/100000", "real_ms", "the paste of 100,000 words at most 2 x their plain-text import", "BM_PlainTextOfTheSameWords/100000");
    sb_bench::NoGoal("BM_CopyBody/100000", "real_ms", "the copy of 100,000 words at most the plain-text import", "BM_PlainTextOfTheSameWords/100000");
    return bench_text::Main(argc, argv);
}
