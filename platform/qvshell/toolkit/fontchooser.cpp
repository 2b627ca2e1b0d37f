// The font requester: the fonts of FONTS: in a list, a size field with the chosen font's sizes, OK and Cancel.
#include "toolkit/browser.h"

#include "plat/diskfont.h"
#include "plat/dos.h"

#include <algorithm>
#include <cstring>

namespace qvs::browser {

namespace {

using qvs::ready::Texts;

// Shows the fonts of FONTS: beside a size field and a size list, and returns the chosen font file
// name and size. One FontRun on ChooseFont's stack is the shared state: the hooks reach it through
// the window context's data slot, scripted steps through their data argument. ChooseFont reads the
// names and links the rows, initHook builds the objects, and the list hooks keep sizes and field
// in step. closeHook then copies the selection into the result, and ChooseFont judges it after the
// requester has returned.
struct FontRun {
    struct QvShellBase *base = nullptr;
    Texts texts;
    LONG sizeLabel = 0;
    std::vector<LONG> buttons;
    std::vector<struct LayoutSpec> rowSpecs;
    std::vector<std::string> names;   // "Vera Sans" (shown), the file is names[i] + ".font"
    struct List rows;
    // Each node points at the text of the name with the same index and is linked by address, so
    // neither vector may change size while the list is in use.
    std::vector<struct Node> nodes;
    struct TemplateEntry buffer[4] {};
    struct RequesterObject *list = nullptr, *sizeField = nullptr, *sizeList = nullptr;
    std::vector<std::string> sizeNames;   // the chosen font's sizes, as shown
    struct List sizeRows;
    std::vector<struct Node> sizeNodes;
    std::string initialName;
    LONG initialSize = 12;
    FontResult result;
};

// Null when there is no context or no data block; the slot itself is filled by initHook.
FontRun *runOf(struct WinContext *req) { return req && req->wc_Data ? *static_cast<FontRun **>(req->wc_Data) : nullptr; }

std::string fieldText(struct RequesterObject *o) {
    const qvs::gui::Obj *obj = o ? qvs::gui::ObjOf(o) : nullptr;
    return obj && !obj->elems.empty() ? obj->elems[0].text : "";
}

// Strips the suffix in any letter case: "Vera.font" has 9 characters, so the first 4 remain. A
// bare ".font" is exactly 5 long, fails the size test and is returned whole.
std::string baseName(const std::string &n) {
    return n.size() > 5 && strcasecmp(n.c_str() + n.size() - 5, ".font") == 0 ? n.substr(0, n.size() - 5) : n;
}

void readFonts(FontRun &run) {
    BPTR lock = Lock("FONTS:", ACCESS_READ);
    if (!lock) return;
    struct FileInfoBlock fib;
    // Examine has to succeed first, since ExNext continues from the block it filled. An unreadable
    // directory just leaves the list empty.
    if (Examine(lock, &fib))
        while (ExNext(lock, &fib)) {
            const std::string n = fib.fib_FileName;
            // A negative entry type means a file, so drawers are skipped even if their names end
            // in ".font".
            if (fib.fib_DirEntryType < 0 && n.size() > 5 && strcasecmp(n.c_str() + n.size() - 5, ".font") == 0)
                run.names.push_back(baseName(n));
        }
    UnLock(lock);
    // Sorting comes before the nodes are built, because row numbers are used as indexes into names
    // from then on.
    std::sort(run.names.begin(), run.names.end(),
              [](const std::string &a, const std::string &b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
}

// Outline fonts take any size: the list offers the sizes the font's file names, else the common ones.
constexpr LONG kCommonSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36, 48, 60, 72};

std::vector<LONG> sizesOf(const std::string &name) {
    std::vector<LONG> sizes;
    if (BPTR fonts = Lock("FONTS:", ACCESS_READ)) {
        const std::string file = name + ".font";
        if (struct FontContentsHeader *fch = NewFontContents(fonts, reinterpret_cast<CONST_STRPTR>(file.c_str()))) {
            // The size entries lie in memory directly behind the header, so one step past it is
            // the first of them.
            const auto *fc = reinterpret_cast<const struct FontContents *>(fch + 1);
            for (UWORD i = 0; i < fch->fch_NumEntries; i++)
                if (fc[i].fc_YSize > 0) sizes.push_back(fc[i].fc_YSize);
            DisposeFontContents(fch);
        }
        UnLock(fonts);
    }
    // unique removes equal neighbours only, hence the sort before it: 12, 8, 12 becomes 8, 12, 12
    // and then 8, 12.
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    // Reached when FONTS: or the font file can't be read as well as when it names no sizes, so
    // callers never get an empty vector.
    if (sizes.empty()) sizes.assign(std::begin(kCommonSizes), std::end(kCommonSizes));
    return sizes;
}

std::string fieldOf(struct RequesterObject *o);

// The size list of font row `row` (none: the common sizes), the row of the field's size selected.
void fillSizes(FontRun &run, LONG row) {
    if (!run.sizeList) return;
    // The list is taken away from the object first, because the strings and nodes it shows are
    // about to be destroyed.
    const struct TagItem detach[] = {{GUIA_ListItems, IPTR(-1)}, {TAG_DONE, 0}};
    qvs_SetGuiAttrsA(run.sizeList, detach, run.base);
    const std::vector<LONG> sizes = sizesOf(row >= 0 && size_t(row) < run.names.size() ? run.names[size_t(row)] : "");
    run.sizeNames.clear();
    for (LONG s : sizes) run.sizeNames.push_back(std::to_string(s));
    NewList(&run.sizeRows);
    // The nodes get their name pointers only after the last push_back; a growing vector moves its
    // strings, and a pointer taken earlier could dangle.
    run.sizeNodes.assign(run.sizeNames.size(), Node {});
    LONG selected = -1;
    // The field decides which row is selected, and the comparison is by text: "12" finds the row
    // "12", while "012" or a size not offered leaves the selection at -1.
    const std::string now = fieldOf(run.sizeField);
    for (size_t i = 0; i < run.sizeNames.size(); i++) {
        run.sizeNodes[i].ln_Name = const_cast<char *>(run.sizeNames[i].c_str());
        AddTail(&run.sizeRows, &run.sizeNodes[i]);
        if (run.sizeNames[i] == now) selected = LONG(i);
    }
    const struct TagItem attach[] = {{GUIA_ListItems, IPTR(&run.sizeRows)}, {GUIA_ListSelected, IPTR(selected)},
                                     {TAG_DONE, 0}};
    qvs_SetGuiAttrsA(run.sizeList, attach, run.base);
    qvs_RefreshGuiObject(run.sizeList, run.base);
}

std::string fieldOf(struct RequesterObject *o) { return fieldText(o); }

// A newly selected font changes the size list but not the field, so a size the user typed survives
// switching fonts.
IPTR fontHook(struct RequesterObject *o, IPTR now, IPTR, IPTR) {
    if (FontRun *run = runOf(OBJECT_REQUESTER(o))) fillSizes(*run, LONG(now));
    return 0;
}

// Copies the picked size into the field, which is where closeHook reads it. A row of -1 or one
// past the end leaves the field as it was.
IPTR sizeHook(struct RequesterObject *o, IPTR now, IPTR, IPTR) {
    FontRun *run = runOf(OBJECT_REQUESTER(o));
    if (run && LONG(now) >= 0 && size_t(now) < run->sizeNames.size())
        qvs_SetObjectText(run->sizeField, 0, reinterpret_cast<CONST_STRPTR>(run->sizeNames[size_t(now)].c_str()),
                          run->base);
    return 0;
}

// Collects the values while the objects still exist. It doesn't look at how the requester ended;
// ChooseFont does that from the return code.
UWORD closeHook(struct EndCheckMsg *msg) {
    FontRun *run = runOf(msg->ecm_Requester);
    if (!run || !run->list) return 0;
    const LONG sel = run->list->ro_Value;
    // Without a selected row the name stays empty, and ChooseFont then reports nothing chosen.
    if (sel >= 0 && size_t(sel) < run->names.size()) run->result.name = run->names[size_t(sel)] + ".font";
    // atol yields 0 for empty or non-numeric text, which ChooseFont rejects; "12pt" counts as 12.
    run->result.size = std::atol(fieldText(run->sizeField).c_str());
    return 0;
}

// Builds the requester in a fixed order: group, button row, font list, size field, size list,
// layout, then the starting values. Any step that fails returns 0 at once.
UWORD initHook(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    FontRun *run = static_cast<FontRun *>(layout->rl_UserData);
    struct QvShellBase *base = run->base;
    // The run comes from the layout here because this line is what makes runOf work for the other
    // hooks.
    if (req->wc_Data) *static_cast<FontRun **>(req->wc_Data) = run;
    req->wc_GUI.gui_EndHook = nullptr;   // desc 88 is the close hook
    // no standard row: the main row below carries the positive text
    struct ObjectGroup *g = qvs_InitRequesterGroup(req, run->buffer, 2, 0, -1, 0, base);
    if (!g) return 0;
    CONST_STRPTR const *table = run->texts.table();
    struct TemplateEntry row = qvs::ready::RowEntry(run->buttons, run->rowSpecs, table);
    row.te_W5 = TEF_MAINROW | TEF_LASTCANCELS;
    if (!qvs_AddGroupObject(g, &row, base)) return 0;
    // Compared without case and suffix, so "vera sans.font" finds "Vera Sans". With no match it
    // stays -1: no font is selected and fillSizes offers the common sizes.
    LONG selected = -1;
    for (size_t i = 0; i < run->names.size(); i++)
        if (strcasecmp(run->names[i].c_str(), baseName(run->initialName).c_str()) == 0) selected = LONG(i);
    struct TemplateEntry l = qvs::ready::ListEntry(table, 30, 10);
    l.te_Hook = fontHook;
    if (!(run->list = qvs_SetupListObject(req, &l, &run->rows, 10, selected, base))) return 0;
    struct TemplateEntry f {};
    f.te_Kind = OBJK_FIELDS;
    f.te_W1 = 6;
    f.te_W2 = 1;
    f.te_W3 = WORD(run->sizeLabel);
    f.te_W4 = 5;
    f.te_W6 = 4;
    f.te_StringTable = table;
    f.te_Section = Texts::kSection;
    f.te_Value = -1;
    f.te_Aux1 = f.te_Aux2 = -1;
    if (!(run->sizeField = qvs_AddGroupObject(g, &f, base))) return 0;
    struct TemplateEntry s = l;
    s.te_W4 = 5;
    s.te_Aux1 = 5;
    // The entry was copied from the font list's, so without this line a click on a size would run
    // fontHook.
    s.te_Hook = sizeHook;
    // The list object is created on this list before any sizes are known, so it must be a valid
    // empty list; fillSizes fills it at the end.
    NewList(&run->sizeRows);
    if (!(run->sizeList = qvs_SetupListObject(req, &s, &run->sizeRows, 5, -1, base))) return 0;
    if (qvs::gui::Req *r = qvs::gui::ReqOf(req)) r->doubleClickOK = true;
    req->wc_GUI.gui_ObjectsReady = 1;
    if (!qvs_FinishRequesterLayout(req, layout, hookData, base)) return 0;
    const std::string size = std::to_string(run->initialSize);
    // The field must hold the size before fillSizes runs, because that reads the field to pick the
    // row to select.
    qvs_SetObjectText(run->sizeField, 0, reinterpret_cast<CONST_STRPTR>(size.c_str()), base);
    fillSizes(*run, selected);
    return 1;
}

// Carries out one scripted step. A failed step sets why and leaves the requester open; an unknown
// verb is handed back as STEP_UNKNOWN.
qvs::gui::StepResult step(qvs::gui::Req &r, const qvs::gui::Step &s, std::string &why, APTR data) {
    FontRun *run = static_cast<FontRun *>(data);
    if (s.verb == "font") {
        if (s.args.size() < 2) {
            why = "font needs a name and a size";
            return qvs::gui::STEP_FAILED;
        }
        LONG row = -1;
        for (size_t i = 0; i < run->names.size(); i++)
            if (strcasecmp(run->names[i].c_str(), baseName(s.args[0]).c_str()) == 0) row = LONG(i);
        if (row < 0) {
            why = "no font \"" + s.args[0] + "\"";
            return qvs::gui::STEP_FAILED;
        }
        // Row and size go into the objects and not into the result, since closeHook reads them
        // from there just as after a user's choice.
        const IPTR msg[3] = {RQM_LISTSELECT, IPTR(row), 1};
        qvs_DoShellMethodA(run->list, const_cast<IPTR *>(msg), run->base);
        qvs_SetObjectText(run->sizeField, 0, reinterpret_cast<CONST_STRPTR>(s.args[1].c_str()), run->base);
        qvs::gui::EndRequester(r, 0);
        return qvs::gui::STEP_ENDED;
    }
    if (s.verb == "cancel") {
        qvs::gui::EndRequester(r, REQ_CANCEL);
        return qvs::gui::STEP_ENDED;
    }
    if (s.verb == "ok") {
        qvs::gui::EndRequester(r, 0);
        return qvs::gui::STEP_ENDED;
    }
    return qvs::gui::STEP_UNKNOWN;
}

} // namespace

FontResult ChooseFont(struct WinContext *parent, const std::string &title, const std::string &positive,
                      const std::string &initialName, LONG initialSize, struct Window *sleep,
                      struct QvShellBase *base) {
    FontRun run;
    run.base = base;
    run.initialName = initialName;
    // Zero and negative sizes fall back to 12, so the field starts with a usable number.
    run.initialSize = initialSize > 0 ? initialSize : 12;
    const std::string t = title.empty() ? "Select Font" : title;
    // Without a user to ask, the title goes to the console and the untouched result is returned;
    // no requester opens.
    if (qvs::gui::NonInteractive()) {
        qvs::gui::SayOnConsole(t, {});
        return run.result;
    }
    readFonts(run);
    const LONG titleIndex = run.texts.add(t);
    run.sizeLabel = run.texts.add("Size");
    // The order matters: the positive label comes first and the cancel label last, matching
    // TEF_LASTCANCELS in initHook.
    run.buttons.push_back(run.texts.add(positive.empty() ? qvs::gui::ShellLabel(parent, 0) : positive));
    run.buttons.push_back(run.texts.add(qvs::gui::ShellLabel(parent, 1)));
    NewList(&run.rows);
    // Sized once before linking, as AddTail stores node addresses that a later resize would
    // invalidate.
    run.nodes.assign(run.names.size(), Node {});
    for (size_t i = 0; i < run.names.size(); i++) {
        run.nodes[i].ln_Name = const_cast<char *>(run.names[i].c_str());
        AddTail(&run.rows, &run.nodes[i]);
    }
    struct RequesterDesc rd = qvs::ready::ModalDesc(run.texts, titleIndex, &run);
    rd.rd_InitHook = reinterpret_cast<APTR>(initHook);
    rd.rd_EndHook = reinterpret_cast<APTR>(closeHook);
    if (sleep) qvs_SetBusyPointer(sleep, base);
    const UWORD r = qvs::ready::RunReady(parent, rd, RQK_FONT, step, &run, base);
    if (sleep) qvs_ClearBusyPointer(sleep, base);
    // Ending with OK is not enough. No selected font leaves the name empty and a field of "abc"
    // gives size 0, and both count as nothing chosen. Name and size may be filled even so, so
    // callers have to test chosen first.
    run.result.chosen = r != REQ_CANCEL && !run.result.name.empty() && run.result.size > 0;
    return run.result;
}

} // namespace qvs::browser
