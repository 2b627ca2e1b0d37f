// The instance socket's messages: fixed little-endian frames, checked field by field before anything acts
// on them.
#include "instance/wire.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace qvs::wire {

namespace {

// Turns requests and replies into bytes and back, and provides the Unix socket calls that carry
// them. A request is a fixed header followed by an optional path; a reply is a magic and one
// 64-bit result. A reader can take the header first, pass it to ParseHeader to learn the path
// length, then read that many bytes and pass them to CheckPath; ParseRequest does both for a
// message already in memory. Failures come back as false or -1, and the parsers of requests can
// also name the reason.
const uint8_t kRequestMagic[4] = {'Q', 'V', 'I', 'R'};
const uint8_t kReplyMagic[4] = {'Q', 'V', 'I', 'A'};

// Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void put32(std::vector<uint8_t> &v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
void put64(std::vector<uint8_t> &v, uint64_t x) {
    for (int i = 0; i < 8; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
uint32_t get32(const uint8_t *p) {
    // Each byte is widened to uint32_t before the shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t get64(const uint8_t *p) { return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32; }

} // namespace

// Nothing is checked here: the caller must set kFlagPath exactly when the path is not empty, or
// ParseHeader refuses the message.
std::vector<uint8_t> EncodeRequest(const Request &r) {
    std::vector<uint8_t> v(kRequestMagic, kRequestMagic + 4);
    put32(v, kVersion);
    put32(v, r.command);
    put32(v, r.flags);
    for (uint64_t w : r.words) put64(v, w);
    put32(v, uint32_t(r.path.size()));
    v.insert(v.end(), r.path.begin(), r.path.end());
    return v;
}

// Reads 52 bytes from h without a length check: four 4-byte fields, four 8-byte words from offset
// 16 and the path length at 48. On false, r and pathLength may already hold refused values, so use
// them only after true.
bool ParseHeader(const uint8_t *h, Request &r, uint32_t &pathLength, const char **why) {
    const char *dummy;
    if (!why) why = &dummy;
    if (std::memcmp(h, kRequestMagic, 4) != 0) return *why = "bad magic", false;
    if (get32(h + 4) != kVersion) return *why = "unknown version", false;
    r.command = get32(h + 8);
    r.flags = get32(h + 12);
    if (r.flags & ~kFlagPath) return *why = "unknown flags", false;
    for (int i = 0; i < 4; ++i) r.words[i] = get64(h + 16 + 8 * i);
    pathLength = get32(h + 48);
    if (pathLength > kMaxPath) return *why = "path too long", false;
    // Flag and length must agree both ways: a set flag with length 0 is refused, and so is a
    // length of 5 without the flag.
    if (bool(r.flags & kFlagPath) != (pathLength != 0)) return *why = "path and flag disagree", false;
    if ((r.flags & kFlagPath) && r.words[0] != 0) return *why = "a path with a lock word", false;
    return true;
}

bool CheckPath(const uint8_t *p, size_t n, const char **why) {
    const char *dummy;
    if (!why) why = &dummy;
    if (n == 0 || n > kMaxPath) return *why = "path length", false;
    if (p[0] != '/') return *why = "relative path", false;
    if (std::memchr(p, 0, n)) return *why = "NUL in path", false;
    // every part between slashes: not empty (except a lone "/"), not "." or ".."
    size_t start = 1;
    if (n == 1) return true;
    for (size_t i = 1; i <= n; ++i) {
        // The end of the path closes the last part like a slash, and testing i == n first keeps
        // p[n] from being read. For "/a/" the last part starts at 3 with n = 3, so its length is 0
        // and the path is refused.
        if (i == n || p[i] == '/') {
            size_t len = i - start;
            if (len == 0) return *why = "empty path part", false;
            if ((len == 1 && p[start] == '.') || (len == 2 && p[start] == '.' && p[start + 1] == '.'))
                return *why = "dot part in path", false;
            start = i + 1;
        }
    }
    return true;
}

bool ParseRequest(const uint8_t *bytes, size_t length, Request &r, const char **why) {
    const char *dummy;
    if (!why) why = &dummy;
    if (length < kHeaderSize) return *why = "short message", false;
    uint32_t pathLength = 0;
    if (!ParseHeader(bytes, r, pathLength, why)) return false;
    // The length must match exactly, so trailing bytes are refused as well as a cut-off path.
    if (length != kHeaderSize + pathLength) return *why = "length disagrees", false;
    // Clears a path left from an earlier use of r, since a request without one would otherwise
    // keep it.
    r.path.clear();
    if (pathLength) {
        if (!CheckPath(bytes + kHeaderSize, pathLength, why)) return false;
        r.path.assign(reinterpret_cast<const char *>(bytes + kHeaderSize), pathLength);
    }
    return true;
}

void EncodeReply(int64_t result, uint8_t out[kReplySize]) {
    std::memcpy(out, kReplyMagic, 4);
    // The cast to unsigned keeps the two's complement bits, so -1 goes out as eight 0xFF bytes and
    // ParseReply turns it back into -1.
    for (int i = 0; i < 8; ++i) out[4 + i] = uint8_t(uint64_t(result) >> (8 * i));
}

bool ParseReply(const uint8_t *bytes, size_t length, int64_t &result) {
    if (length != kReplySize || std::memcmp(bytes, kReplyMagic, 4) != 0) return false;
    result = int64_t(get64(bytes + 4));
    return true;
}

bool PeerIsUser(int fd, uid_t uid) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    // The kernel supplies these credentials, not the peer's message. If they cannot be read, the
    // answer is false.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
    return cred.uid == uid;
}

bool SocketPath(const std::string &dir, const char *name, std::string &out, const char **why) {
    const char *dummy;
    if (!why) why = &dummy;
    if (!name || !*name || std::strlen(name) > 64) return *why = "no usable name", false;
    for (const char *c = name; *c; ++c) {
        unsigned char u = static_cast<unsigned char>(*c);
        // Without slashes the name stays a single path component, and a dot may not come first.
        bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                  u == '-' || (u == '.' && c != name);
        if (!ok) return *why = "name has characters a socket name may not have", false;
    }
    if (dir.empty()) return *why = "no runtime directory", false;
    std::string path = dir + "/" + name + ".sock";
    // sun_path also has to hold the closing NUL. A 64-character name leaves 37 bytes for dir: 37 +
    // 1 + 64 + 5 = 107.
    if (path.size() >= sizeof(sockaddr_un::sun_path)) return *why = "socket path longer than 107 bytes", false;
    out = path;
    return true;
}

bool ReadFull(int fd, void *buffer, size_t length, int timeoutMillis) {
    auto *p = static_cast<uint8_t *>(buffer);
    // One deadline covers the whole read, so a peer sending single bytes cannot stretch it. On
    // false, part of the buffer may already be filled.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    while (length) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        struct pollfd pfd = {fd, POLLIN, 0};
        int rc = poll(&pfd, 1, int(left.count()));
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) return false;
        ssize_t n = read(fd, p, length);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        p += n;
        length -= size_t(n);
    }
    return true;
}

bool WriteFull(int fd, const void *buffer, size_t length) {
    auto *p = static_cast<const uint8_t *>(buffer);
    while (length) {
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE could end the
        // process. send may take only part, so the loop goes on with the rest.
        ssize_t n = send(fd, p, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        length -= size_t(n);
    }
    return true;
}

namespace {

// errno survives the close of a socket that failed.
int unixSocket(const std::string &path, int extraFlags, bool bindIt) {
    struct sockaddr_un sa {};
    if (path.size() >= sizeof sa.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | extraFlags, 0);
    if (fd < 0) return -1;
    sa.sun_family = AF_UNIX;
    // Copies the closing NUL too, which fits because of the length check above.
    std::memcpy(sa.sun_path, path.c_str(), path.size() + 1);
    auto *addr = reinterpret_cast<struct sockaddr *>(&sa);
    if ((bindIt ? bind(fd, addr, sizeof sa) : connect(fd, addr, sizeof sa)) != 0) {
        int e = errno;
        close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

} // namespace

int ConnectUnix(const std::string &path) { return unixSocket(path, 0, false); }

// Only binds: the caller still has to call listen and owns the descriptor. A file already at the
// path makes bind fail.
int BindUnix(const std::string &path, int extraFlags) { return unixSocket(path, extraFlags, true); }

} // namespace qvs::wire
