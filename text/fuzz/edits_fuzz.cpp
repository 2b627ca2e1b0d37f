// The differential editing test as a fuzz target: the input's bytes choose the edits (see editseq.h). A
// failing check prints what failed and aborts, so the input is kept as a crash. The short document and few steps
// keep an input cheap, and so does the one window every input shares (its fonts stay open).
#include "editseq.h"
#include "fuzzwin.h"

#include "fileio/docfonts.h"


#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    fuzz_win::Boot(argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string failed;
    fuzz_win::WithSharedWindow([&](struct WinContext *wc, struct CTAppData *) {
        edit_seq::Doc doc(wc, edit_seq::kShortDoc);
        edit_seq::Bytes b{data, size};
        failed = doc.Run(b, edit_seq::kShortSteps, edit_seq::kShortLayoutEvery);
    });
    if (!failed.empty()) {
        std::fprintf(stderr, "edit sequence: %s\n", failed.c_str());
        std::abort();
    }
    return 0;
}
