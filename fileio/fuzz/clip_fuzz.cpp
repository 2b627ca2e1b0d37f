// The clip reader as a fuzz target: any bytes read as a clipboard clip and, on a fresh copy of the text, as a
// text clip file, into a laid-out text edit. Afterwards the integrity check holds, a reading that failed left
// the paragraphs byte for byte, and a clip the check passed was read without a fault; anything else aborts, so
// the input is kept as a crash.
#include "../../text/fuzz/editseq.h"
#include "../../text/fuzz/fuzzwin.h"
#include "memiff.h"

#include "fileio/docfonts.h"
#include "fileio/ftxtread.h"


#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {


// one reading into a fresh text, its caret inside the first paragraph; "" when every check held
std::string readOnce(struct WinContext *wc, const uint8_t *data, size_t size, ULONG flags) {
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    edit_seq::Doc doc(wc);
    if (!doc.ok()) return "set-up failed";
    struct te *te = doc.te();
    struct TextCaret *c = &te->te_CaretFrom;
    c->DataOff = flags == FTXT_FILE ? 0 : 7;
    c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
    c->Line = nullptr;
    struct TextLine *h = nullptr;
    te_FindCaretLine(te, c, &h, 0);
    te->te_CaretTo = *c;
    const std::string before = edit_seq::ParaDump(te);
    // the check Paste and Insert Clip make first: a clip it passes reads without a fault
    LONG checked = -1;
    {
        MemIFF c;
        c.bytes.assign(data, data + size);
        if (struct IFFHandle *iff = c.open(IFFF_READ)) {
            checked = ftxt_CheckClip(iff, flags);
            MemIFF::close(iff);
        }
    }
    MemIFF m;
    m.bytes.assign(data, data + size);
    struct IFFHandle *iff = m.open(IFFF_READ);
    LONG err = -1;
    if (iff) {
        err = ftxt_Read(wc, iff, flags);
        MemIFF::close(iff);
    }
    std::string failed;
    const std::string how = " (flags " + std::to_string(flags) + ", error " + std::to_string(err) + ")\n";
    if (const LONG code = td_IntegrityCheck(wc); code != 0)
        failed = "integrity check " + std::to_string(code) + how + edit_seq::ParaDump(te);
    else if (err && edit_seq::ParaDump(te) != before)
        failed = "a failed reading changed the paragraphs" + how + edit_seq::ParaDump(te);
    else if (checked == 0 && err != 0)
        failed = "the check passed a clip the reading refused" + how;
    FreeNodeList(reinterpret_cast<struct List *>(&ad->ad_IndexLists[1].pl_List));
    ad->ad_IndexLists[1].pl_Count = 0;
    return failed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    fuzz_win::Boot(argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string failed;
    fuzz_win::WithWindow([&](struct WinContext *wc, struct CTAppData *ad) {
        NewList(reinterpret_cast<struct List *>(&ad->ad_IndexLists[1].pl_List));
        ad->ad_Prefs.dp_AsciiPrefs.ap_NewLinePara = 1;
        failed = readOnce(wc, data, size, FTXT_CLIP);
        if (failed.empty()) failed = readOnce(wc, data, size, FTXT_FILE);
    });
    if (!failed.empty()) {
        std::fprintf(stderr, "clip reading: %s\n", failed.c_str());
        std::abort();
    }
    return 0;
}
