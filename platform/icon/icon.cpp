// icon.library: disk objects to and from .info files, the built-in default icons, tool types.
#include "plat/dos.h"
#include "plat/icon.h"
#include "plat/utility.h"

#include "boot/bootparts.h"
#include "icon/info_file.h"
#include "libraries/builtin.h"

#include <mutex>
#include <new>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace rt::icon {
namespace {

// A disk object the library made, with everything its fields point at.
struct DiskObjImpl {
    DiskObject pub{};   // first: the caller's pointer
    Image images[2]{};
    std::vector<UWORD> planes[2];
    DrawerData drawer{};
    // These members are the storage behind the pointers in pub. Once build has run they must not
    // be resized or reassigned, or the caller's fields would dangle.
    std::string defaultTool, toolWindow;
    std::vector<std::string> toolTypes;
    std::vector<STRPTR> toolTypePtrs;
};

// Guards g_objects only; g_tmpSeq is counted atomically.
std::mutex g_m;
std::set<DiskObjImpl *> g_objects;   // the ones FreeDiskObject may free
unsigned long g_tmpSeq = 0;          // temporary file names of this process

char g_name[] = ICONNAME;
char g_id[] = "icon.library 45.0\r\n";
struct Library g_base;

// A volume name takes the disk's own icon: "Work:" becomes "Work:Disk.info", while "Work:Docs"
// becomes "Work:Docs.info".
std::string infoName(const char *name) {
    std::string n = name;
    if (!n.empty() && n.back() == ':') return n + "Disk.info";
    return n + ".info";
}

// Turns a record into a disk object that owns copies of everything, so the record may go away
// afterwards. Parts the record lacks stay null pointers in the public structure. Returns null when
// the object cannot be allocated.
DiskObjImpl *build(const InfoRecord &r) {
    auto *o = new (std::nothrow) DiskObjImpl;
    if (!o) return nullptr;
    DiskObject &d = o->pub;
    d.do_Magic = r.magic;
    d.do_Version = r.version;
    Gadget &g = d.do_Gadget;
    g.LeftEdge = r.left;
    g.TopEdge = r.top;
    g.Width = r.width;
    g.Height = r.height;
    g.Flags = r.gadgetFlags;
    g.Activation = r.activation;
    g.GadgetType = r.gadgetType;
    g.MutualExclude = r.mutualExclude;
    g.GadgetID = r.gadgetId;
    g.UserData = reinterpret_cast<APTR>(IPTR(r.userData));
    for (int i = 0; i < 2; ++i) {
        if (!r.hasImage[i]) continue;
        const InfoImage &s = r.image[i];
        Image &im = o->images[i];
        im.LeftEdge = s.left;
        im.TopEdge = s.top;
        im.Width = s.width;
        im.Height = s.height;
        im.Depth = s.depth;
        im.PlanePick = s.planePick;
        im.PlaneOnOff = s.planeOnOff;
        o->planes[i] = s.data;
        // Points into the object's own copy, so it has to be set after the copy is made.
        im.ImageData = s.hasData && !o->planes[i].empty() ? o->planes[i].data() : nullptr;
        (i == 0 ? g.GadgetRender : g.SelectRender) = &im;
    }
    d.do_Type = r.type;
    if (r.hasDefaultTool) {
        o->defaultTool = r.defaultTool;
        d.do_DefaultTool = o->defaultTool.data();
    }
    if (r.hasToolTypes) {
        o->toolTypes = r.toolTypes;
        // The pointers are gathered only once all strings are in place, as a growing vector could
        // move them. The closing null means an empty list gives an array with just the terminator,
        // not a null do_ToolTypes.
        for (std::string &t : o->toolTypes) o->toolTypePtrs.push_back(t.data());
        o->toolTypePtrs.push_back(nullptr);
        d.do_ToolTypes = o->toolTypePtrs.data();
    }
    if (r.hasToolWindow) {
        o->toolWindow = r.toolWindow;
        d.do_ToolWindow = o->toolWindow.data();
    }
    d.do_CurrentX = r.currentX;
    d.do_CurrentY = r.currentY;
    d.do_StackSize = r.stackSize;
    if (r.hasDrawer) {
        const InfoDrawer &s = r.drawer;
        DrawerWindow &w = o->drawer.dd_NewWindow;
        w = {s.left, s.top, s.width, s.height, s.detailPen, s.blockPen, s.idcmpFlags, s.flags,
             s.minWidth, s.minHeight, s.maxWidth, s.maxHeight, s.type};
        o->drawer.dd_CurrentX = s.currentX;
        o->drawer.dd_CurrentY = s.currentY;
        o->drawer.dd_Flags = s.ddFlags;
        o->drawer.dd_ViewModes = s.viewModes;
        d.do_DrawerData = &o->drawer;
    }
    // Registration comes last, when the object is complete. From here on FreeDiskObject accepts it
    // and iconShutdown would collect it.
    std::lock_guard<std::mutex> lk(g_m);
    g_objects.insert(o);
    return o;
}

// Copies a caller's image. ImageData must hold as many words as ImageWords derives from the
// dimensions; with a zero dimension or no data pointer the image is recorded without data.
void takeImage(const Image *im, InfoImage &out) {
    out.left = im->LeftEdge;
    out.top = im->TopEdge;
    out.width = im->Width;
    out.height = im->Height;
    out.depth = im->Depth;
    out.planePick = im->PlanePick;
    out.planeOnOff = im->PlaneOnOff;
    size_t words = ImageWords(im->Width, im->Height, im->Depth);
    out.hasData = im->ImageData && words;
    if (out.hasData) out.data.assign(im->ImageData, im->ImageData + words);
}

// The record of a caller's disk object; false for what cannot be stored.
bool record(const DiskObject *d, InfoRecord &r) {
    if (d->do_Magic != WB_DISKMAGIC) return false;
    r.magic = d->do_Magic;
    r.version = d->do_Version;
    const Gadget &g = d->do_Gadget;
    r.left = g.LeftEdge;
    r.top = g.TopEdge;
    r.width = g.Width;
    r.height = g.Height;
    r.gadgetFlags = g.Flags;
    r.activation = g.Activation;
    r.gadgetType = g.GadgetType;
    r.mutualExclude = g.MutualExclude;
    r.gadgetId = g.GadgetID;
    // The caller's UserData is not stored. EncodeInfo looks at the low byte of this field to
    // decide whether the extra drawer fields are written.
    r.userData = WB_DISKREVISION;
    // SelectRender counts as an image only when the highlight flags ask for one; for other
    // highlight modes the pointer is not followed.
    const Image *render[2] = {static_cast<const Image *>(g.GadgetRender),
                              (g.Flags & GFLG_GADGHIGHBITS) == GFLG_GADGHIMAGE ? static_cast<const Image *>(g.SelectRender) : nullptr};
    for (int i = 0; i < 2; ++i) {
        if (!render[i]) continue;
        // These are the limits readImage applies too, so an icon that could not be read back is
        // refused before anything is written.
        if (render[i]->Depth < 0 || render[i]->Depth > 8 || render[i]->Width < 0 || render[i]->Height < 0) return false;
        r.hasImage[i] = true;
        takeImage(render[i], r.image[i]);
    }
    r.type = d->do_Type;
    if ((r.hasDefaultTool = d->do_DefaultTool != nullptr)) r.defaultTool = d->do_DefaultTool;
    if ((r.hasToolTypes = d->do_ToolTypes != nullptr))
        for (STRPTR *t = d->do_ToolTypes; *t; ++t) r.toolTypes.emplace_back(*t);
    if ((r.hasToolWindow = d->do_ToolWindow != nullptr)) r.toolWindow = d->do_ToolWindow;
    r.currentX = d->do_CurrentX;
    r.currentY = d->do_CurrentY;
    r.stackSize = d->do_StackSize;
    if ((r.hasDrawer = d->do_DrawerData != nullptr)) {
        const DrawerData &s = *d->do_DrawerData;
        const DrawerWindow &w = s.dd_NewWindow;
        r.drawer = {w.LeftEdge, w.TopEdge, w.Width, w.Height, w.DetailPen, w.BlockPen, w.IDCMPFlags, w.Flags,
                    w.MinWidth, w.MinHeight, w.MaxWidth, w.MaxHeight, w.Type, s.dd_CurrentX, s.dd_CurrentY,
                    s.dd_Flags, s.dd_ViewModes};
    }
    return true;
}

// Reads the whole file, giving up once it would exceed kMaxInfoSize. On failure err holds the
// reason, and out may already contain part of the file.
bool readAll(const std::string &path, std::vector<UBYTE> &out, LONG &err) {
    BPTR fh = Open(path.c_str(), MODE_OLDFILE);
    if (!fh) {
        err = IoErr();
        return false;
    }
    UBYTE buf[8192];
    LONG n;
    while ((n = Read(fh, buf, sizeof buf)) > 0) {
        if (out.size() + size_t(n) > kMaxInfoSize) {
            // A marker of this function, kept apart from the -1 of a failed Read; it becomes a
            // wrong-type error below.
            n = -2;
            break;
        }
        out.insert(out.end(), buf, buf + n);
    }
    // Fetched before Close, which may set an error code of its own.
    if (n == -1) err = IoErr();
    Close(fh);
    if (n == -2) err = ERROR_OBJECT_WRONG_TYPE;
    return n == 0;
}

// ---- built-in default icons: a frame of plane 0 with a body of plane 1, shaped per type ----------------

InfoRecord defaultIcon(UBYTE type) {
    InfoRecord r;
    r.type = type;
    WORD w = 32, h = 16;
    if (type == WBDRAWER || type == WBDISK) h = 20;
    if (type == WBTOOL) w = 24;
    r.width = w;
    // The gadget is one row taller than its image.
    r.height = WORD(h + 1);
    r.gadgetFlags = GFLG_GADGIMAGE;   // complement highlight
    r.activation = GACT_RELVERIFY | GACT_IMMEDIATE;
    r.gadgetType = GTYP_BOOLGADGET;
    r.currentX = r.currentY = NO_ICON_POSITION;
    r.stackSize = type == WBTOOL ? 4096 : 0;
    r.hasImage[0] = true;
    InfoImage &im = r.image[0];
    im.width = w;
    im.height = h;
    im.depth = 2;
    im.planePick = 3;
    im.hasData = true;
    // Rows are padded to whole 16-bit words: a width of 24 takes 2 words, as does 32.
    const size_t rowWords = size_t((w + 15) / 16);
    im.data.assign(rowWords * size_t(h) * 2, 0);
    auto set = [&](int plane, int x, int y) {
        // Planes follow one another, each stored row by row, with the leftmost pixel in the top
        // bit. For x = 17 that is word 1 of the row and mask 0x4000.
        im.data[size_t(plane) * rowWords * size_t(h) + size_t(y) * rowWords + size_t(x / 16)] |= UWORD(0x8000u >> (x % 16));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            bool tab = type == WBDRAWER && y < 3 && x > w / 2;   // a folder's tab cut out of the top
            if (tab) continue;
            set(edge ? 0 : 1, x, y);
        }
    if (type == WBDRAWER || type == WBDISK) {
        r.hasDrawer = true;
        r.drawer.left = 50;
        r.drawer.top = 50;
        r.drawer.width = 400;
        r.drawer.height = 200;
        r.drawer.detailPen = r.drawer.blockPen = 0xFF;
        r.drawer.minWidth = 90;
        r.drawer.minHeight = 40;
        r.drawer.maxWidth = r.drawer.maxHeight = 0xFFFF;
        r.drawer.type = 1;   // the Workbench screen
    }
    return r;
}

// Picks the default icon's type from the object itself. Something that cannot be locked or
// examined counts as a project.
UBYTE typeOf(const char *name) {
    std::string n = name;
    BPTR lock = Lock(name, SHARED_LOCK);
    if (!lock) return WBPROJECT;
    FileInfoBlock fib{};
    UBYTE type = WBPROJECT;
    if (Examine(lock, &fib)) {
        if (fib.fib_DirEntryType > 0) {
            // A directory without a parent is the root of a volume, hence a disk rather than a
            // drawer.
            BPTR parent = ParentDir(lock);
            type = parent ? WBDRAWER : WBDISK;
            if (parent) UnLock(parent);
        } else if (!(fib.fib_Protection & FIBF_EXECUTE)) {
            type = WBTOOL;   // the bit set forbids, as on the platform
        }
    }
    UnLock(lock);
    return type;
}

bool iconInit(int, char **) {
    g_base = {};
    g_base.lib_Node.ln_Type = NT_LIBRARY;
    g_base.lib_Node.ln_Name = g_name;
    g_base.lib_Version = 45;
    g_base.lib_IdString = g_id;
    rt_RegisterBuiltinLibrary(&g_base);
    return true;
}

// The set is swapped out under the lock and its objects deleted outside it. Pointers callers still
// hold are dead after this.
void iconShutdown() {
    std::set<DiskObjImpl *> left;
    {
        std::lock_guard<std::mutex> lk(g_m);
        left.swap(g_objects);
    }
    if (!left.empty()) rt_Debug("icon.library: %zu disk objects not freed at shutdown\n", left.size());
    for (DiskObjImpl *o : left) delete o;
    g_base = {};
}

}  // namespace
}  // namespace rt::icon

using namespace rt::icon;

extern "C" {

// Loads in three steps: readAll fetches the bytes, DecodeInfo checks and parses them, build makes
// the object. Each failure returns null with IoErr set. The result belongs to the caller until
// FreeDiskObject.
struct DiskObject *GetDiskObject(CONST_STRPTR name) {
    if (!name) {
        SetIoErr(ERROR_REQUIRED_ARG_MISSING);
        return nullptr;
    }
    std::string path = infoName(name);
    std::vector<UBYTE> bytes;
    LONG err = 0;
    if (!readAll(path, bytes, err)) {
        SetIoErr(err ? err : ERROR_OBJECT_NOT_FOUND);
        return nullptr;
    }
    InfoRecord r;
    if (!DecodeInfo(bytes.data(), bytes.size(), r)) {
        rt_Debug("icon.library: %s is not an icon\n", path.c_str());
        SetIoErr(ERROR_OBJECT_WRONG_TYPE);
        return nullptr;
    }
    DiskObjImpl *o = build(r);
    if (!o) SetIoErr(ERROR_NO_FREE_STORE);
    return o ? &o->pub : nullptr;
}

// Any failure to load, a damaged icon included, leads to a built-in default shaped after what name
// refers to. The default exists in memory only and no file is written.
struct DiskObject *GetDiskObjectNew(CONST_STRPTR name) {
    if (!name) return nullptr;
    if (struct DiskObject *d = GetDiskObject(name)) return d;
    DiskObjImpl *o = build(defaultIcon(typeOf(name)));
    return o ? &o->pub : nullptr;
}

// Writes the icon to a temporary file and then puts that in place of the target, so a write that
// fails halfway leaves the old icon as it was.
BOOL PutDiskObject(CONST_STRPTR name, const struct DiskObject *diskobj) {
    if (!name || !diskobj) {
        SetIoErr(ERROR_REQUIRED_ARG_MISSING);
        return FALSE;
    }
    InfoRecord r;
    if (!record(diskobj, r)) {
        SetIoErr(ERROR_OBJECT_WRONG_TYPE);
        return FALSE;
    }
    std::vector<UBYTE> bytes = EncodeInfo(r);
    std::string target = infoName(name);
    // an icon that is a link keeps it: the temporary lies beside the file the link leads to
    char real[1024];
    if (!rt_ResolveTarget(target.c_str(), real, sizeof real)) return FALSE;
    target = real;
    // The process id keeps processes apart and the counter keeps calls within one apart, giving
    // names like "Docs.info.123.1.tmp".
    std::string temp = target + "." + std::to_string(getpid()) + "." +
                       std::to_string(__atomic_add_fetch(&g_tmpSeq, 1, __ATOMIC_RELAXED)) + ".tmp";
    BPTR fh = Open(temp.c_str(), MODE_NEWFILE);
    if (!fh) return FALSE;
    bool ok = Write(fh, bytes.data(), LONG(bytes.size())) == LONG(bytes.size());
    LONG err = ok ? 0 : IoErr();
    // A failing Close can mean that data never reached the file, so it counts as a failure. An
    // earlier write error is kept, as it came first.
    if (!Close(fh) && ok) {
        ok = false;
        err = IoErr();
    }
    if (ok && !rt_ReplaceFile(temp.c_str(), target.c_str())) {
        ok = false;
        err = IoErr();
    }
    if (!ok) {
        // The cleanup can change IoErr, so the saved error is put back after it.
        DeleteFile(temp.c_str());
        SetIoErr(err);
    }
    return ok;
}

// The pointer is looked up before anything behind it is read, so an object the caller built, or
// one already freed, is reported and left alone. The cast relies on pub being the first member.
void FreeDiskObject(struct DiskObject *diskobj) {
    if (!diskobj) return;
    auto *o = reinterpret_cast<DiskObjImpl *>(diskobj);
    {
        std::lock_guard<std::mutex> lk(g_m);
        // Erasing under the lock lets just one of two racing calls go on to delete.
        if (!g_objects.erase(o)) {
            rt_Debug("FreeDiskObject: %p is not a disk object of icon.library\n", static_cast<void *>(diskobj));
            return;
        }
    }
    delete o;
}

BOOL DeleteDiskObject(CONST_STRPTR name) {
    if (!name) return FALSE;
    return DeleteFile(infoName(name).c_str());
}

// Returns a pointer into the matching entry, not a copy. In "DOCDRAWER=Work:Docs" the name
// DOCDRAWER finds "Work:Docs"; a bare "NOICON" yields an empty string, which differs from null for
// not found.
STRPTR FindToolType(CONST_STRPTR const *toolTypeArray, CONST_STRPTR typeName) {
    if (!toolTypeArray || !typeName) return nullptr;
    const size_t n = std::char_traits<char>::length(typeName);
    for (CONST_STRPTR const *t = toolTypeArray; *t; ++t) {
        const char *e = *t;
        // After n equal characters the entry is at least n long, so e[n] can be read. It must be
        // '=' or the end, or else DOC would match DOCDRAWER.
        if (Strnicmp(e, typeName, LONG(n)) != 0) continue;
        if (e[n] == '=') return const_cast<STRPTR>(e + n + 1);
        if (e[n] == '\0') return const_cast<STRPTR>(e + n);
    }
    return nullptr;
}

// Treats typeString as alternatives split by '|' and compares each as a whole, ignoring case. In
// "text|ascii" the value "ASCII" matches, but "tex" does not, because the lengths must agree.
BOOL MatchToolValue(CONST_STRPTR typeString, CONST_STRPTR value) {
    if (!typeString || !value) return FALSE;
    const size_t n = std::char_traits<char>::length(value);
    for (const char *p = typeString;;) {
        const char *bar = p;
        while (*bar && *bar != '|') ++bar;
        if (size_t(bar - p) == n && Strnicmp(p, value, LONG(n)) == 0) return TRUE;
        if (!*bar) return FALSE;
        p = bar + 1;
    }
}

}  // extern "C"

// After dos and libraries.
RT_BOOT_PART(icon, rt::BOOT_IFFPARSE + 20, rt::icon::iconInit, rt::icon::iconShutdown);
