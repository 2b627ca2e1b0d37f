// Plain text into paragraphs as a fuzz target: the first byte gives the four ASCII settings (bits 0-3) and
// the append flag (bit 4), the rest is the text. After each conversion the text edit, laid out, must pass the
// integrity check; a failure aborts, so the input is kept as a crash.
#include "../../text/fuzz/fuzzwin.h"
#include "fileio/docfonts.h"
#include "fileio/plaintext.h"
#include "app/window.h"
#include "sections/section.h"
#include "text/te.h"

#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {


struct te *makeTE(struct WinContext *wc, struct CTAppData *ad) {
    struct TECreateInfo ci;
    std::memset(&ci, 0, sizeof ci);
    ci.ci_PageHeight = 2880;
    ci.ci_View[2] = 600;
    ci.ci_View[3] = 400;
    ci.ci_Columns = 1;
    ci.ci_PageWidth = 6120;
    ci.ci_TopMargin = ci.ci_BotMargin = ci.ci_LeftMargin = ci.ci_RightMargin = 720;
    ci.ci_XDpi = ci.ci_YDpi = 72;
    ci.ci_TextPen = ci.ci_BackPen = -1;
    ci.ci_TabInterval = 360;
    ci.ci_DefFlags = TPF_LEFT | TPF_SINGLE;
    ci.ci_Layout[0] = 1;
    ci.ci_Layout[2] = 1;
    struct te *te = tei_Create(&ci, wc);
    if (!te) return nullptr;
    te->te_FontDefs = &ad->ad_FontDefs;
    te->te_FontNames = &ad->ad_DocFonts;
    te->te_FontCount = &ad->ad_DocFontCount;
    return te;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    fuzz_win::Boot(argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    LONG failed = 0;
    fuzz_win::WithWindow([&](struct WinContext *wc, struct CTAppData *ad) {
        const UBYTE s = data[0];
        ad->ad_Prefs.dp_AsciiPrefs = {WORD(s & 1), WORD((s >> 1) & 1), WORD((s >> 2) & 1), WORD((s >> 3) & 1)};
        if (struct te *te = makeTE(wc, ad)) {
            struct Section sec;
            std::memset(&sec, 0, sizeof sec);
            sec.sec_main = te;
            sec.sec_Type = 5;
            sec.sec_Prefs.se_Top = sec.sec_Prefs.se_Bottom = 720;
            sec.sec_Prefs.se_Columns = 1;
            ad->ad_CurSection = &sec;
            ad->ad_CurTE = te;
            std::vector<UBYTE> bytes(data + 1, data + size);
            UBYTE none = 0;
            // an append over a first conversion of the same bytes, when asked for
            if (s & 0x10) asc_TextToParas(ad, te, bytes.empty() ? &none : bytes.data(), LONG(bytes.size()), 0);
            std::vector<UBYTE> again(data + 1, data + size);
            LONG length = LONG(again.size()), unshown = 0;
            // the UTF-8 reading of a file, when asked for: never longer, every "?" counted
            if ((s & 0x20) && asc_FromUTF8(again.data(), &length, &unshown) &&
                (length > LONG(again.size()) || unshown > length))
                failed = -3;
            asc_TextToParas(ad, te, again.empty() ? &none : again.data(), length, WORD(s & 0x10 ? 1 : 0));
            if (failed) {
            } else if (!te->te_Paras.mlh_Head->mln_Succ) failed = -1;   // never a text without a paragraph
            else if (tei_Relayout(te)) failed = td_IntegrityCheck(wc);
            else failed = -2;
            ad->ad_CurSection = nullptr;
            ad->ad_CurTE = nullptr;
            tei_Dispose(te);
        }
    });
    if (failed) {
        std::fprintf(stderr, "plain text: integrity %ld\n", long(failed));
        std::abort();
    }
    return 0;
}
