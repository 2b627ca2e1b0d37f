// The file browser: drawers and files of a drawer in a list, Parent and Volumes, a drawer field, a pattern
// field, a file field and, for a save, a new name. Results are whole strings.
#include "toolkit/browser.h"

#include "plat/dos.h"
#include "plat/intuition.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace qvs::browser {

namespace {

// Each byte is folded with ToLower and compared as UBYTE, so characters above 127 don't turn
// negative. When one name is a prefix of the other, the shorter sorts first: "Work" against
// "works" gives -1. Names that differ only in case give 0.
int compareNoCase(const std::string &a, const std::string &b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
        const int ca = ToLower(UBYTE(a[i])), cb = ToLower(UBYTE(b[i]));
        if (ca != cb) return ca - cb;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool endsWithInfo(const std::string &s) {
    // The size test must come first: on a four character name, size() - 5 would wrap around to a
    // huge offset.
    return s.size() >= 5 && compareNoCase(s.substr(s.size() - 5), ".info") == 0;
}

} // namespace

// The whole name has to match, without regard to case, and an empty pattern accepts every name.
// Only "#?", "*" and "?" are special: "#?.txt" becomes "*.txt", while a "#" with no "?" after it
// stays a plain character.
bool MatchPattern(const std::string &pattern, const std::string &name) {
    if (pattern.empty()) return true;
    // normalise "#?" to "*" first, so "?" alone means one character
    std::string p;
    for (size_t i = 0; i < pattern.size(); i++) {
        if (pattern[i] == '#' && i + 1 < pattern.size() && pattern[i + 1] == '?') {
            p += '*';
            i++;
        } else {
            p += pattern[i];
        }
    }
    struct M {
        static bool go(const char *p, const char *s) {
            // Pattern and name advance in step until a star is met; from there the recursive calls
            // decide the result.
            for (; *p; p++, s++) {
                if (*p == '*') {
                    while (*p == '*') p++;
                    if (!*p) return true;
                    // The rest of the pattern is tried at each remaining position of the name. For
                    // "*.c" on "a.c.c", the first ".c" fails because characters are left over, and
                    // the last ".c" matches.
                    for (; *s; s++)
                        if (go(p, s)) return true;
                    // What follows the star still needs at least one character, so reaching the
                    // end of the name is a mismatch.
                    return false;
                }
                if (!*s) return false;
                if (*p != '?' && ToLower(UBYTE(*p)) != ToLower(UBYTE(*s))) return false;
            }
            return !*s;
        }
    };
    return M::go(p.c_str(), name.c_str());
}

// Adds a slash only where one is needed: "Work:" and "a" give "Work:a", "Work:a" and "b" give
// "Work:a/b". With an empty drawer the name comes back alone, which is how a row of the volume
// list, such as "SYS:", becomes a path.
std::string Join(const std::string &drawer, const std::string &name) {
    if (drawer.empty()) return name;
    const char last = drawer.back();
    return last == ':' || last == '/' ? drawer + name : drawer + "/" + name;
}

// Climbs one level at a time: "Work:a/b" gives "Work:a", then "Work:", then the empty string,
// which enter takes as the volume list. A trailing slash is dropped first, so "Work:a/" also gives
// "Work:".
std::string ParentOf(const std::string &path) {
    if (path.empty()) return "";
    std::string p = path;
    if (p.back() == '/') p.pop_back();
    if (!p.empty() && p.back() == ':') return "";   // a volume's parent: the volume list
    const size_t slash = p.find_last_of('/'), colon = p.find_last_of(':');
    if (slash != std::string::npos && (colon == std::string::npos || slash > colon)) return p.substr(0, slash);
    // No slash after the colon: the parent is the volume itself, and its colon has to stay.
    if (colon != std::string::npos) return p.substr(0, colon + 1);
    return "";
}

std::string LockName(BPTR lock) {
    if (!lock) return "";
    // The buffer grows fourfold after each failure, from 256 up to 65536 bytes, which makes five
    // tries before the empty string is returned. The lock is not released here; it stays the
    // caller's.
    for (LONG size = 256; size <= 65536; size *= 4) {
        std::unique_ptr<char[]> buf(new char[size_t(size)]);
        if (NameFromLock(lock, buf.get(), size)) return buf.get();
    }
    return "";
}

bool Drawer::Read(const std::string &drawer, const std::string &pattern, bool rejectIcons, bool drawersOnly) {
    BPTR lock = Lock(drawer.c_str(), ACCESS_READ);
    if (!lock) return false;   // the drawer shown stays
    entries.clear();
    path = drawer;
    auto fib = std::make_unique<struct FileInfoBlock>();
    // Examine fills the block that ExNext then steps through, so it has to come first. A positive
    // entry type means a drawer; a lock on a plain file makes Read return false.
    bool ok = Examine(lock, fib.get()) && fib->fib_DirEntryType > 0;
    if (ok) {
        while (ExNext(lock, fib.get())) {
            Entry e;
            e.name = fib->fib_FileName;
            e.drawer = fib->fib_DirEntryType > 0;
            // The filters apply to files only. Drawers are kept whatever the pattern says, so one
            // can still move through the tree when no file matches.
            if (!e.drawer && (drawersOnly || (rejectIcons && endsWithInfo(e.name)) || !MatchPattern(pattern, e.name)))
                continue;
            entries.push_back(std::move(e));
        }
        // Drawers come before files, and each group is sorted by name without regard to case.
        std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
            if (a.drawer != b.drawer) return a.drawer;
            return compareNoCase(a.name, b.name) < 0;
        });
    }
    UnLock(lock);
    return ok;
}

// Each name of a fixed list is probed with a lock, and those that can't be locked are left out.
// The empty path marks the volume list for the rest of the code, and since ParentOf("") is empty
// too, Parent stays here.
void Drawer::Volumes() {
    entries.clear();
    path.clear();
    static const char *const kVolumes[] = {"Home:", "SYS:", "PROGDIR:", "RAM Disk:", "T:", "Host:"};
    for (const char *v : kVolumes) {
        BPTR l = Lock(v, ACCESS_READ);
        if (!l) continue;
        UnLock(l);
        entries.push_back(Entry {v, true});
    }
}

// ---- the requester ------------------------------------------------------------------------------------

namespace {

using qvs::ready::Texts;

// The values follow the order in which initHook adds the objects. SLOT_FILE picks the active field
// there, so a change of that order must be made here as well.
enum Slot { SLOT_ROW = 0, SLOT_DRAWER = 1, SLOT_LIST = 2, SLOT_PATTERN = 3, SLOT_FILE = 4 };
// These are positions in Run::buttons as Browse fills it. Without formats there is no format
// button and Cancel itself sits at 3, the value of BTN_FORMAT; rowHook therefore tests for the
// last button before its switch.
enum Button { BTN_OK = 0, BTN_VOLUMES = 1, BTN_PARENT = 2, BTN_FORMAT = 3 };   // then Cancel, the last

// The state of one requester. It lives on Browse's stack while the requester runs, and the hooks
// reach it through the pointer that initHook stores in wc_Data.
struct Run {
    const Options *opt = nullptr;
    struct QvShellBase *base = nullptr;
    Texts texts;
    std::vector<LONG> buttons;
    std::vector<struct LayoutSpec> rowSpecs;
    struct TemplateEntry buffer[6] {};
    LONG drawerLabel = 0, patternLabel = 0, fileLabel = 0;
    struct RequesterObject *row = nullptr, *drawerField = nullptr, *list = nullptr, *patternField = nullptr,
                           *fileField = nullptr;
    Drawer drawer;
    std::string pattern;
    struct List rows;
    // These nodes are linked into rows by address and their names point into shown, so neither
    // vector may change while the list object uses rows. Entry, text and node of a row share one
    // index.
    std::vector<struct Node> nodes;
    std::vector<std::string> shown;
    LONG format = 0;
    Result result;
};

Run *runOf(struct WinContext *req) {
    // wc_Data is storage whose first pointer is the Run. The hooks check for null before they use
    // what comes back.
    return req && req->wc_Data ? *static_cast<Run **>(req->wc_Data) : nullptr;
}
Run *runOf(struct RequesterObject *o) { return o ? runOf(OBJECT_REQUESTER(o)) : nullptr; }

std::string fieldText(struct RequesterObject *o) {
    const qvs::gui::Obj *obj = o ? qvs::gui::ObjOf(o) : nullptr;
    return obj && !obj->elems.empty() ? obj->elems[0].text : "";
}

void setField(Run &run, struct RequesterObject *o, const std::string &text) {
    if (o) qvs_SetObjectText(o, 0, reinterpret_cast<CONST_STRPTR>(text.c_str()), run.base);
}

// Puts the drawer's entries into the list (detached while the nodes change).
void showEntries(Run &run) {
    struct TagItem off[] = {{GUIA_ListItems, IPTR(-1)}, {TAG_DONE, 0}};
    // The list object has to let go of the old nodes before NewList and the vectors below
    // invalidate them.
    if (run.list) qvs_SetGuiAttrsA(run.list, off, run.base);
    NewList(&run.rows);
    run.shown.clear();
    // A volume's name already ends in a colon, so the slash is added only when a drawer is shown,
    // that is, when the path is not empty.
    for (const Entry &e : run.drawer.entries)
        run.shown.push_back(e.drawer && run.drawer.path.size() ? e.name + "/" : e.name);
    // All texts are in place before a pointer to one is taken, and the nodes get their final count
    // before they are linked. Growing either vector inside the loop below could move them and
    // leave dangling pointers.
    run.nodes.assign(run.shown.size(), Node {});
    for (size_t i = 0; i < run.shown.size(); i++) {
        run.nodes[i].ln_Name = const_cast<char *>(run.shown[i].c_str());
        AddTail(&run.rows, &run.nodes[i]);
    }
    // The selection is cleared with the new rows, as an old row number would mean another entry.
    struct TagItem on[] = {{GUIA_ListItems, IPTR(&run.rows)}, {GUIA_ListSelected, IPTR(-1)}, {TAG_DONE, 0}};
    if (run.list) qvs_SetGuiAttrsA(run.list, on, run.base);
}

// The common way to change what is shown: an empty path means the volume list. When Read fails,
// neither the drawer field nor the list is updated.
void enter(Run &run, const std::string &path) {
    if (path.empty()) run.drawer.Volumes();
    else if (!run.drawer.Read(path, run.pattern, run.opt->rejectIcons, run.opt->drawersOnly)) return;   // stays
    setField(run, run.drawerField, run.drawer.path);
    showEntries(run);
}

// The file field may hold a path of its own: it replaces the drawer.
void splitFile(const std::string &drawer, const std::string &file, std::string &outDrawer, std::string &outFile) {
    if (file.find_first_of(":/") == std::string::npos) {
        outDrawer = drawer;
        outFile = file;
        return;
    }
    // A colon makes the text a full path; otherwise it is taken relative to the drawer. "b/c.txt"
    // in "Work:a" gives "Work:a/b/c.txt", split into "Work:a/b" and "c.txt".
    const std::string whole = file.find(':') != std::string::npos ? file : Join(drawer, file);
    // A separator is sure to be found, since file held one and whole ends with file.
    const size_t cut = whole.find_last_of(":/");
    // A colon belongs to the drawer and is kept, a slash is cut off: "SYS:x" gives "SYS:" and "x".
    outDrawer = whole.substr(0, whole[cut] == ':' ? cut + 1 : cut);
    outFile = whole.substr(cut + 1);
}

// OK: a chosen drawer row is entered; a name (typed or chosen) ends the requester.
bool accept(Run &run, qvs::gui::Req &r) {
    const LONG sel = run.list ? run.list->ro_Value : -1;
    // Text in the file field wins; the selected row counts only when the field is empty.
    std::string file = fieldText(run.fileField);
    if (file.empty() && sel >= 0 && size_t(sel) < run.drawer.entries.size()) {
        const Entry &e = run.drawer.entries[size_t(sel)];
        if (e.drawer && !run.opt->drawersOnly) {
            // Join builds a new string, which matters because entering clears the entries and e
            // with them.
            enter(run, Join(run.drawer.path, e.name));
            return false;
        }
        if (!e.drawer) file = e.name;
    }
    // Without a name the requester stays open, except when only a drawer is asked for.
    if (file.empty() && !run.opt->drawersOnly) return false;
    // closeHook takes the result from the fields, so a name that came from the selected row has to
    // be written there before the requester ends.
    setField(run, run.fileField, file);
    qvs::gui::EndRequester(r, 0);
    return true;
}

// index is the button's position in Run::buttons, counted from 0.
IPTR rowHook(struct RequesterObject *o, IPTR index, IPTR, IPTR) {
    Run *run = runOf(o);
    qvs::gui::Req *r = run ? qvs::gui::ReqOf(OBJECT_REQUESTER(o)) : nullptr;
    if (!r) return 0;
    // the row has a hook of its own, so every press comes here, Cancel's too
    if (LONG(index) == LONG(run->buttons.size()) - 1) {
        qvs::gui::EndRequester(*r, REQ_CANCEL);
        return 0;
    }
    switch (LONG(index)) {
    case BTN_OK: accept(*run, *r); break;
    case BTN_VOLUMES: enter(*run, ""); break;
    case BTN_PARENT: enter(*run, ParentOf(run->drawer.path)); break;
    case BTN_FORMAT: {
        if (run->opt->formats.empty()) break;
        // the formats in a list requester of their own
        struct List l;
        NewList(&l);
        // Sized once before linking, because the list holds the addresses of these nodes. Both
        // live on the stack, which is enough as they are needed only until qvs_DoListRequester
        // returns.
        std::vector<struct Node> n(run->opt->formats.size());
        for (size_t i = 0; i < n.size(); i++) {
            n[i].ln_Name = const_cast<char *>(run->opt->formats[i].c_str());
            AddTail(&l, &n[i]);
        }
        Texts t;
        t.add(run->opt->formatTitle.empty() ? qvs::gui::ShellLabel(OBJECT_REQUESTER(o), 18) : run->opt->formatTitle);
        struct ListRequestDesc d {};
        d.lq_Table = t.table();
        d.lq_Section = Texts::kSection;
        d.lq_List = &l;
        d.lq_Selected = run->format;
        d.lq_Flags = LQF_DOUBLECLICK;
        LONG chosen = -1;
        // The format changes only on a zero return with a row chosen; otherwise the former one
        // stays.
        if (qvs_DoListRequester(OBJECT_REQUESTER(o), &d, &chosen, run->base) == 0 && chosen >= 0) run->format = chosen;
        break;
    }
    default: break;
    }
    return 0;
}

// A click on a file row puts its name in the file field.
IPTR listHook(struct RequesterObject *o, IPTR now, IPTR, IPTR twice) {
    Run *run = runOf(o);
    const LONG row = LONG(now);
    // Rows and entries share their index because showEntries keeps the order; a negative or too
    // large row is ignored.
    if (!run || row < 0 || size_t(row) >= run->drawer.entries.size()) return 0;
    const Entry &e = run->drawer.entries[size_t(row)];
    if (!e.drawer) setField(*run, run->fileField, e.name);
    // saving: a double click never chooses a file that is there (the name is only taken); drawers open
    else if (twice == 1 && run->opt->saveMode && !run->opt->drawersOnly) enter(*run, Join(run->drawer.path, e.name));
    return 0;
}

IPTR drawerHook(struct RequesterObject *o, IPTR, IPTR, IPTR) {
    // An emptied drawer field leads to the volume list, as enter treats an empty path that way.
    if (Run *run = runOf(o)) enter(*run, fieldText(o));
    return 0;
}

IPTR patternHook(struct RequesterObject *o, IPTR, IPTR, IPTR) {
    if (Run *run = runOf(o)) {
        // The pattern has to be stored before enter, which hands run->pattern to Read. The same
        // drawer is then read again; in the volume list the pattern has no effect.
        run->pattern = fieldText(o);
        enter(*run, run->drawer.path);
    }
    return 0;
}

IPTR fileHook(struct RequesterObject *o, IPTR, IPTR, IPTR) {
    Run *run = runOf(o);
    qvs::gui::Req *r = run ? qvs::gui::ReqOf(OBJECT_REQUESTER(o)) : nullptr;
    // Same way as the OK button, so an empty field falls back on the selected row.
    if (r) accept(*run, *r);
    return 0;
}

// Return as the default button and a double click in the list: OK's way (0 ends, non-zero stays).
UWORD endCheck(struct EndCheckMsg *msg) {
    Run *run = runOf(msg->ecm_Requester);
    qvs::gui::Req *r = qvs::gui::ReqOf(msg->ecm_Requester);
    if (!run || !r) return 0;
    // accept ends the requester itself when it returns true; its answer is turned round because
    // here 0 means end.
    return accept(*run, *r) ? 0 : 1;
}

// Called once however it ends, with the objects still there.
UWORD closeHook(struct EndCheckMsg *msg) {
    Run *run = runOf(msg->ecm_Requester);
    if (!run) return 0;
    // Read from the fields and not from run->drawer, since the "file" step sets the fields without
    // reading the drawer. This also happens after Cancel, so Browse decides separately whether the
    // result counts.
    splitFile(fieldText(run->drawerField), fieldText(run->fileField), run->result.drawer, run->result.file);
    run->result.format = run->format;
    if (struct Window *w = msg->ecm_Requester->wc_Window) {
        run->result.left = w->LeftEdge;
        run->result.top = w->TopEdge;
        run->result.width = w->Width;
        run->result.height = w->Height;
    }
    return 0;
}

// Template shared by the drawer, pattern and file fields; label is an index into the run's texts.
// A hidden field is still created, so the objects after it keep their slots.
struct TemplateEntry field(Run &run, LONG label, ObjectHookFunc hook, bool hidden) {
    struct TemplateEntry e {};
    e.te_Kind = OBJK_FIELDS;
    e.te_W1 = 5;
    e.te_W2 = 1;
    e.te_W3 = WORD(label);
    e.te_W4 = 36;
    e.te_W5 = hidden ? TEF_HIDDEN : 0;
    e.te_W6 = 4096;
    e.te_StringTable = run.texts.table();
    e.te_Section = Texts::kSection;
    e.te_Value = -1;
    e.te_Aux1 = e.te_Aux2 = -1;
    e.te_Hook = hook;
    return e;
}

void openedHook(struct WinContext *req) {
    Run *run = runOf(req);
    if (!run || !req->wc_Window) return;
    const Options &o = *run->opt;
    // The box is applied only when both left and top are given; a negative one leaves the window
    // as it opened, size included.
    if (o.left >= 0 && o.top >= 0) {
        struct Window *w = req->wc_Window;
        // A width or height of 0 or less keeps the current one: width 0 with height 200 changes
        // only the height.
        ChangeWindowBox(w, o.left, o.top, o.width > 0 ? o.width : w->Width, o.height > 0 ? o.height : w->Height);
    }
}

UWORD initHook(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    Run *run = static_cast<Run *>(layout->rl_UserData);
    struct QvShellBase *base = run->base;
    // Has to be done before any hook runs, because runOf finds the Run through this pointer.
    if (req->wc_Data) *static_cast<Run **>(req->wc_Data) = run;
    CONST_STRPTR const *table = run->texts.table();
    struct ObjectGroup *g = qvs_InitRequesterGroup(req, run->buffer, 2, 0, -1, 0, base);
    if (!g) return 0;
    struct TemplateEntry row = qvs::ready::RowEntry(run->buttons, run->rowSpecs, table);
    row.te_W5 = TEF_MAINROW | TEF_LASTCANCELS;
    row.te_Hook = rowHook;
    // The objects are added in the order of Slot: row, drawer, list, pattern, file. A failure at
    // any of them returns 0.
    if (!(run->row = qvs_AddGroupObject(g, &row, base))) return 0;
    struct TemplateEntry d = field(*run, run->drawerLabel, drawerHook, false);
    if (!(run->drawerField = qvs_AddGroupObject(g, &d, base))) return 0;
    struct TemplateEntry l = qvs::ready::ListEntry(table, 40, 10);
    l.te_Hook = listHook;
    // Bound to run->rows, which Browse has made a valid empty list; showEntries fills it at the
    // end of this function.
    if (!(run->list = qvs_SetupListObject(req, &l, &run->rows, 10, -1, base))) return 0;
    struct TemplateEntry p = field(*run, run->patternLabel, patternHook, !run->opt->doPatterns);
    if (!(run->patternField = qvs_AddGroupObject(g, &p, base))) return 0;
    struct TemplateEntry f = field(*run, run->fileLabel, fileHook, run->opt->drawersOnly);
    if (!(run->fileField = qvs_AddGroupObject(g, &f, base))) return 0;
    if (qvs::gui::Req *r = qvs::gui::ReqOf(req)) {
        // When saving, a double click must not act as OK, or it would take an existing file at
        // once.
        r->doubleClickOK = !run->opt->saveMode;
        r->sideWindow = run->opt->msgWindow;   // its messages go to the caller's hook meanwhile
        r->sideHook = run->opt->parentMsgHook;
    }
    req->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(endCheck);   // desc 88 is the close hook now
    req->wc_GUI.gui_OpenedHook = reinterpret_cast<APTR>(openedHook);
    req->wc_GUI.gui_ObjectsReady = 1;
    req->wc_GUI.gui_DefaultButton = 1;
    req->wc_GUI.gui_ActiveObject = WORD(OBJECT_ID(SLOT_FILE));
    req->wc_GUI.gui_ActiveField = 0;
    if (!qvs_FinishRequesterLayout(req, layout, hookData, base)) return 0;
    // The fields get their first contents only after the layout is finished. The pattern shown is
    // the one Browse set, "#?" if the caller gave none.
    setField(*run, run->patternField, run->pattern);
    setField(*run, run->fileField, run->opt->file);
    enter(*run, run->opt->drawer);
    // Read sets the path only once it has its lock, so a path that differs from the one asked for
    // shows that the drawer could not be opened. An empty start drawer matches and isn't listed
    // twice.
    if (run->drawer.path != run->opt->drawer) enter(*run, "");   // no such drawer: the volumes
    return 1;
}

// Drives the requester by verbs in place of a user: "file", "ok" and "cancel". A failed step puts
// its reason in why.
qvs::gui::StepResult step(qvs::gui::Req &r, const qvs::gui::Step &s, std::string &why, APTR data) {
    Run *run = static_cast<Run *>(data);
    if (s.verb == "file") {
        if (s.args.empty()) {
            why = "file needs a path";
            return qvs::gui::STEP_FAILED;
        }
        std::string drawer, file;
        splitFile(run->drawer.path, s.args[0], drawer, file);
        if (s.args[0].find(':') == std::string::npos && s.args[0].find('/') == std::string::npos) drawer = run->drawer.path;
        // Options follow the path in pairs, and a last "format" without a value is ignored. The
        // arguments "Work:a/x.txt", "format", "2" give drawer "Work:a", file "x.txt" and format 2.
        for (size_t i = 1; i + 1 < s.args.size(); i++)
            if (s.args[i] == "format") run->format = std::atol(s.args[i + 1].c_str());
        // Only the fields are set and the drawer is not listed; closeHook picks the result up from
        // them.
        setField(*run, run->drawerField, drawer);
        setField(*run, run->fileField, file);
        qvs::gui::EndRequester(r, 0);
        return qvs::gui::STEP_ENDED;
    }
    if (s.verb == "ok") {
        // accept also returns false after entering a selected drawer, so that is reported as no
        // file chosen too.
        if (!accept(*run, r)) {
            why = "no file chosen";
            return qvs::gui::STEP_FAILED;
        }
        return qvs::gui::STEP_ENDED;
    }
    if (s.verb == "cancel") {
        qvs::gui::EndRequester(r, REQ_CANCEL);
        return qvs::gui::STEP_ENDED;
    }
    return qvs::gui::STEP_UNKNOWN;
}

} // namespace

// Runs the requester and returns when it has ended. Drawer and file may be filled in even after
// Cancel, so the caller has to look at chosen first.
Result Browse(struct WinContext *parent, const Options &o, struct QvShellBase *base) {
    Run run;
    run.opt = &o;
    run.base = base;
    run.pattern = o.pattern.empty() ? "#?" : o.pattern;
    run.format = o.format;
    const std::string title = o.title.empty() ? qvs::gui::ShellLabel(parent, 9) : o.title;
    // Without a user the title and the suggested path go to the console, and the untouched default
    // result is returned; no requester is opened.
    if (qvs::gui::NonInteractive()) {
        qvs::gui::SayOnConsole(title, {o.drawer.empty() ? std::string() : Join(o.drawer, o.file)});
        return run.result;
    }
    const LONG titleIndex = run.texts.add(title);
    // The order of these additions has to match Button, with Cancel last, since rowHook knows a
    // button only by its position.
    run.buttons.push_back(run.texts.add(o.positive.empty() ? qvs::gui::ShellLabel(parent, 10) : o.positive));
    run.buttons.push_back(run.texts.add(qvs::gui::ShellLabel(parent, 11)));
    run.buttons.push_back(run.texts.add(qvs::gui::ShellLabel(parent, 12)));
    if (!o.formats.empty())
        run.buttons.push_back(run.texts.add(o.formatText.empty() ? qvs::gui::ShellLabel(parent, 16) : o.formatText));
    run.buttons.push_back(run.texts.add(o.negative.empty() ? qvs::gui::ShellLabel(parent, 13) : o.negative));
    run.drawerLabel = run.texts.add(qvs::gui::ShellLabel(parent, 14));
    run.patternLabel = run.texts.add("Pattern");
    run.fileLabel = run.texts.add(qvs::gui::ShellLabel(parent, 15));
    // The list header must be valid before initHook hands it to the list object.
    NewList(&run.rows);
    struct RequesterDesc rd = qvs::ready::ModalDesc(run.texts, titleIndex, &run);
    rd.rd_InitHook = reinterpret_cast<APTR>(initHook);
    rd.rd_EndHook = reinterpret_cast<APTR>(closeHook);
    if (o.sleep) qvs_SetBusyPointer(o.sleep, base);
    const UWORD r = qvs::ready::RunReady(parent, rd, RQK_FILE, step, &run, base);
    // Reached whatever RunReady returned, so the busy pointer is taken away after Cancel as well.
    if (o.sleep) qvs_ClearBusyPointer(o.sleep, base);
    // Anything but Cancel counts, provided there is a file name; when only drawers are asked for,
    // the name may be empty.
    run.result.chosen = r != REQ_CANCEL && (!run.result.file.empty() || o.drawersOnly);
    return run.result;
}

} // namespace qvs::browser
