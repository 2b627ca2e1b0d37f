// The ARexx sockets' frames: fixed little-endian headers, checked field by field before anything acts on
// them.
#include "rexx/frame.h"

#include <sys/un.h>

#include <cstring>

namespace qvs::rexxwire {

namespace {

const uint8_t kRequestMagic[4] = {'S', 'R', 'X', 'Q'};
// Differs from the request magic in its last byte, so a frame handed to the wrong parser fails at
// the first comparison.
const uint8_t kReplyMagic[4] = {'S', 'R', 'X', 'A'};

// Lowest byte first, whatever the host's byte order: 65536 goes out as 00 00 01 00.
void put32(std::vector<uint8_t> &v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
uint32_t get32(const uint8_t *p) {
    // Each byte is widened before its shift; a plain uint8_t would promote to signed int, and a
    // top byte of 0x80 or more would shift into the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
const char *dummy;

} // namespace

// The line "abc" gives 19 bytes, 16 of header and 3 of text. Length and NULs are not checked here;
// the parsing side refuses them.
std::vector<uint8_t> EncodeRequest(const std::string &line) {
    std::vector<uint8_t> v(kRequestMagic, kRequestMagic + 4);
    put32(v, kVersion);
    put32(v, 0);
    put32(v, uint32_t(line.size()));
    v.insert(v.end(), line.begin(), line.end());
    return v;
}

// Reads 16 bytes from h, so the caller must have that many. Length is stored before the limit is
// tested, so it is set for Refused as well as Ok, but not for Bad.
Parse ParseRequestHeader(const uint8_t *h, uint32_t &length, const char **why) {
    if (!why) why = &dummy;
    if (std::memcmp(h, kRequestMagic, 4) != 0) return *why = "bad magic", Parse::Bad;
    if (get32(h + 4) != kVersion) return *why = "unknown version", Parse::Bad;
    if (get32(h + 8) != 0) return *why = "unknown flags", Parse::Bad;
    length = get32(h + 12);
    if (length > kMaxLine) return *why = "command line longer than 65536 bytes", Parse::Refused;
    return Parse::Ok;
}

Parse CheckLine(const uint8_t *bytes, size_t length, const char **why) {
    if (!why) why = &dummy;
    // An empty line passes without bytes being looked at.
    if (length && std::memchr(bytes, 0, length)) return *why = "NUL in the command line", Parse::Refused;
    return Parse::Ok;
}

Parse ParseRequest(const uint8_t *bytes, size_t length, std::string &line, const char **why) {
    if (!why) why = &dummy;
    if (length < kRequestHeader) return *why = "short message", Parse::Bad;
    uint32_t n = 0;
    Parse p = ParseRequestHeader(bytes, n, why);
    if (p != Parse::Ok) return p;
    // Trailing bytes are as wrong as missing ones: with n = 3 only a 19-byte message passes.
    if (length != kRequestHeader + n) return *why = "length disagrees", Parse::Bad;
    p = CheckLine(bytes + kRequestHeader, n, why);
    if (p != Parse::Ok) return p;
    line.assign(reinterpret_cast<const char *>(bytes + kRequestHeader), n);
    return Parse::Ok;
}

std::vector<uint8_t> EncodeReply(const Reply &r) {
    std::vector<uint8_t> v(kReplyMagic, kReplyMagic + 4);
    put32(v, kVersion);
    put32(v, r.rc);
    put32(v, r.hasResult ? kReplyHasResult : 0);
    const std::string empty;
    // Without the flag any text in r.result is dropped and the length is 0, since ParseReplyHeader
    // rejects a length without the flag. An empty RESULT with the flag set stays distinct from
    // none.
    const std::string &text = r.hasResult ? r.result : empty;
    put32(v, uint32_t(text.size()));
    v.insert(v.end(), text.begin(), text.end());
    return v;
}

bool ParseReplyHeader(const uint8_t *h, Reply &r, uint32_t &length) {
    if (std::memcmp(h, kReplyMagic, 4) != 0 || get32(h + 4) != kVersion) return false;
    const uint32_t flags = get32(h + 12);
    if (flags & ~kReplyHasResult) return false;
    r.rc = get32(h + 8);
    r.hasResult = flags & kReplyHasResult;
    length = get32(h + 16);
    if (length > kMaxResult || (!r.hasResult && length)) return false;
    return true;
}

bool ParseReply(const uint8_t *bytes, size_t length, Reply &r) {
    uint32_t n = 0;
    // The size test comes first, so the header is read only when all 20 bytes are there.
    if (length < kReplyHeader || !ParseReplyHeader(bytes, r, n) || length != kReplyHeader + n) return false;
    r.result.assign(reinterpret_cast<const char *>(bytes + kReplyHeader), n);
    return true;
}

// Empty stays empty, so that SocketPath can report it instead of building "/rexx" at the root.
std::string SocketDir(const std::string &runtimeDir) { return runtimeDir.empty() ? "" : runtimeDir + "/rexx"; }

bool PortName(const std::string &name) {
    if (name.size() < 3 || name.size() > 64) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char u = static_cast<unsigned char>(name[i]);
        // No slash is accepted and a dot cannot come first, so a name can't leave the socket
        // directory or be "..".
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                        (u == '.' && i != 0);
        if (!ok) return false;
    }
    return true;
}

bool SocketPath(const std::string &dir, const std::string &port, std::string &out, const char **why) {
    if (!why) why = &dummy;
    if (!PortName(port)) return *why = "not a port name", false;
    if (dir.empty()) return *why = "no runtime directory", false;
    std::string path = dir + "/" + port;
    // The terminating NUL needs a place in sun_path too, hence >= and not >.
    if (path.size() >= sizeof(sockaddr_un::sun_path)) return *why = "socket path longer than 107 bytes", false;
    out = path;
    return true;
}

} // namespace qvs::rexxwire
