// scribora-rx: sends ARexx command lines to a running Scribora's port through the port's socket.
//
//   scribora-rx [--wait SECONDS] PORT 'COMMAND args'   prints RESULT (when set) and exits with RC
//   scribora-rx [--wait SECONDS] PORT -                each line of stdin; exits with the highest RC
//   scribora-rx --list                                 the ports
//
// A host program: no platform boot. Text goes from UTF-8 to ISO-8859-1 (a character without a Latin-1
// form is refused before sending) and RESULT back. No port, no connection or a time-out: exit 20.
#include "rexx/frame.h"
#include "instance/wire.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace rw = qvs::rexxwire;
using Clock = std::chrono::steady_clock;

constexpr int kFailure = 20;

// The same per-user directory the program uses: $XDG_RUNTIME_DIR/scribora, else $TMPDIR/scribora-UID.
std::string socketDir() {
    std::string dir;
    const char *xdg = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (xdg && *xdg && stat(xdg, &st) == 0 && S_ISDIR(st.st_mode)) {
        dir = std::string(xdg) + "/scribora";
    } else {
        const char *tmp = std::getenv("TMPDIR");
        dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/scribora-" + std::to_string(geteuid());
    }
    dir = rw::SocketDir(dir);
    // only a directory of our own that nobody else may enter
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077))
        return "";
    return dir;
}

bool toLatin1(const std::string &in, std::string &out) {
    out.clear();
    for (size_t i = 0; i < in.size();) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < in.size() &&
                   (static_cast<unsigned char>(in[i + 1]) & 0xC0) == 0x80) {
            out += char(((c & 0x1F) << 6) | (static_cast<unsigned char>(in[i + 1]) & 0x3F));
            i += 2;
        } else {
            return false;   // beyond U+00FF, or not UTF-8 at all
        }
    }
    return true;
}

std::string toUtf8(const std::string &in) {
    std::string out;
    for (unsigned char c : in) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

int connectPort(const std::string &path) {
    int fd = qvs::wire::ConnectUnix(path);
    if (fd >= 0 && !qvs::wire::PeerIsUser(fd, geteuid())) {
        close(fd);
        return -1;
    }
    return fd;
}

int millisLeft(bool limited, Clock::time_point until) {
    if (!limited) return 24 * 3600 * 1000;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// One line: RC, or -1 when the connection failed or timed out (the message is printed).
int sendLine(int fd, const std::string &utf8, bool limited, Clock::time_point until) {
    std::string line;
    if (!toLatin1(utf8, line)) {
        std::fprintf(stderr, "scribora-rx: the command has a character without an ISO-8859-1 form; not sent\n");
        return kFailure;
    }
    std::vector<uint8_t> frame = rw::EncodeRequest(line);
    uint8_t header[rw::kReplyHeader];
    rw::Reply reply;
    uint32_t length = 0;
    if (!qvs::wire::WriteFull(fd, frame.data(), frame.size()) ||
        !qvs::wire::ReadFull(fd, header, sizeof header, millisLeft(limited, until)) ||
        !rw::ParseReplyHeader(header, reply, length)) {
        // ReadFull gives up on whole milliseconds, a moment before the deadline itself
        const bool late = limited && millisLeft(limited, until) <= 5;
        std::fprintf(stderr, late ? "scribora-rx: no answer in time\n" : "scribora-rx: the connection failed\n");
        return -1;
    }
    std::string result(length, '\0');
    if (length && !qvs::wire::ReadFull(fd, result.data(), length, millisLeft(limited, until))) {
        std::fprintf(stderr, "scribora-rx: the connection failed\n");
        return -1;
    }
    if (reply.hasResult) std::printf("%s\n", toUtf8(result).c_str());
    std::fflush(stdout);
    return int(reply.rc);
}

int listPorts() {
    const std::string dir = socketDir();
    std::vector<std::string> names;
    if (DIR *d = dir.empty() ? nullptr : opendir(dir.c_str())) {
        while (struct dirent *e = readdir(d)) {
            std::string name = e->d_name, path;
            if (!rw::PortName(name) || !rw::SocketPath(dir, name, path, nullptr)) continue;
            int fd = connectPort(path);
            if (fd < 0) continue;   // stale
            close(fd);
            names.push_back(name);
        }
        closedir(d);
    }
    // "Scribo.2" before "Scribo.10"
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        const size_t da = a.rfind('.'), db = b.rfind('.');
        if (a.compare(0, da, b, 0, db) != 0) return a < b;
        return std::strtoul(a.c_str() + da + 1, nullptr, 10) < std::strtoul(b.c_str() + db + 1, nullptr, 10);
    });
    for (auto &n : names) std::printf("%s\n", n.c_str());
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: scribora-rx [--wait SECONDS] PORT 'COMMAND args' | PORT - | --list\n");
    return kFailure;
}

} // namespace

int main(int argc, char **argv) {
    bool limited = false;
    double seconds = 0;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--list") return listPorts();
        if (a == "--wait") {
            if (i + 1 >= argc) return usage();
            char *end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            if (!end || *end || seconds < 0) return usage();
            limited = true;
            continue;
        }
        args.push_back(a);
    }
    if (args.size() != 2) return usage();
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    // --wait: the port may still come, and so may the directory of the sockets (a program just started)
    int fd = -1;
    for (;;) {
        const std::string dir = socketDir();
        std::string path;
        if (!dir.empty()) {
            if (!rw::SocketPath(dir, args[0], path, nullptr)) break;
            fd = connectPort(path);
        }
        if (fd >= 0 || !limited || millisLeft(true, until) <= 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (fd < 0) {
        std::fprintf(stderr, "scribora-rx: no port %s\n", args[0].c_str());
        return kFailure;
    }
    int highest = 0;
    if (args[1] == "-") {
        std::string line;
        while (std::getline(std::cin, line)) {
            const int rc = sendLine(fd, line, limited, until);
            if (rc < 0) {
                highest = kFailure > highest ? kFailure : highest;
                break;
            }
            highest = std::max(highest, rc);
        }
    } else {
        const int rc = sendLine(fd, args[1], limited, until);
        highest = rc < 0 ? kFailure : rc;
    }
    close(fd);
    return highest > 255 ? 255 : highest;
}
