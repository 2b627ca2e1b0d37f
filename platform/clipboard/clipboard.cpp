// clipboard.device: a unit is the file CLIPS:<unit>. A clip is written into a temporary file beside it and
// renamed over it at CMD_UPDATE, so a reader only ever opens a whole clip, and a reader keeps the file it
// opened (the old inode) until it has read to the end. The lock file CLIPS:<unit>.lock is never replaced:
// flock on it orders the id counters it holds (8 bytes: write id, read id, big-endian) with the opening
// of the unit file (shared) and the replacing of it (exclusive), across every process of the user. The
// locks are held only for those short steps, never between commands, so no reader or writer can block
// another for longer than a rename.
#include "plat/clipboard.h"
#include "plat/dos.h"

#include "boot/bootparts.h"
#include "exec/devices.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {
namespace {

// One OpenDevice: io_Unit points at it.
struct Opener {
    ClipboardUnitPartial pub{};   // first: io_Unit is this
    std::mutex m;
    std::string dir;              // CLIPS: on the host
    ULONG unit = 0;
    // reading: the file opened for the clip rid (fd -1 with reading set: the unit was empty)
    bool reading = false;
    int rfd = -1;
    LONG rid = 0;
    // writing: the temporary file of clip wid
    int wfd = -1;
    LONG wid = 0;
    std::string wname;            // file name in dir
};

std::mutex g_m;                   // guards g_openers, g_device and g_host
std::set<Opener *> g_openers;
struct Device *g_device = nullptr;
unsigned long g_tmpSeq = 0;
struct rt_HostClipboard g_host = {};   // the host's clipboard behind unit 0: none while hc_Offer is NULL

struct rt_HostClipboard hostClipboard() {
    std::lock_guard<std::mutex> g(g_m);
    return g_host;
}

ULONG getBE32(const UBYTE *p) { return (ULONG(p[0]) << 24) | (ULONG(p[1]) << 16) | (ULONG(p[2]) << 8) | ULONG(p[3]); }
void putBE32(UBYTE *p, ULONG v) {
    p[0] = UBYTE(v >> 24);
    p[1] = UBYTE(v >> 16);
    p[2] = UBYTE(v >> 8);
    p[3] = UBYTE(v);
}

std::string unitName(ULONG unit) { return std::to_string(unit); }

// The lock file, locked for the life of the object.
class UnitLock {
public:
    UnitLock(const Opener &o, bool exclusive) {
        std::string path = o.dir + "/" + unitName(o.unit) + ".lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) {
            rt_Debug("clipboard.device: cannot open %s (%s)\n", path.c_str(), std::strerror(errno));
            return;
        }
        int r;
        do r = ::flock(fd_, exclusive ? LOCK_EX : LOCK_SH);
        while (r != 0 && errno == EINTR);
        if (r != 0) {
            rt_Debug("clipboard.device: cannot lock %s (%s)\n", path.c_str(), std::strerror(errno));
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~UnitLock() {
        if (fd_ >= 0) ::close(fd_);   // releases the flock
    }
    UnitLock(const UnitLock &) = delete;
    UnitLock &operator=(const UnitLock &) = delete;

    bool ok() const { return fd_ >= 0; }

    // Ids of a short or missing record are 0; an id is never negative.
    void ids(LONG &writeId, LONG &readId) const {
        UBYTE b[8] = {};
        if (::pread(fd_, b, sizeof b, 0) != ssize_t(sizeof b)) std::memset(b, 0, sizeof b);
        writeId = LONG(getBE32(b) & 0x7FFFFFFF);
        readId = LONG(getBE32(b + 4) & 0x7FFFFFFF);
    }
    bool setIds(LONG writeId, LONG readId) const {
        UBYTE b[8];
        putBE32(b, ULONG(writeId));
        putBE32(b + 4, ULONG(readId));
        return ::pwrite(fd_, b, sizeof b, 0) == ssize_t(sizeof b);
    }

private:
    int fd_ = -1;
};

// One more than the larger id; after 2^31 clips (or a lock file that says so) 1 again, never past the range.
LONG nextId(LONG writeId, LONG readId) {
    const LONG m = writeId > readId ? writeId : readId;
    return m >= 0 && m < 0x7FFFFFFF ? m + 1 : 1;
}

void endRead(Opener &o) {
    if (o.rfd >= 0) ::close(o.rfd);
    o.rfd = -1;
    o.reading = false;
    o.rid = 0;
}

void dropWrite(Opener &o) {
    if (o.wfd >= 0) {
        ::close(o.wfd);
        ::unlink((o.dir + "/" + o.wname).c_str());
    }
    o.wfd = -1;
    o.wid = 0;
    o.wname.clear();
}

Opener *openerOf(struct IORequest *io) {
    auto *o = reinterpret_cast<Opener *>(reinterpret_cast<IOClipReq *>(io)->io_Unit);
    std::lock_guard<std::mutex> g(g_m);
    return g_openers.count(o) ? o : nullptr;
}

BYTE clipOpen(struct IORequest *io, IPTR unit, ULONG) {
    if (unit > CLIP_MAX_UNIT) return IOERR_OPENFAIL;
    if (io->io_Message.mn_Length && io->io_Message.mn_Length < sizeof(IOClipReq)) return IOERR_OPENFAIL;
    char dir[1024];
    if (!rt_HostPath(reinterpret_cast<CONST_STRPTR>("CLIPS:"), dir, sizeof dir)) {
        rt_Debug("clipboard.device: there is no CLIPS: directory\n");
        return IOERR_OPENFAIL;
    }
    auto *o = new Opener;
    o->dir = dir;
    o->unit = ULONG(unit);
    o->pub.cu_UnitNum = ULONG(unit);
    {
        std::lock_guard<std::mutex> g(g_m);
        g_openers.insert(o);
    }
    reinterpret_cast<IOClipReq *>(io)->io_Unit = &o->pub;
    return 0;
}

void freeOpener(Opener *o) {
    {
        std::lock_guard<std::mutex> g(o->m);
        endRead(*o);
        dropWrite(*o);
    }
    delete o;
}

void clipClose(struct IORequest *io) {
    Opener *o = openerOf(io);
    if (!o) return;
    {
        std::lock_guard<std::mutex> g(g_m);
        g_openers.erase(o);
    }
    freeOpener(o);
}

bool writeAll(int fd, const UBYTE *p, size_t n, off_t at) {
    while (n) {
        ssize_t w = ::pwrite(fd, p, n, at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
        at += w;
    }
    return true;
}

BYTE cmdWrite(Opener &o, IOClipReq *req) {
    if (req->io_ClipID == 0) {
        dropWrite(o);
        o.wname = "." + unitName(o.unit) + "." + std::to_string(::getpid()) + "." +
                  std::to_string(__atomic_add_fetch(&g_tmpSeq, 1, __ATOMIC_RELAXED)) + ".tmp";
        std::string path = o.dir + "/" + o.wname;
        o.wfd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (o.wfd < 0) {
            rt_Debug("clipboard.device: cannot create %s (%s)\n", path.c_str(), std::strerror(errno));
            o.wname.clear();
            return IOERR_UNITBUSY;
        }
        UnitLock lock(o, true);
        LONG w = 0, r = 0;
        if (lock.ok()) lock.ids(w, r);
        LONG id = nextId(w, r);
        if (!lock.ok() || !lock.setIds(id, r)) {
            dropWrite(o);
            return IOERR_UNITBUSY;
        }
        o.wid = id;
    } else if (o.wfd < 0 || req->io_ClipID != o.wid) {
        return CBERR_OBSOLETEID;
    }
    req->io_ClipID = o.wid;
    if (req->io_Length && !req->io_Data) return IOERR_BADADDRESS;
    if (ULONG(0xFFFFFFFFu) - req->io_Offset < req->io_Length) return IOERR_BADLENGTH;
    if (!writeAll(o.wfd, reinterpret_cast<const UBYTE *>(req->io_Data), req->io_Length, off_t(req->io_Offset))) {
        rt_Debug("clipboard.device: writing unit %lu failed (%s)\n", (unsigned long)o.unit, std::strerror(errno));
        return IOERR_BADLENGTH;
    }
    req->io_Actual = req->io_Length;
    req->io_Offset += req->io_Length;
    return 0;
}

// The clip just put on unit 0, its text offered to the host (none for a clip without text).
void offerToHost(Opener &o, const struct rt_HostClipboard &host) {
    std::string path = o.dir + "/" + unitName(o.unit);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    std::string clip;
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0 && ULONG(st.st_size) <= CLIP_HOSTTEXT_MAX) {
            clip.resize(size_t(st.st_size));
            if (::pread(fd, clip.data(), clip.size(), 0) != ssize_t(clip.size())) clip.clear();
        }
        ::close(fd);
    }
    std::string text(clip.size() * 2 + 1, '\0');
    const LONG n = rt_ClipTextToHost(reinterpret_cast<const UBYTE *>(clip.data()), ULONG(clip.size()),
                                     reinterpret_cast<UBYTE *>(text.data()));
    host.hc_Offer(n > 0 ? text.data() : nullptr, n > 0 ? ULONG(n) : 0);
}

// Text another program put on the host's clipboard since the last offer becomes unit 0's clip, as a write
// of it would.
void takeFromHost(Opener &o, const struct rt_HostClipboard &host) {
    std::string text(CLIP_HOSTTEXT_MAX, '\0');
    const LONG n = host.hc_Take(text.data(), ULONG(text.size()));
    if (n < 0) return;
    std::string clip(CLIP_HOSTCLIP_SIZE(ULONG(n)), '\0');
    const ULONG size = rt_HostTextToClip(reinterpret_cast<const UBYTE *>(text.data()), ULONG(n),
                                         reinterpret_cast<UBYTE *>(clip.data()));
    const std::string name = "." + unitName(o.unit) + "." + std::to_string(::getpid()) + "." +
                             std::to_string(__atomic_add_fetch(&g_tmpSeq, 1, __ATOMIC_RELAXED)) + ".tmp";
    const int fd = ::open((o.dir + "/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    const bool written = writeAll(fd, reinterpret_cast<const UBYTE *>(clip.data()), size, 0);
    ::close(fd);
    UnitLock lock(o, true);
    LONG w = 0, r = 0;
    if (lock.ok()) lock.ids(w, r);
    LONG id = nextId(w, r);
    const std::string unitFile = "CLIPS:" + unitName(o.unit), tmpFile = "CLIPS:" + name;
    if (!written || !lock.ok() ||
        !rt_ReplaceFileUnsynced(reinterpret_cast<CONST_STRPTR>(tmpFile.c_str()), reinterpret_cast<CONST_STRPTR>(unitFile.c_str()))) {
        ::unlink((o.dir + "/" + name).c_str());
        return;
    }
    lock.setIds(id, id);
}

BYTE cmdUpdate(Opener &o, IOClipReq *req) {
    if (o.wfd < 0 || req->io_ClipID != o.wid) return CBERR_OBSOLETEID;
    std::string unitFile = "CLIPS:" + unitName(o.unit), tmpFile = "CLIPS:" + o.wname;
    UnitLock lock(o, true);
    if (!lock.ok()) return IOERR_UNITBUSY;
    LONG w = 0, r = 0;
    lock.ids(w, r);
    if (o.wid < r) {   // a newer clip is on the unit already
        dropWrite(o);
        return CBERR_OBSOLETEID;
    }
    ::close(o.wfd);
    o.wfd = -1;
    if (!rt_ReplaceFileUnsynced(reinterpret_cast<CONST_STRPTR>(tmpFile.c_str()), reinterpret_cast<CONST_STRPTR>(unitFile.c_str()))) {
        rt_Debug("clipboard.device: cannot replace unit %lu\n", (unsigned long)o.unit);
        ::unlink((o.dir + "/" + o.wname).c_str());
        o.wid = 0;
        o.wname.clear();
        return IOERR_UNITBUSY;
    }
    lock.setIds(w > o.wid ? w : o.wid, o.wid);
    o.wid = 0;
    o.wname.clear();
    req->io_Actual = 0;
    if (o.unit == PRIMARY_CLIP) {
        const struct rt_HostClipboard host = hostClipboard();
        if (host.hc_Offer) offerToHost(o, host);
    }
    return 0;
}

BYTE cmdRead(Opener &o, IOClipReq *req) {
    bool fresh = req->io_ClipID == 0 || !o.reading;
    if (o.reading && req->io_ClipID != 0 && req->io_ClipID != o.rid) return CBERR_OBSOLETEID;
    if (fresh) {
        endRead(o);
        if (o.unit == PRIMARY_CLIP) {
            const struct rt_HostClipboard host = hostClipboard();
            if (host.hc_Take) takeFromHost(o, host);
        }
        UnitLock lock(o, false);
        if (!lock.ok()) return IOERR_UNITBUSY;
        LONG w = 0, r = 0;
        lock.ids(w, r);
        if (req->io_ClipID != 0 && req->io_ClipID != r) return CBERR_OBSOLETEID;
        std::string path = o.dir + "/" + unitName(o.unit);
        o.rfd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (o.rfd < 0 && errno != ENOENT)
            rt_Debug("clipboard.device: cannot read %s (%s)\n", path.c_str(), std::strerror(errno));
        o.rid = r;
        o.reading = true;
    }
    req->io_ClipID = o.rid;
    struct stat st {};
    off_t size = (o.rfd >= 0 && ::fstat(o.rfd, &st) == 0) ? st.st_size : 0;
    off_t at = off_t(req->io_Offset);
    size_t want = at < size ? size_t(std::min<off_t>(size - at, off_t(req->io_Length))) : 0;
    size_t got = 0;
    if (!req->io_Data) {
        got = want;   // skipping
    } else {
        auto *p = reinterpret_cast<UBYTE *>(req->io_Data);
        while (got < want) {
            ssize_t n = ::pread(o.rfd, p + got, want - got, at + off_t(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += size_t(n);
        }
    }
    req->io_Actual = ULONG(got);
    req->io_Offset += ULONG(got);
    if (got == 0 && at >= size) endRead(o);   // read to the end: the clip is let go
    return 0;
}

BYTE cmdIds(Opener &o, IOClipReq *req, bool readId) {
    UnitLock lock(o, false);
    if (!lock.ok()) return IOERR_UNITBUSY;
    LONG w = 0, r = 0;
    lock.ids(w, r);
    req->io_ClipID = readId ? r : w;
    return 0;
}

void clipBeginIO(struct IORequest *io) {
    auto *req = reinterpret_cast<IOClipReq *>(io);
    Opener *o = openerOf(io);
    req->io_Actual = 0;
    BYTE err = IOERR_NOCMD;
    if (!o) {
        err = IOERR_OPENFAIL;
    } else {
        std::lock_guard<std::mutex> g(o->m);
        switch (io->io_Command) {
        case CMD_READ: err = cmdRead(*o, req); break;
        case CMD_WRITE: err = cmdWrite(*o, req); break;
        case CMD_UPDATE: err = cmdUpdate(*o, req); break;
        case CBD_CURRENTREADID: err = cmdIds(*o, req, true); break;
        case CBD_CURRENTWRITEID: err = cmdIds(*o, req, false); break;
        default: break;
        }
    }
    io->io_Error = err;
    ReplyIO(io);
}

LONG clipAbortIO(struct IORequest *) { return -1; }   // every command is done before BeginIO returns

bool clipboardInit(int, char **) {
    static const DeviceOps ops = {clipOpen, clipClose, clipBeginIO, clipAbortIO};
    struct Device *d = RegisterDevice(CLIPBOARDNAME, &ops);
    std::lock_guard<std::mutex> g(g_m);
    g_device = d;
    return d != nullptr;
}

void clipboardShutdown() {
    std::set<Opener *> left;
    struct Device *d = nullptr;
    {
        std::lock_guard<std::mutex> g(g_m);
        left.swap(g_openers);
        d = g_device;
        g_device = nullptr;
    }
    if (!left.empty()) rt_Debug("clipboard.device: %zu units still open at shutdown\n", left.size());
    for (Opener *o : left) freeOpener(o);
    if (d) UnregisterDevice(d);
    g_tmpSeq = 0;
}

}  // namespace
}  // namespace rt

extern "C" void rt_SetHostClipboard(const struct rt_HostClipboard *host) {
    std::lock_guard<std::mutex> g(rt::g_m);
    rt::g_host = host ? *host : rt_HostClipboard{};
}

// After dos (CLIPS:) and before iffparse's users.
RT_BOOT_PART(clipboard, rt::BOOT_IFFPARSE + 10, rt::clipboardInit, rt::clipboardShutdown);
