// The instance socket's messages and checks. Plain functions without the library's state, so the tests and
// the fuzz target build them in directly.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qvs::wire {

// A request: "QVIR", u32 version, u32 command, u32 flags, u64 words[4], u32 path length, path bytes.
// A reply:   "QVIA", i64 result. All little-endian.
constexpr size_t kHeaderSize = 52;
constexpr size_t kReplySize = 12;
constexpr size_t kMaxPath = 4096;
constexpr uint32_t kVersion = 1;
constexpr uint32_t kFlagPath = 1;   // word 0 is the document: the path stands in for the lock

struct Request {
    uint32_t command = 0;
    uint32_t flags = 0;
    uint64_t words[4] = {0, 0, 0, 0};
    std::string path;
};

std::vector<uint8_t> EncodeRequest(const Request &r);
// The fixed part; on success pathLength is how many path bytes follow. why names the first fault.
bool ParseHeader(const uint8_t *header, Request &r, uint32_t &pathLength, const char **why);
// A path as a proxy sends it: absolute, canonical (no empty, "." or ".." parts), no NUL.
bool CheckPath(const uint8_t *bytes, size_t length, const char **why);
// A whole request of exactly `length` bytes.
bool ParseRequest(const uint8_t *bytes, size_t length, Request &r, const char **why);

void EncodeReply(int64_t result, uint8_t out[kReplySize]);
bool ParseReply(const uint8_t *bytes, size_t length, int64_t &result);

// The peer of a connected Unix socket runs as uid (SO_PEERCRED).
bool PeerIsUser(int fd, uid_t uid);

// dir + "/" + name + ".sock" when name is a plain name and the whole fits sun_path (107 bytes).
bool SocketPath(const std::string &dir, const char *name, std::string &out, const char **why);

// A Unix stream socket (close-on-exec, plus extraFlags such as SOCK_NONBLOCK) connected to or bound at path;
// -1 with errno set when it cannot be made, the path does not fit sun_path, or connect/bind fails.
int ConnectUnix(const std::string &path);
int BindUnix(const std::string &path, int extraFlags = 0);

// Blocking I/O with a limit in milliseconds (poll); false on time-out, error or end of stream.
bool ReadFull(int fd, void *buffer, size_t length, int timeoutMillis);
bool WriteFull(int fd, const void *buffer, size_t length);

} // namespace qvs::wire
