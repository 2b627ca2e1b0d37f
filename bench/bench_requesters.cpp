// Requesters: a 10 000-row list (attach, select the last, scroll a page) and the file browser over a drawer of
// 5 000 files (open, read, list, cancel). The per-step p99 is reported as a counter (goals: 2 ms a list step,
// 150 ms a browse).
#include "plat/boot.h"
#include "plat/dos.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Times two requester jobs and holds the 99th percentile of each to a limit. listSteps keeps one
// requester open and works its list object on every iteration, while browse5000 makes, runs and
// disposes of a whole file requester each time under a script. Both call boot() first, take their
// own clock samples into a vector and pass it to p99, whose result main's limits name as p99_ms.
struct QvShellBase *QvShellBase;

namespace {

void boot() {
    static bool done = false;
    if (done) return;
    rt_Boot(0, nullptr);
    QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    if (!QvShellBase) std::abort();
    done = true;
}

// Sorts the caller's vector in place and picks index size * 0.99, cut to a whole number: 1000
// samples give index 990, and 20 give 19, the slowest one. No samples give 0.
double p99(std::vector<double> &v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
}

// The nodes point into the strings in names and are linked to each other in rows, so neither
// vector may be resized once the list is built.
struct ListBench {
    struct List rows;
    std::vector<struct Node> nodes;
    std::vector<std::string> names;
    struct TemplateEntry buffer[2] {};
    struct RequesterObject *list = nullptr;
};
ListBench *g_list;

// Runs inside OpenRequester and reaches the benchmark's data through g_list, which must be set
// before that call. Returning 0 reports a failed step; the list object is left in g_list->list for
// the timed loop.
UWORD listInit(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    if (!InitRequesterGroup(req, g_list->buffer, 2, 0, -1, ROWSTYLE_OK_CANCEL)) return 0;
    struct TemplateEntry e {};
    e.te_Kind = OBJK_LIST;
    e.te_W1 = 1;
    e.te_W2 = 1;
    e.te_W3 = TEL_NONE;
    e.te_W4 = 40;
    e.te_W6 = -1;
    e.te_Value = -1;
    e.te_Aux1 = 15;
    e.te_Aux2 = 0;
    g_list->list = SetupListObject(req, &e, &g_list->rows, 15, -1);
    if (!g_list->list) return 0;
    req->wc_GUI.gui_ObjectsReady = 1;
    return FinishRequesterLayout(req, layout, hookData) ? 1 : 0;
}

void listSteps(benchmark::State &st) {
    boot();
    ListBench b;
    g_list = &b;
    NewList(&b.rows);
    b.names.resize(10000);
    b.nodes.assign(10000, Node {});
    for (int i = 0; i < 10000; i++) {
        b.names[size_t(i)] = "Row " + std::to_string(i) + " of the long list";
        b.nodes[size_t(i)].ln_Name = const_cast<char *>(b.names[size_t(i)].c_str());
        AddTail(&b.rows, &b.nodes[size_t(i)]);
    }
    CONST_STRPTR const table[] = {"L", "Long list", nullptr};
    struct RequesterDesc d {};
    d.rd_Kind = RDK_STANDALONE;
    d.rd_StringTable = table;
    d.rd_Section = "L";
    d.rd_InitHook = reinterpret_cast<APTR>(listInit);
    struct WinContext *req = OpenRequester(nullptr, &d);
    if (!req) {
        st.SkipWithError("no requester");
        return;
    }
    std::vector<double> ms;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        struct TagItem detach[] = {{GUIA_ListItems, IPTR(-1)}, {TAG_DONE, 0}};
        SetGuiAttrsA(b.list, detach);
        struct TagItem attach[] = {{GUIA_ListItems, IPTR(&b.rows)}, {TAG_DONE, 0}};
        SetGuiAttrsA(b.list, attach);
        const IPTR last[3] = {RQM_LISTSELECT, 9999, 1};
        DoShellMethodA(b.list, const_cast<IPTR *>(last));
        IPTR top = 0;
        GetGuiAttr(b.list, GUIA_ListTop, &top);
        // Scrolls back by 15, the same figure listInit gives the list: a top of 9985 becomes 9970,
        // and one below 15 becomes 0 rather than going under zero.
        struct TagItem page[] = {{GUIA_ListTop, top >= 15 ? top - 15 : 0}, {TAG_DONE, 0}};
        SetGuiAttrsA(b.list, page);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    st.counters["p99_ms"] = p99(ms);
    // Must come before b goes out of scope, since the list is still attached to b.rows.
    CloseRequester(req, 0);
}

void browse5000(benchmark::State &st) {
    boot();
    // the drawer: 5 000 files in T:
    static bool made = false;
    if (!made) {
        // If the drawer is already there from an earlier run, no lock comes back and the files are
        // simply written again under the same names.
        BPTR l = CreateDir("T:bench5000");
        if (l) UnLock(l);
        for (int i = 0; i < 5000; i++) {
            const std::string p = "T:bench5000/file" + std::to_string(i) + ".sb";
            BPTR f = Open(p.c_str(), MODE_NEWFILE);
            if (f) Close(f);
        }
        made = true;
    }
    std::vector<double> ms;
    for (auto _ : st) {
        // Loaded before t0, so the p99 leaves it out, though the benchmark's own time includes it.
        // The script cancels the requester, so no user is needed.
        rt_ReqScriptLoad("answer file \"\"\n  expect 4 rows 5000\n  cancel\nend\n");
        struct TagItem tags[] = {{FRQA_Drawer, IPTR("T:bench5000")}, {FRQA_Title, IPTR("Open Document")}, {TAG_DONE, 0}};
        const auto t0 = std::chrono::steady_clock::now();
        APTR o = NewGuiObjectA(nullptr, FILEREQ_CLASS, tags);
        BPTR lock = 0;
        STRPTR name = nullptr;
        const IPTR msg[4] = {FRQM_REQUEST, 0, IPTR(&lock), IPTR(&name)};
        DoShellMethodA(o, const_cast<IPTR *>(msg));
        DisposeGuiObject(o);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    st.counters["p99_ms"] = p99(ms);
}

BENCHMARK(listSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(browse5000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("listSteps", "p99_ms", 2, " ms");
    sb_bench::AtMost("browse5000", "p99_ms", 150, " ms");
    return sb_bench::Run(argc, argv);
}
