// DoMessageRequester: a title, up to 32 lines and up to four buttons from a MessageDesc, shown as they are.
#include "toolkit/ready.h"

#include "plat/intuition.h"

#include <cstring>

namespace {

using qvs::ready::Texts;

struct MsgRun {
    const struct MessageDesc *desc;
    Texts texts;
    std::vector<LONG> buttons, lines;
    struct TemplateEntry buffer[2] {};
    std::vector<struct LayoutSpec> specs;
    WORD defaultButton = 0;
    bool built = false;
};

UWORD initHook(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    auto *run = static_cast<MsgRun *>(layout->rl_UserData);
    struct QvShellBase *base = qvs::priv(req)->base;
    CONST_STRPTR const *table = run->texts.table();
    // no standard row (style 0 makes none): the main row below holds the buttons
    struct ObjectGroup *g = qvs_InitRequesterGroup(req, run->buffer, 2, 0, -1, 0, base);
    if (!g) return 0;
    for (LONG line : run->lines) {
        const std::string &t = run->texts.at(line);
        struct TemplateEntry e = qvs::ready::DisplayEntry(table, LONG(t.size()));
        struct RequesterObject *o = qvs_AddGroupObject(g, &e, base);
        if (!o) return 0;
        qvs_SetDisplayText(o, reinterpret_cast<CONST_STRPTR>(t.c_str()), LONG(t.size()), base);
    }
    struct TemplateEntry row = qvs::ready::RowEntry(run->buttons, run->specs, table);
    if (!qvs_AddGroupObject(g, &row, base)) return 0;
    req->wc_GUI.gui_ObjectsReady = 1;
    req->wc_GUI.gui_DefaultButton = 0;   // Return is ours (the default button below)
    if (!qvs_FinishRequesterLayout(req, layout, hookData, base)) return 0;
    run->built = true;
    return 1;
}

// Return presses the default button; everything else is the engine's.
IPTR eventHook(struct Hook *hook, APTR object, APTR message) {
    auto *req = static_cast<struct WinContext *>(object);
    auto *ev = static_cast<struct WinEvent *>(message);
    struct QvShellBase *base = qvs::priv(req)->base;
    if (ev->we_Type == WEV_IDCMP) {
        auto *im = static_cast<struct IntuiMessage *>(ev->we_Message);
        if (im->Class == IDCMP_RAWKEY && (im->Code == 0x44 || im->Code == 0x43)) {
            auto *run = static_cast<MsgRun *>(req->wc_Data ? *static_cast<APTR *>(req->wc_Data) : nullptr);
            if (run) {
                req->wc_GUI.gui_Result = run->defaultButton;
                req->wc_GUI.gui_EndFlag = 1;
                return 0;
            }
        }
    }
    (void)hook;
    return qvs_DefaultRequesterEvent(req, ev, base);
}

// The data block holds the run (the event hook finds it there); the init hook copies it in.
UWORD initWithData(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    if (req->wc_Data) *static_cast<APTR *>(req->wc_Data) = layout->rl_UserData;
    return initHook(req, layout, hookData);
}

qvs::gui::StepResult step(qvs::gui::Req &r, const qvs::gui::Step &s, std::string &why, APTR data) {
    auto *run = static_cast<MsgRun *>(data);
    const LONG n = LONG(run->buttons.size());
    LONG k = -1;
    if (s.verb == "button" && !s.args.empty()) k = std::atol(s.args[0].c_str());
    else if (s.verb == "return") k = run->defaultButton;   // as the event hook does for the key
    else if (s.verb == "ok") k = 0;
    else if (s.verb == "cancel") k = n - 1;
    else return qvs::gui::STEP_UNKNOWN;
    if (k < 0 || k >= n) {
        why = "no button " + std::to_string(k);
        return qvs::gui::STEP_FAILED;
    }
    qvs::gui::EndRequester(r, k);
    return qvs::gui::STEP_ENDED;
}

} // namespace

// Button from 0 counted from the left; Esc and the close gadget answer the last button (every caller's
// cancel); -1 only when it cannot be shown (more than four buttons or 32 lines, no memory).
extern "C" LONG qvs_DoMessageRequester(struct WinContext *parent, const struct MessageDesc *desc,
                                       struct QvShellBase *base) {
    if (!desc || desc->md_Buttons > MSGDESC_MAXBUTTONS || desc->md_Lines > MSGDESC_MAXLINES) return -1;
    MsgRun run;
    run.desc = desc;
    std::string title;
    if (desc->md_TitleSection && desc->md_TitleIndex >= 0)
        title = qvs::ready::TableText(desc->md_Table, desc->md_TitleSection, desc->md_TitleIndex, base);
    else
        title = qvs::ready::ProgName(parent);
    const LONG titleIndex = run.texts.add(title);
    std::vector<std::string> lineTexts;
    for (UWORD i = 0; i < desc->md_Lines; i++) {
        lineTexts.push_back(qvs::ready::TableText(desc->md_Table, desc->md_LineSection, desc->md_LineIndex[i], base));
        run.lines.push_back(run.texts.add(lineTexts.back()));
    }
    if (desc->md_Buttons == 0) {
        run.buttons.push_back(run.texts.add(qvs::gui::ShellLabel(parent, 0)));   // one "OK"
    } else {
        for (UWORD i = 0; i < desc->md_Buttons; i++)
            run.buttons.push_back(run.texts.add(
                qvs::ready::TableText(desc->md_Table, desc->md_ButtonSection, desc->md_ButtonIndex[i], base)));
    }
    const LONG last = LONG(run.buttons.size()) - 1;
    run.defaultButton = WORD(desc->md_Default <= last ? desc->md_Default : 0);
    if (qvs::gui::NonInteractive()) {
        qvs::gui::SayOnConsole(title, lineTexts);
        return last;
    }
    if (desc->md_Beep) {
        struct Window *w = parent ? parent->wc_Window : nullptr;
        DisplayBeep(w ? w->WScreen : nullptr);
    }
    struct RequesterDesc rd = qvs::ready::ModalDesc(run.texts, titleIndex, &run);
    rd.rd_EventEntry = rt_HookEntry;
    rd.rd_EventSubEntry = eventHook;
    rd.rd_InitHook = reinterpret_cast<APTR>(initWithData);
    const UWORD result = qvs::ready::RunReady(parent, rd, RQK_MESSAGE, step, &run, base);
    if (!run.built) return -1;
    return result == REQ_CANCEL || LONG(result) > last ? last : LONG(result);
}
