// DoListRequester: a title, a prompt line and a list of rows (from the caller's List through its label hook
// and row format) with OK and Cancel. 0 and the chosen row (or -1) when accepted, -1 when cancelled.
#include "toolkit/ready.h"

#include <cstring>

namespace {

using qvs::ready::Texts;

// The state of one call, on the stack of qvs_DoListRequester(). initHook() gets it through
// rl_UserData, closeHook() through wc_Data and step() through its data argument, so it must stay
// in place until RunReady() returns.
struct ListRun {
    const struct ListRequestDesc *desc;
    Texts texts;
    LONG prompt = -1;
    struct List rows;                        // our nodes, one per row of the caller's list
    std::vector<struct Node> nodes;
    // The nodes point into these strings and the list links the nodes, so neither vector may grow
    // or shrink once the rows are linked.
    std::vector<std::string> rowTexts;
    struct TemplateEntry buffer[3] {};
    struct RequesterObject *list = nullptr;
    LONG chosen = -1;
};

// The close hook (desc 88 once the init hook cleared GUI 88): the chosen row, while the objects exist.
UWORD closeHook(struct EndCheckMsg *msg) {
    struct WinContext *req = msg ? msg->ecm_Requester : nullptr;
    // wc_Data points at a slot that holds the ListRun pointer, filled by initHook(). The list is
    // null when the init hook failed before creating it, and chosen then stays -1.
    auto *run = req && req->wc_Data ? *static_cast<ListRun **>(req->wc_Data) : nullptr;
    if (run && run->list) run->chosen = run->list->ro_Value;
    return 0;
}

// Builds the group, the optional prompt line and the list, then lays them out. Answers 1 on
// success and 0 as soon as one step fails.
UWORD initHook(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    auto *run = static_cast<ListRun *>(layout->rl_UserData);
    struct QvShellBase *base = qvs::priv(req)->base;
    if (req->wc_Data) *static_cast<ListRun **>(req->wc_Data) = run;
    req->wc_GUI.gui_EndHook = nullptr;   // desc 88 becomes the close hook
    CONST_STRPTR const *table = run->texts.table();
    struct ObjectGroup *g = qvs_InitRequesterGroup(req, run->buffer, 2, 0, -1, ROWSTYLE_OK_CANCEL, base);
    if (!g) return 0;
    // -1 means that there is no prompt text, and the list then follows the button row directly.
    if (run->prompt >= 0) {
        const std::string &t = run->texts.at(run->prompt);
        struct TemplateEntry e = qvs::ready::DisplayEntry(table, LONG(t.size()));
        struct RequesterObject *o = qvs_AddGroupObject(g, &e, base);
        if (!o) return 0;
        qvs_SetDisplayText(o, reinterpret_cast<CONST_STRPTR>(t.c_str()), LONG(t.size()), base);
    }
    // A row count or width of 0 in the description selects the defaults of 10 rows and 30 for the
    // width.
    const LONG rows = run->desc->lq_Rows ? run->desc->lq_Rows : 10;
    struct TemplateEntry e = qvs::ready::ListEntry(table, run->desc->lq_Width ? run->desc->lq_Width : 30, rows);
    run->list = qvs_SetupListObject(req, &e, &run->rows, rows, run->desc->lq_Selected, base);
    if (!run->list) return 0;
    if (qvs::gui::Req *r = qvs::gui::ReqOf(req)) r->doubleClickOK = (run->desc->lq_Flags & LQF_DOUBLECLICK) != 0;
    req->wc_GUI.gui_ObjectsReady = 1;
    if (!qvs_FinishRequesterLayout(req, layout, hookData, base)) return 0;
    return 1;
}

// Carries out one named step on the open requester. "row" and "none" change the list's selection
// before ending it; chosen is not set here, as closeHook() reads it from the list object.
qvs::gui::StepResult step(qvs::gui::Req &r, const qvs::gui::Step &s, std::string &why, APTR data) {
    auto *run = static_cast<ListRun *>(data);
    struct QvShellBase *base = r.base;
    if (s.verb == "row" && !s.args.empty()) {
        const LONG n = std::atol(s.args[0].c_str());
        // Rows count from 0: with three rows, 0 to 2 are accepted, and 3 fails with "no row 3"
        // while the requester stays open.
        if (n < 0 || size_t(n) >= run->rowTexts.size()) {
            why = "no row " + s.args[0];
            return qvs::gui::STEP_FAILED;
        }
        const IPTR msg[3] = {RQM_LISTSELECT, IPTR(n), 1};
        qvs_DoShellMethodA(run->list, const_cast<IPTR *>(msg), base);
        qvs::gui::EndRequester(r, 0);
        return qvs::gui::STEP_ENDED;
    }
    if (s.verb == "none") {
        const IPTR msg[1] = {RQM_LISTNONE};
        qvs_DoShellMethodA(run->list, const_cast<IPTR *>(msg), base);
        qvs::gui::EndRequester(r, 0);
        return qvs::gui::STEP_ENDED;
    }
    if (s.verb == "ok") {
        qvs::gui::EndRequester(r, 0);
        return qvs::gui::STEP_ENDED;
    }
    if (s.verb == "cancel") {
        qvs::gui::EndRequester(r, REQ_CANCEL);
        return qvs::gui::STEP_ENDED;
    }
    return qvs::gui::STEP_UNKNOWN;
}

} // namespace

extern "C" LONG qvs_DoListRequester(struct WinContext *parent, const struct ListRequestDesc *desc, LONG *selected,
                                    struct QvShellBase *base) {
    // Set first, so that each path that doesn't accept a row leaves -1 with the caller.
    if (selected) *selected = -1;
    if (!desc) return -1;
    ListRun run;
    run.desc = desc;
    const std::string title = qvs::ready::TableText(desc->lq_Table, desc->lq_Section, desc->lq_TitleIndex, base);
    const LONG titleIndex = run.texts.add(title);
    std::string prompt;
    // The same index for prompt and title means that there is no separate prompt.
    if (desc->lq_PromptIndex != desc->lq_TitleIndex)
        prompt = qvs::ready::TableText(desc->lq_Table, desc->lq_Section, desc->lq_PromptIndex, base);
    if (!prompt.empty()) run.prompt = run.texts.add(prompt);
    // An Exec list ends in a tail node whose ln_Succ is null, which is not a row. The position in
    // this walk becomes the row number.
    if (desc->lq_List)
        for (struct Node *n = desc->lq_List->lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
            const char *label = nullptr;
            if (desc->lq_LabelHook && desc->lq_LabelHook->h_Entry)
                label = reinterpret_cast<const char *>(CallHookPkt(desc->lq_LabelHook, n, nullptr));
            else
                label = n->ln_Name;
            run.rowTexts.push_back(qvs::ready::FormatRow(
                reinterpret_cast<const char *>(desc->lq_RowFormat), label ? label : ""));
        }
    // Without a user, the title and prompt go to the console and the call counts as cancelled; the
    // rows are not shown.
    if (qvs::gui::NonInteractive()) {
        std::vector<std::string> lines;
        if (!prompt.empty()) lines.push_back(prompt);
        qvs::gui::SayOnConsole(title, lines);
        return -1;
    }
    NewList(&run.rows);
    // All nodes are created in one go, after the last row text was added, because AddTail() stores
    // their addresses in the list.
    run.nodes.assign(run.rowTexts.size(), Node {});
    for (size_t i = 0; i < run.rowTexts.size(); i++) {
        run.nodes[i].ln_Name = const_cast<char *>(run.rowTexts[i].c_str());
        AddTail(&run.rows, &run.nodes[i]);
    }
    struct RequesterDesc rd = qvs::ready::ModalDesc(run.texts, titleIndex, &run);
    rd.rd_InitHook = reinterpret_cast<APTR>(initHook);
    rd.rd_EndHook = reinterpret_cast<APTR>(closeHook);
    const UWORD result = qvs::ready::RunReady(parent, rd, RQK_LIST, step, &run, base);
    // On cancel *selected keeps its -1, even if closeHook() noted a row.
    if (result == REQ_CANCEL) return -1;
    if (selected) *selected = run.chosen;
    return 0;
}
