// The ARexx sockets' frames, shared by the gateway and scribora-rx. Plain functions without the library's
// state, so the tool, the tests and the fuzz target build them in directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qvs::rexxwire {

// A request: "SRXQ", u32 version, u32 flags (0), u32 length, the command line (ISO-8859-1, no NUL).
// A reply:   "SRXA", u32 version, u32 RC, u32 flags (1 = RESULT set), u32 length, RESULT bytes.
// All little-endian.
constexpr size_t kRequestHeader = 16;
constexpr size_t kReplyHeader = 20;
constexpr uint32_t kVersion = 1;
constexpr uint32_t kMaxLine = 65536;           // longer lines are answered RC 20, never cut
constexpr uint32_t kMaxResult = 16u << 20;     // what a reader takes as a RESULT
constexpr uint32_t kReplyHasResult = 1;

enum class Parse { Ok, Refused, Bad };   // Refused: well formed, but answered RC 20 (too long, a NUL)

std::vector<uint8_t> EncodeRequest(const std::string &line);
// The fixed part; length is how many line bytes follow (Refused when above kMaxLine; the body is not read).
Parse ParseRequestHeader(const uint8_t *header, uint32_t &length, const char **why);
// The line itself: Refused when it holds a NUL.
Parse CheckLine(const uint8_t *bytes, size_t length, const char **why);
// A whole request of exactly `length` bytes.
Parse ParseRequest(const uint8_t *bytes, size_t length, std::string &line, const char **why);

struct Reply {
    uint32_t rc = 0;
    bool hasResult = false;
    std::string result;
};
std::vector<uint8_t> EncodeReply(const Reply &r);
bool ParseReplyHeader(const uint8_t *header, Reply &r, uint32_t &length);
bool ParseReply(const uint8_t *bytes, size_t length, Reply &r);

// The per-user directory of the ports' sockets and a port's socket in it (the 107 bytes of sun_path).
std::string SocketDir(const std::string &runtimeDir);
bool SocketPath(const std::string &dir, const std::string &port, std::string &out, const char **why);
// Port names as the host makes them: "Scribo.N".
bool PortName(const std::string &name);

} // namespace qvs::rexxwire
