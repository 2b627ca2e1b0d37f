// File handles: host files, NIL: and the console, with one buffer per handle shared by the buffered
// calls (FGetC, FPutC, FRead, ...) and kept coherent with the unbuffered ones (Read, Write, Seek).
#include "dos/internal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rt::dos {

namespace {

// Default buffer size, used when SetVBuf has chosen none. FRead also takes it as the point from
// which a remaining request skips the buffer.
constexpr size_t kBufSize = 4096;

// Membership in S().files is what makes a handle valid: ToFile accepts nothing else, so every new
// record has to pass through here before its BPTR is handed out.
FileRec *registerFile(FileRec *f) {
    Guard g(S().m);
    S().files.insert(f);
    return f;
}

// Only the console has separate descriptors for its two directions. Reads must go through here,
// while writes use f->fd directly.
int readFd(FileRec *f) { return f->kind == FileKind::Console ? f->inFd : f->fd; }

// A host write may take only part of the bytes, so this loops until all are out. On failure some
// of them may already have been written, and the callers report only that the call failed.
bool writeAll(FileRec *f, const char *p, size_t n) {
    while (n > 0) {
        ssize_t w = write(f->fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            SetErr(ErrFromErrno(errno));
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

bool flushOut(FileRec *f) {
    if (f->wlen == 0) return true;
    size_t n = f->wlen;
    // Cleared before the write, so a failed flush drops its bytes and a later call does not send
    // the same data twice.
    f->wlen = 0;
    return writeAll(f, f->buf.data(), n);
}

// Gives read-ahead back to the host position, so that a following write or seek lands where the
// program thinks it is.
void dropReadAhead(FileRec *f) {
    // The host position is ahead of the program by the unread bytes plus a pushed-back character.
    // With 4096 bytes buffered and 10 consumed, the descriptor stands at 4096 and moves back 4086,
    // to 10. A given-back EOF (-1) took no byte and is not counted.
    off_t unread = off_t(f->rlen - f->rpos) + (f->pushback >= 0 ? 1 : 0);
    if (unread > 0 && f->kind == FileKind::Host) lseek(f->fd, -unread, SEEK_CUR);
    f->rpos = f->rlen = 0;
    f->pushback = -2;
}

void ensureBuf(FileRec *f) {
    if (f->buf.empty()) f->buf.resize(kBufSize);
}

// Copies into the buffer and flushes when it is full, at the end for BUF_NONE, and at the end for
// BUF_LINE if a newline was among the bytes. Read-ahead is dropped first because the same buffer
// is about to hold output.
bool bufferedWrite(FileRec *f, const char *p, size_t n) {
    dropReadAhead(f);
    ensureBuf(f);
    bool newline = false;
    while (n > 0) {
        size_t room = f->buf.size() - f->wlen;
        // A full buffer is emptied only when more bytes are waiting, so an exact fill stays
        // pending until the next write, flush, read or seek.
        if (room == 0) {
            if (!flushOut(f)) return false;
            continue;
        }
        size_t k = std::min(room, n);
        memcpy(f->buf.data() + f->wlen, p, k);
        if (f->bufMode == BUF_LINE && memchr(p, '\n', k)) newline = true;
        f->wlen += k;
        p += k;
        n -= k;
    }
    if (f->bufMode == BUF_NONE || newline) return flushOut(f);
    return true;
}

// Reads up to n bytes: from the buffer first, then from the host. Console reads stop after what one
// read gives; files read on to n or the end.
LONG readSome(FileRec *f, char *p, size_t n) {
    // Pending output goes out first, so that the read starts after it and not on top of its
    // position.
    if (!flushOut(f)) return -1;
    size_t got = 0;
    if (n > 0 && f->pushback >= -1) {
        // A given-back EOF is delivered once, as a read of 0 bytes, and then forgotten; the next
        // read asks the host again.
        if (f->pushback == -1) {
            f->pushback = -2;
            return 0;
        }
        *p++ = char(f->pushback);
        f->pushback = -2;
        ++got;
        --n;
    }
    size_t k = std::min(n, f->rlen - f->rpos);
    if (k) memcpy(p, f->buf.data() + f->rpos, k);
    f->rpos += k;
    got += k;
    p += k;
    n -= k;
    while (n > 0) {
        ssize_t r = read(readFd(f), p, n);
        if (r < 0) {
            if (errno == EINTR) continue;
            SetErr(ErrFromErrno(errno));
            // Bytes already gathered win over the error: the caller gets the short count and sees
            // -1 only when nothing was read.
            return got ? LONG(got) : -1;
        }
        if (r == 0) break;
        got += size_t(r);
        p += r;
        n -= size_t(r);
        if (f->kind == FileKind::Console) break;
    }
    return LONG(got);
}

// Reads one character for FGetC, FGets and FRead: first a pushed-back one, then the buffer, then a
// refill from the host. Results taken from these sources go into f->last, which UnGetC(fh, -1)
// gives back.
LONG getChar(FileRec *f) {
    if (f->kind == FileKind::Nil) return ENDSTREAMCH;
    if (f->wlen && !flushOut(f)) return ENDSTREAMCH;
    if (f->pushback >= -1) {
        LONG c = f->pushback;
        f->pushback = -2;
        return f->last = c;
    }
    if (f->rpos >= f->rlen) {
        ensureBuf(f);
        ssize_t r;
        // One host read per refill, taking whatever it returns. A console line therefore becomes
        // available at once, without waiting for a full buffer.
        do r = read(readFd(f), f->buf.data(), f->buf.size());
        while (r < 0 && errno == EINTR);
        if (r < 0) SetErr(ErrFromErrno(errno));
        if (r <= 0) return f->last = ENDSTREAMCH;
        f->rpos = 0;
        f->rlen = size_t(r);
    }
    // The cast to UBYTE keeps bytes of 0x80 and above positive. Without it 0xFF would become -1
    // and look like the end of the stream.
    return f->last = (UBYTE)f->buf[f->rpos++];
}

} // namespace

// Looks the address up in the set before anything reads through it, so a closed or foreign handle
// gives nullptr. The public calls start here.
FileRec *ToFile(BPTR b) {
    auto *f = static_cast<FileRec *>(BADDR(b));
    Guard g(S().m);
    return (f && S().files.count(f)) ? f : nullptr;
}

BPTR MakeConsole(bool owned) {
    auto *f = new FileRec;
    f->kind = FileKind::Console;
    f->fd = 1;
    // Input comes from descriptor 0 and output goes to descriptor 1. FreeFileRec closes
    // descriptors of host files only, so closing a console handle leaves both open for the others.
    f->inFd = 0;
    f->interactive = isatty(0) || isatty(1);
    f->bufMode = BUF_LINE;
    f->owned = owned;
    return MKBADDR(registerFile(f));
}

// Releases the claim, the descriptor and the record, but does not flush: Close and ShutdownFiles
// do that beforehand. The pointer is dead afterwards.
void FreeFileRec(FileRec *f) {
    {
        Guard g(S().m);
        // Erasing decides who frees. If the record is already gone from the set, a second call
        // returns without touching it.
        if (!S().files.erase(f)) return;
    }
    if (f->kind == FileKind::Host) {
        Release(f->dev, f->ino, f->exclusive);
        close(f->fd);
    }
    delete f;
}

void ShutdownFiles() {
    std::vector<FileRec *> all;
    {
        Guard g(S().m);
        // Works on a copy, since FreeFileRec erases from the set and would invalidate an iterator
        // over it.
        all.assign(S().files.begin(), S().files.end());
    }
    for (FileRec *f : all) {
        flushOut(f);
        FreeFileRec(f);
    }
    S().mainIn = S().mainOut = 0;
}

} // namespace rt::dos

using namespace rt::dos;

extern "C" {

BPTR Open(CONST_STRPTR name, LONG accessMode) {
    // The comma form used throughout sets the error code and then returns the value after the
    // comma.
    if (!name) return SetErr(ERROR_REQUIRED_ARG_MISSING), 0;
    if (accessMode != MODE_OLDFILE && accessMode != MODE_NEWFILE && accessMode != MODE_READWRITE)
        return SetErr(ERROR_ACTION_NOT_KNOWN), 0;
    if (SameNameNoCase(name, "NIL:")) {
        auto *f = new FileRec;
        f->kind = FileKind::Nil;
        f->mode = accessMode;
        return MKBADDR(registerFile(f));
    }
    if (!strcmp(name, "*") || SameNameNoCase(name, "CONSOLE:")) return MakeConsole(true);

    Resolved r;
    if (int err = Resolve(name, r)) return SetErr(err), 0;
    // a FIFO or socket would block the open or never end a read: files and character devices only
    if (r.exists && !S_ISREG(r.st.st_mode) && !S_ISCHR(r.st.st_mode)) return SetErr(ERROR_OBJECT_WRONG_TYPE), 0;
    // Only MODE_OLDFILE insists on an existing file. The other modes create one, which needs a
    // leaf name to create.
    if (!r.exists && (accessMode == MODE_OLDFILE || r.leaf.empty())) return SetErr(ERROR_OBJECT_NOT_FOUND), 0;
    if (accessMode == MODE_NEWFILE && FaultHits(RT_FAULT_OPEN)) return SetErr(ERROR_DISK_WRITE_PROTECTED), 0;

    int fd;
    if (accessMode == MODE_OLDFILE) {
        fd = open(r.host.c_str(), O_RDWR | O_CLOEXEC);
        // A file that may not be written is still opened, for reading only. The open succeeds, and
        // a later write reports the host's error.
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ETXTBSY || errno == EPERM))
            fd = open(r.host.c_str(), O_RDONLY | O_CLOEXEC);
    } else {
        // No O_TRUNC here: truncating at this point would wipe a file that another handle holds,
        // before Acquire can refuse.
        fd = open(r.host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    }
    if (fd < 0) return SetErr(ErrFromErrno(errno)), 0;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return SetErr(ErrFromErrno(errno)), 0;
    }
    // MODE_NEWFILE claims the file exclusively, the other two modes share it. The claim is keyed
    // by device and inode from fstat, so two names for one file meet in the same entry.
    bool excl = accessMode == MODE_NEWFILE;
    if (!Acquire(st.st_dev, st.st_ino, excl)) {
        close(fd);
        return SetErr(ERROR_OBJECT_IN_USE), 0;
    }
    // truncate only once no one else in the process holds the file
    if (excl && st.st_size > 0 && ftruncate(fd, 0) != 0) {
        Release(st.st_dev, st.st_ino, excl);
        close(fd);
        return SetErr(ErrFromErrno(errno)), 0;
    }
    // A file has just been created, so what is remembered about the names in its directory is out
    // of date.
    if (!r.exists) InvalidateDir(r.parent);
    auto *f = new FileRec;
    f->fd = fd;
    f->host = r.host;
    f->mode = accessMode;
    f->exclusive = excl;
    f->dev = st.st_dev;
    f->ino = st.st_ino;
    return MKBADDR(registerFile(f));
}

// Closing 0 counts as success. A failed flush gives DOSFALSE, yet an owned handle is freed all the
// same, so the caller must not close it again.
LONG Close(BPTR file) {
    if (!file) return DOSTRUE;
    FileRec *f = ToFile(file);
    if (!f) return SetErr(ERROR_INVALID_LOCK), DOSFALSE;
    bool ok = flushOut(f);
    if (!f->owned) return ok ? DOSTRUE : DOSFALSE;   // the main process's console streams stay
    if (f->kind == FileKind::Host && FaultHits(RT_FAULT_CLOSE)) {
        SetErr(ERROR_DISK_FULL);
        ok = false;
    }
    FreeFileRec(f);
    return ok ? DOSTRUE : DOSFALSE;
}

LONG Read(BPTR file, APTR buffer, LONG length) {
    FileRec *f = ToFile(file);
    if (!f) return SetErr(ERROR_INVALID_LOCK), -1;
    // A null buffer is accepted only together with a length of 0.
    if (length < 0 || (!buffer && length > 0)) return SetErr(ERROR_BAD_NUMBER), -1;
    if (f->kind == FileKind::Nil) return 0;
    return readSome(f, static_cast<char *>(buffer), size_t(length));
}

// Unbuffered: the bytes reach the host before the call returns. The result is the full length or
// -1, never a partial count.
LONG Write(BPTR file, CONST_APTR buffer, LONG length) {
    FileRec *f = ToFile(file);
    if (!f) return SetErr(ERROR_INVALID_LOCK), -1;
    if (length < 0 || (!buffer && length > 0)) return SetErr(ERROR_BAD_NUMBER), -1;
    if (f->kind == FileKind::Nil) return length;
    if (f->kind == FileKind::Host && FaultHits(RT_FAULT_WRITE)) return SetErr(ERROR_DISK_FULL), -1;
    // Settling the buffer first keeps the order of the program's calls: read-ahead is given back
    // on a host file, and earlier FPutC or FWrite output goes out ahead of these bytes.
    dropReadAhead(f);
    if (!flushOut(f)) return -1;
    if (!writeAll(f, static_cast<const char *>(buffer), size_t(length))) return -1;
    return length;
}

// Moves a host file and returns the previous position as the program saw it, not the descriptor's.
// Positions outside 0 to the file size are refused, so a seek cannot extend a file.
LONG Seek(BPTR file, LONG position, LONG mode) {
    FileRec *f = ToFile(file);
    if (!f) return SetErr(ERROR_INVALID_LOCK), -1;
    if (f->kind == FileKind::Nil) return 0;
    if (f->kind != FileKind::Host) return SetErr(ERROR_OBJECT_WRONG_TYPE), -1;
    // Flushing comes before fstat, so the size used for OFFSET_END and the range check includes
    // output that was still buffered.
    if (!flushOut(f)) return -1;
    off_t fdPos = lseek(f->fd, 0, SEEK_CUR);
    if (fdPos < 0) return SetErr(ERROR_SEEK_ERROR), -1;
    // With the descriptor at 4096, rlen 4096 and rpos 10, the old position is 10; a pushed-back
    // character would make it one less.
    off_t old = fdPos - off_t(f->rlen - f->rpos) - (f->pushback >= 0 ? 1 : 0);
    struct stat st;
    if (fstat(f->fd, &st) != 0) return SetErr(ErrFromErrno(errno)), -1;
    off_t target;
    switch (mode) {
    case OFFSET_BEGINNING: target = position; break;
    case OFFSET_CURRENT: target = old + position; break;
    case OFFSET_END: target = st.st_size + position; break;
    default: return SetErr(ERROR_SEEK_ERROR), -1;
    }
    if (target < 0 || target > st.st_size) return SetErr(ERROR_SEEK_ERROR), -1;
    // Done only after the target has passed its checks, so a refused seek leaves the read-ahead
    // usable.
    dropReadAhead(f);
    // After a move there is no last character to give back, so UnGetC(fh, -1) fails until the next
    // buffered read.
    f->last = -2;
    if (lseek(f->fd, target, SEEK_SET) < 0) return SetErr(ERROR_SEEK_ERROR), -1;
    return LONG(std::min<off_t>(old, 0x7FFFFFFF));
}

LONG Flush(BPTR file) {
    FileRec *f = ToFile(file);
    if (!f) return SetErr(ERROR_INVALID_LOCK), DOSFALSE;
    if (!flushOut(f)) return DOSFALSE;
    dropReadAhead(f);
    return DOSTRUE;
}

LONG FGetC(BPTR file) {
    FileRec *f = ToFile(file);
    if (!f) return SetErr(ERROR_INVALID_LOCK), ENDSTREAMCH;
    return rt::dos::getChar(f);
}

// Gives back one character, or the last result when character is -1. It fails when there is no
// last result or when the pushback slot is taken.
LONG UnGetC(BPTR file, LONG character) {
    FileRec *f = ToFile(file);
    if (!f || f->kind == FileKind::Nil) return DOSFALSE;
    LONG c = character == -1 ? f->last : character;
    if (c == -2 || f->pushback != -2) return DOSFALSE;
    if (c == ENDSTREAMCH) {
        f->pushback = -1;
    } else if (f->rpos > 0) {
        // Stepping back inside the buffer needs no slot, so several characters can be returned
        // this way. Once rpos is 0, pushback holds just one more.
        f->buf[--f->rpos] = char(c);
    } else {
        f->pushback = c & 0xFF;
    }
    f->last = -2;
    return DOSTRUE;
}

LONG FPutC(BPTR file, LONG character) {
    FileRec *f = ToFile(file);
    if (!f) return SetErr(ERROR_INVALID_LOCK), ENDSTREAMCH;
    if (f->kind == FileKind::Nil) return character;
    char c = char(character);
    return bufferedWrite(f, &c, 1) ? (character & 0xFF) : ENDSTREAMCH;
}

STRPTR FGets(BPTR file, STRPTR buffer, ULONG length) {
    FileRec *f = ToFile(file);
    if (!f) return SetErr(ERROR_INVALID_LOCK), nullptr;
    if (!buffer || length == 0) return nullptr;
    ULONG n = 0;
    // One byte is kept for the terminator: with length 4 and input "abcdef" the buffer gets "abc".
    // With length 1 nothing is read and the result is nullptr.
    while (n + 1 < length) {
        LONG c = rt::dos::getChar(f);
        if (c == ENDSTREAMCH) break;
        buffer[n++] = char(c);
        // The newline is stored before the loop ends, so a caller can tell a complete line from
        // one cut by the length.
        if (c == '\n') break;
    }
    buffer[n] = 0;
    return n ? buffer : nullptr;
}

LONG FPuts(BPTR file, CONST_STRPTR string) {
    FileRec *f = ToFile(file);
    if (!f) return SetErr(ERROR_INVALID_LOCK), ENDSTREAMCH;
    if (!string || f->kind == FileKind::Nil) return 0;
    return bufferedWrite(f, string, strlen(string)) ? 0 : ENDSTREAMCH;
}

LONG FRead(BPTR file, APTR block, ULONG blocklen, ULONG number) {
    FileRec *f = ToFile(file);
    if (!f) return SetErr(ERROR_INVALID_LOCK), 0;
    if (!block || blocklen == 0 || number == 0 || f->kind == FileKind::Nil) return 0;
    // Multiplied in 64 bits, because two ULONG factors can overflow 32 bits and slip past the
    // limit below.
    unsigned long long total = (unsigned long long)blocklen * number;
    if (total > 0x7FFFFFFFULL) return SetErr(ERROR_BAD_NUMBER), 0;
    char *p = static_cast<char *>(block);
    size_t got = 0;
    while (got < total) {
        // Going direct is right only when no buffered or pushed-back byte is waiting, otherwise
        // those would be overtaken.
        if (f->rpos >= f->rlen && f->pushback == -2 && total - got >= kBufSize) {
            LONG r = readSome(f, p + got, size_t(total - got));   // a large rest goes straight through
            if (r <= 0) break;
            got += size_t(r);
            continue;
        }
        LONG c = rt::dos::getChar(f);
        if (c == ENDSTREAMCH) break;
        p[got++] = char(c);
    }
    // Counts whole blocks only. With blocklen 10 and 25 bytes read the result is 2, though the
    // last 5 bytes are also in the block and consumed.
    return LONG(got / blocklen);
}

LONG FWrite(BPTR file, CONST_APTR block, ULONG blocklen, ULONG number) {
    FileRec *f = ToFile(file);
    if (!f) return SetErr(ERROR_INVALID_LOCK), 0;
    if (f->kind == FileKind::Nil) return LONG(number);
    unsigned long long total = (unsigned long long)blocklen * number;
    if (total > 0x7FFFFFFFULL || (!block && total)) return SetErr(ERROR_BAD_NUMBER), 0;
    if (f->kind == FileKind::Host && FaultHits(RT_FAULT_WRITE)) return SetErr(ERROR_DISK_FULL), 0;
    // All or nothing in the result: a failure returns 0 even if some blocks have already gone to
    // the host.
    return bufferedWrite(f, static_cast<const char *>(block), size_t(total)) ? LONG(number) : 0;
}

// The caller's buffer is ignored; only the mode and size count. A size of 0 or less keeps the
// present buffer.
LONG SetVBuf(BPTR file, STRPTR /*buff*/, LONG type, LONG size) {
    FileRec *f = ToFile(file);
    if (!f) return SetErr(ERROR_INVALID_LOCK), -1;
    if (type != BUF_LINE && type != BUF_FULL && type != BUF_NONE) return SetErr(ERROR_BAD_NUMBER), -1;
    // The buffer must be empty in both directions before it is replaced, as assign overwrites its
    // contents.
    if (!flushOut(f)) return -1;
    dropReadAhead(f);
    f->bufMode = type;
    // The size is held between 16 and 1048576 bytes, so a request for 4 gives 16.
    if (size > 0) f->buf.assign(size_t(std::clamp<LONG>(size, 16, 1 << 20)), 0);
    return 0;
}

static void collect(UBYTE c, APTR data) { static_cast<std::string *>(data)->push_back(char(c)); }

// Formats into a string first, which gives the length to return and sends the text out as one
// buffered write.
LONG VFPrintf(BPTR file, CONST_STRPTR format, const IPTR *argarray) {
    FileRec *f = ToFile(file);
    if (!f) return SetErr(ERROR_INVALID_LOCK), -1;
    if (!format) return 0;
    std::string out;
    RawDoFmt(format, const_cast<IPTR *>(argarray), collect, &out);
    if (!out.empty() && out.back() == 0) out.pop_back();   // the formatter's terminator
    if (f->kind == FileKind::Nil) return LONG(out.size());
    return bufferedWrite(f, out.data(), out.size()) ? LONG(out.size()) : -1;
}

LONG VPrintf(CONST_STRPTR format, const IPTR *argarray) {
    BPTR out = Output();
    if (!out) return -1;
    return VFPrintf(out, format, argarray);
}

LONG PutStr(CONST_STRPTR string) {
    BPTR out = Output();
    if (!out) return -1;
    return FPuts(out, string) == 0 ? 0 : -1;
}

BPTR Input(void) {
    struct Process *p = Me();
    return p ? p->pr_CIS : 0;
}

BPTR Output(void) {
    struct Process *p = Me();
    return p ? p->pr_COS : 0;
}

// Swaps the handle and returns the old one so the caller can restore it. Neither is checked or
// closed, and ownership does not change.
BPTR SelectInput(BPTR fh) {
    struct Process *p = Me();
    if (!p) return 0;
    BPTR old = p->pr_CIS;
    p->pr_CIS = fh;
    return old;
}

BPTR SelectOutput(BPTR fh) {
    struct Process *p = Me();
    if (!p) return 0;
    BPTR old = p->pr_COS;
    p->pr_COS = fh;
    return old;
}

// Only console records ever set this flag; a host file answers false, as does an invalid handle.
BOOL IsInteractive(BPTR file) {
    FileRec *f = ToFile(file);
    return f && f->interactive;
}

BOOL ExamineFH(BPTR fh, struct FileInfoBlock *fib) {
    FileRec *f = ToFile(fh);
    if (!f) return SetErr(ERROR_INVALID_LOCK), false;
    if (!fib) return SetErr(ERROR_REQUIRED_ARG_MISSING), false;
    if (f->kind != FileKind::Host) return SetErr(ERROR_ACTION_NOT_KNOWN), false;
    // Pending output is written first so that the reported size includes it.
    if (!flushOut(f)) return false;
    struct stat st;
    if (fstat(f->fd, &st) != 0) return SetErr(ErrFromErrno(errno)), false;
    FillFib(f->host, st, fib);
    return true;
}

BOOL NameFromFH(BPTR fh, STRPTR buffer, LONG length) {
    FileRec *f = ToFile(fh);
    if (!f) return SetErr(ERROR_INVALID_LOCK), false;
    if (!buffer || length <= 0) return SetErr(ERROR_LINE_TOO_LONG), false;
    std::string name;
    if (f->kind == FileKind::Nil) name = "NIL:";
    else if (f->kind == FileKind::Console) name = "CONSOLE:";
    else {
        // RenameHosts changes f->host under the same mutex, so the name is built while holding it.
        // The guard ends before SetErr can be called.
        Guard g(S().m);
        name = PlatformNameOf(f->host);
    }
    size_t n = std::min(name.size(), size_t(length) - 1);
    memcpy(buffer, name.data(), n);
    buffer[n] = 0;
    // A short buffer still receives a terminated prefix: length 5 turns "CONSOLE:" into "CONS"
    // with a false result.
    if (n < name.size()) return SetErr(ERROR_LINE_TOO_LONG), false;
    return true;
}

BPTR DupLockFromFH(BPTR fh) {
    FileRec *f = ToFile(fh);
    if (!f || f->kind != FileKind::Host) return SetErr(ERROR_OBJECT_WRONG_TYPE), 0;
    // An exclusive claim admits no sharer, so NewLock could not succeed on this file.
    if (f->exclusive) return SetErr(ERROR_OBJECT_IN_USE), 0;
    LONG err = 0;
    LockRec *l = NewLock(f->host, SHARED_LOCK, err);
    if (!l) SetErr(err);
    return MKBADDR(l);
}

BPTR ParentOfFH(BPTR fh) {
    FileRec *f = ToFile(fh);
    if (!f || f->kind != FileKind::Host) return SetErr(ERROR_OBJECT_WRONG_TYPE), 0;
    LONG err = 0;
    // The lock is on the directory, a different object, so this works even for a file opened
    // exclusively.
    LockRec *l = NewLock(ParentOfHost(f->host), SHARED_LOCK, err);
    if (!l) SetErr(err);
    return MKBADDR(l);
}

} // extern "C"
