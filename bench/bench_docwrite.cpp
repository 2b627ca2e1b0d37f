// Writing a document: the 100,000-word document of the reading benchmark written as a file, without the
// write path's sync and with it; the reference in the same run is one Write of the same bytes. A write, a read
// and a write again as the third. Goals: under 40 ms without the sync and under 3 times the reference; the
// cycle under 150 ms.
#include "docbench.h"

#include "fileio/docwrite.h"
#include "plat/stubs/qvshell.h"

#include <vector>

namespace {

using namespace doc_bench;

constexpr const char *kOut = "T:bench-out.sb";

// the document read once into a window's data
Doc &document() {
    static Doc *d = nullptr;
    if (!d) {
        plainText();
        d = new Doc;
        if (!vlio_OpenDoc(&d->wc)) std::abort();
    }
    return *d;
}

LONG writeForm(struct CTAppData *ad, const char *path) {
    struct IFFHandle *iff = AllocIFF();
    struct ShellStream *s = OpenStream(reinterpret_cast<CONST_STRPTR>(path), MODE_NEWFILE);
    if (!iff || !s) std::abort();
    iff->iff_Stream = IPTR(s);
    InitIFFasStream(iff);
    LONG r = OpenIFF(iff, IFFF_WRITE);
    if (r == 0) {
        r = vlio_WriteDocForm(iff, ad);
        CloseIFF(iff);
    }
    CloseStream(s);
    FreeIFF(iff);
    return r;
}

void BM_WriteWithoutSync(benchmark::State &state) {
    Doc &d = document();
    for (auto _ : state)
        if (writeForm(d.ad, kOut) != 0) state.SkipWithError("not written");
}
BENCHMARK(BM_WriteWithoutSync)->Unit(benchmark::kMillisecond);

void BM_WriteDoc(benchmark::State &state) {
    Doc &d = document();
    for (auto _ : state)
        if (vlio_WriteDoc(&d.wc, d.ad, reinterpret_cast<CONST_STRPTR>(kOut)) != 0) state.SkipWithError("not written");
}
BENCHMARK(BM_WriteDoc)->Unit(benchmark::kMillisecond);

// the reference: the same bytes in one Write
void BM_OneWriteReference(benchmark::State &state) {
    Doc &d = document();
    if (writeForm(d.ad, kOut) != 0) std::abort();
    std::vector<UBYTE> bytes;
    BPTR in = Open(reinterpret_cast<CONST_STRPTR>(kOut), MODE_OLDFILE);
    UBYTE buf[65536];
    for (LONG n; (n = Read(in, buf, sizeof buf)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    Close(in);
    for (auto _ : state) {
        BPTR f = Open(reinterpret_cast<CONST_STRPTR>("T:bench-ref.sb"), MODE_NEWFILE);
        if (!f || Write(f, bytes.data(), LONG(bytes.size())) != LONG(bytes.size())) state.SkipWithError("not written");
        Close(f);
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_OneWriteReference)->Unit(benchmark::kMillisecond);

void BM_WriteReadWrite(benchmark::State &state) {
    Doc &d = document();
    for (auto _ : state) {
        if (vlio_WriteDoc(&d.wc, d.ad, reinterpret_cast<CONST_STRPTR>(kOut)) != 0) state.SkipWithError("not written");
        std::strcpy(d.ad->DocPath, kOut);
        if (!vlio_OpenDoc(&d.wc)) state.SkipWithError("not read");
        if (vlio_WriteDoc(&d.wc, d.ad, reinterpret_cast<CONST_STRPTR>(kOut)) != 0) state.SkipWithError("not written");
    }
}
BENCHMARK(BM_WriteReadWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("BM_WriteWithoutSync", "real_ms", 40, " ms");
    sb_bench::RatioAtMost("BM_WriteWithoutSync", "BM_OneWriteReference", "real_ms", 3);
    sb_bench::AtMost("BM_WriteReadWrite", "real_ms", 150, " ms");
    return bench_text::Main(argc, argv);
}
