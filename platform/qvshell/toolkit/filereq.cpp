// "filereqclass" and "fontreqclass": the file browser and the font requester as objects (the program's
// file requester and asl.library use them). Results are whole strings kept by the object.
#include "toolkit/browser.h"
#include "toolkit/classes.h"

#include "plat/dos.h"

namespace {

// Turns attribute tags into options for the file browser or the font chooser, runs the choice when
// the request method arrives, and keeps the outcome in the object. The set functions copy incoming
// strings; the method functions hand out pointers into strings the object owns, which hold until
// the next successful run or the object's disposal. The file object also writes the window box,
// format and drawer back into its options, so one run shapes the next. The two operation tables
// plug these functions into the class dispatcher, and the class definitions pair each table with
// its instance type.
std::string str(IPTR v) { return v ? reinterpret_cast<const char *>(v) : ""; }

struct FileReq : qvs::GuiObject {
    qvs::browser::Options opt;
    // Filled by a successful choice alone: setting FRQA_Drawer changes opt.drawer, while getting
    // it returns chosenDrawer, empty until something was chosen.
    std::string chosenDrawer, chosenFile;
};

// The cast is unchecked. It holds because kFileReqClass pairs these functions with
// MakeInstance<FileReq>.
FileReq *fr(qvs::GuiObject *o) { return static_cast<FileReq *>(o); }

bool fileSet(qvs::GuiObject *o, Tag tag, IPTR v) {
    qvs::browser::Options &opt = fr(o)->opt;
    switch (tag) {
    // Shares opt.drawer with FRQA_Drawer, so whichever of the two tags comes later in the list
    // wins.
    case FRQA_StartLock: opt.drawer = qvs::browser::LockName(BPTR(v)); return true;
    case FRQA_Drawer: opt.drawer = str(v); return true;
    case FRQA_StartName: opt.file = str(v); return true;
    case FRQA_Title: opt.title = str(v); return true;
    case FRQA_PositiveText: opt.positive = str(v); return true;
    case FRQA_NegativeText: opt.negative = str(v); return true;
    case FRQA_FormatText: opt.formatText = str(v); return true;
    case FRQA_FormatTitle: opt.formatTitle = str(v); return true;
    case FRQA_Formats: {
        // A new list replaces the old one, and a null list leaves no formats. The walk ends at the
        // node without a successor, which is the list's tail marker and not an entry.
        opt.formats.clear();
        if (auto *l = reinterpret_cast<struct List *>(v))
            for (struct Node *n = l->lh_Head; n && n->ln_Succ; n = n->ln_Succ) opt.formats.push_back(str(IPTR(n->ln_Name)));
        return true;
    }
    case FRQA_Format: opt.format = LONG(v); return true;
    case FRQA_SaveMode: opt.saveMode = v != 0; return true;
    // Giving a pattern, even an empty one, also turns pattern handling on; no tag here turns it
    // off.
    case FRQA_Pattern: opt.pattern = str(v); opt.doPatterns = true; return true;
    case FRQA_RejectIcons: opt.rejectIcons = v != 0; return true;
    case FRQA_DrawersOnly: opt.drawersOnly = v != 0; return true;
    // Kept as a bare pointer, like the hook and the message window below, so it must stay valid
    // for as long as requests are run with it.
    case FRQA_SleepWindow: opt.sleep = reinterpret_cast<struct Window *>(v); return true;
    case FRQA_MsgHook: opt.parentMsgHook = reinterpret_cast<struct Hook *>(v); return true;
    case FRQA_Window: opt.msgWindow = reinterpret_cast<struct Window *>(v); return true;
    case FRQA_Left: opt.left = LONG(v); return true;
    case FRQA_Top: opt.top = LONG(v); return true;
    case FRQA_Width: opt.width = LONG(v); return true;
    case FRQA_Height: opt.height = LONG(v); return true;
    default: return false;
    }
}

bool fileGet(qvs::GuiObject *o, Tag tag, IPTR *store) {
    FileReq *f = fr(o);
    switch (tag) {
    case FRQA_Format: *store = IPTR(f->opt.format); return true;
    case FRQA_Drawer: *store = reinterpret_cast<IPTR>(f->chosenDrawer.c_str()); return true;
    case FRQA_File: *store = reinterpret_cast<IPTR>(f->chosenFile.c_str()); return true;
    case FRQA_Left: *store = IPTR(f->opt.left); return true;
    case FRQA_Top: *store = IPTR(f->opt.top); return true;
    case FRQA_Width: *store = IPTR(f->opt.width); return true;
    case FRQA_Height: *store = IPTR(f->opt.height); return true;
    default: return false;
    }
}

// 0x221 {id, BPTR *lock, STRPTR *name}: a lock on the chosen drawer (the caller unlocks it) and the name.
IPTR fileMethod(qvs::GuiObject *o, const struct ShellMsg *msg) {
    if (msg->MethodID != FRQM_REQUEST) return 0;
    FileReq *f = fr(o);
    // The message is read as an array of IPTR words: word 0 is the method, word 1 is not used
    // here, and words 2 and 3 are the optional result addresses.
    const IPTR *w = reinterpret_cast<const IPTR *>(msg);
    auto *lockOut = reinterpret_cast<BPTR *>(w[2]);
    auto *nameOut = reinterpret_cast<STRPTR *>(w[3]);
    // Cleared before the browser runs, so a cancel or a failed lock leaves the caller with null
    // results and nothing to unlock.
    if (lockOut) *lockOut = 0;
    if (nameOut) *nameOut = nullptr;
    const qvs::browser::Result r = qvs::browser::Browse(f->wc, f->opt, f->base);
    // Taken over before the cancel test: a window moved or resized and then cancelled still opens
    // at its new box next time.
    f->opt.left = r.left;
    f->opt.top = r.top;
    f->opt.width = r.width;
    f->opt.height = r.height;
    if (!r.chosen) return 0;
    f->chosenDrawer = r.drawer;
    f->chosenFile = r.file;
    f->opt.format = r.format;
    f->opt.drawer = r.drawer;   // the next run starts there
    // The strings are stored by now, so when the lock fails the method returns 0 while FRQA_Drawer
    // and FRQA_File already give the new choice.
    BPTR lock = Lock(r.drawer.c_str(), ACCESS_READ);
    if (!lock) return 0;
    // Ownership of the lock goes to the caller, or it is released at once when no address was
    // given for it.
    if (lockOut) *lockOut = lock;
    else UnLock(lock);
    if (nameOut) *nameOut = const_cast<STRPTR>(f->chosenFile.c_str());
    return 1;
}

const qvs::GuiOps kFileOps = {nullptr, nullptr, nullptr, nullptr, fileSet, fileGet, fileMethod};

struct FontReq : qvs::GuiObject {
    std::string title, positive, name, chosen;
    LONG size = 12;
    struct Window *sleep = nullptr;
};

FontReq *fo(qvs::GuiObject *o) { return static_cast<FontReq *>(o); }

bool fontSet(qvs::GuiObject *o, Tag tag, IPTR v) {
    FontReq *f = fo(o);
    switch (tag) {
    case FNTA_Title: f->title = str(v); return true;
    case FNTA_PositiveText: f->positive = str(v); return true;
    case FNTA_InitialName: f->name = str(v); return true;
    case FNTA_InitialSize: f->size = LONG(v); return true;
    case FNTA_SleepWindow: f->sleep = reinterpret_cast<struct Window *>(v); return true;
    default: return false;
    }
}

IPTR fontMethod(qvs::GuiObject *o, const struct ShellMsg *msg) {
    if (msg->MethodID != FNTM_REQUEST) return 0;
    FontReq *f = fo(o);
    const IPTR *w = reinterpret_cast<const IPTR *>(msg);
    auto *nameOut = reinterpret_cast<STRPTR *>(w[1]);
    auto *sizeOut = reinterpret_cast<LONG *>(w[2]);
    const qvs::browser::FontResult r =
        qvs::browser::ChooseFont(f->wc, f->title, f->positive, f->name, f->size, f->sleep, f->base);
    if (!r.chosen) return 0;
    // The name handed out must point into the object, as r dies with this call. The initial name
    // is left alone, whereas the size becomes the next run's starting size.
    f->chosen = r.name;
    f->size = r.size;
    if (nameOut) *nameOut = const_cast<STRPTR>(f->chosen.c_str());
    if (sizeOut) *sizeOut = r.size;
    return 1;
}

// There is no get function, so the chosen name and size are available through the method's result
// addresses, not as font attributes.
const qvs::GuiOps kFontOps = {nullptr, nullptr, nullptr, nullptr, fontSet, nullptr, fontMethod};

} // namespace

namespace qvs {
const ClassDef kFileReqClass = {FILEREQ_CLASS, sizeof(FileReq), MakeInstance<FileReq>, &kFileOps};
const ClassDef kFontReqClass = {FONTREQ_CLASS, sizeof(FontReq), MakeInstance<FontReq>, &kFontOps};
}
