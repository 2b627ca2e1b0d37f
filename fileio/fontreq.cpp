// The font requester: asl's font requester over the document window, its answer put into a FontName.
#include "fileio/fontreq.h"

#include "plat/asl.h"
#include "plat/exec.h"

#include <cstring>

UWORD freq_FontRequest(struct WinContext *wc, CONST_STRPTR title, CONST_STRPTR button, struct FontName *out) {
    // asl needs no base for its calls; opening it only says whether it is there
    struct Library *asl = OpenLibrary(ASLNAME, 36);
    if (!asl) return FREQ_CANCELLED;
    UWORD result = FREQ_CANCELLED;
    const struct TagItem make[] = {{ASLFO_InitialSize, 12}, {TAG_DONE, 0}};
    if (auto *fo = static_cast<struct FontRequester *>(AllocAslRequest(ASL_FontRequest, make))) {
        const struct TagItem run[] = {{ASLFO_Window, IPTR(wc ? wc->wc_Window : nullptr)},
                                      {ASLFO_SleepWindow, TRUE},
                                      {Tag(title ? ASLFO_TitleText : TAG_IGNORE), IPTR(title)},
                                      {ASLFO_PositiveText, IPTR(button)},
                                      {TAG_DONE, 0}};
        if (AslRequest(fo, run) && out) {
            const char *name = reinterpret_cast<const char *>(fo->fo_Attr.ta_Name);
            const size_t len = name ? std::strlen(name) : 0;
            // a name cut to the field would be another font: one that does not fit counts as not chosen
            if (len > 0 && len < sizeof out->fn_Name) {
                std::memset(out, 0, sizeof *out);
                std::memcpy(out->fn_Name, name, len);
                std::strcpy(out->fn_Path, "FONTS:");
                out->fn_ID = fo->fo_Attr.ta_YSize;   // the size, until the caller sets the id
                result = FREQ_CHOSEN;
            }
        }
        FreeAslRequest(fo);
    }
    CloseLibrary(asl);
    return result;
}
