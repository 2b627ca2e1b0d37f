// A small program whose one requester is answered from SCRIBORA_REQSCRIPT: a text field whose end check
// refuses the first text, so the answer takes two rounds. It prints each round's text and the result.
//
//     qvreq_probe
#include "plat/boot.h"
#include "plat/exec.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

struct QvShellBase *QvShellBase = nullptr;

namespace {

int g_rounds = 0;

UWORD endCheck(struct EndCheckMsg *m) {
    IPTR text = 0;
    if (m->ecm_Object) GetGuiAttr(m->ecm_Object->ro_Gadgets[0].gs_Element, GUIA_FieldText, &text);
    std::printf("round %d \"%s\"\n", ++g_rounds, text ? reinterpret_cast<const char *>(text) : "");
    return g_rounds == 1 ? 1 : 0;   // the first text is refused
}

} // namespace

int main() {
    QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    if (!QvShellBase) return 4;
    static CONST_STRPTR const strings[] = {"PROBE", "Probe", "Name", nullptr};
    struct TemplateEntry field;
    std::memset(&field, 0, sizeof field);
    field.te_Kind = OBJK_FIELDS;
    field.te_W1 = FIELDF_TEXT;
    field.te_W2 = 1;
    field.te_W3 = TEL_AUTO;
    field.te_W4 = field.te_W6 = -1;
    field.te_Value = -1;
    struct RequesterDesc d;
    std::memset(&d, 0, sizeof d);
    d.rd_StringTable = strings;
    d.rd_Section = "PROBE";
    d.rd_Template = &field;
    d.rd_TemplateCount = 1;
    d.rd_EndHook = reinterpret_cast<APTR>(endCheck);
    const UWORD r = DoModalRequester(nullptr, &d);
    std::printf("result %u\n", unsigned(r));
    std::fflush(stdout);
    CloseLibrary(&QvShellBase->qb_Library);
    // Down before the static destructors: diskfont's font table is a function-local static made after the
    // start-up registered its shutdown, so it would go first and the default screen's font with it.
    rt_Shutdown();
    return 0;
}
