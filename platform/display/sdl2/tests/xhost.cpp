/*
 * Runs helper programs for tests under time limits: it starts a private Xvfb, runs command-line
 * tools and decodes their screenshots. Run collects a child's output through a pipe, then reaps
 * the child against the same deadline, so a hung tool cannot hang the test. Screenshot feeds the
 * bytes xwd prints through Run into ReadXwd, which checks the header before it touches pixels. xwd
 * finds its display through the inherited environment, so DISPLAY must already name the server,
 * for example with what Display() answers after Start.
 */
#include "xhost.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char **environ;

namespace sdltest {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait for ever". Less than a whole
// millisecond left also counts as expired.
int MillisLeft(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// posix_spawn: the runtime's threads may be running, so no fork
pid_t Spawn(const std::vector<std::string> &argv, int stdoutFd, int keepFd) {
    std::vector<char *> args;
    // The pointers lead into argv's own strings, so argv must stay unchanged until the spawn
    // returns.
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devnull >= 0) {
        posix_spawn_file_actions_adddup2(&fa, devnull, 0);
        // Standard error is not redirected, so the child's complaints still reach the test's own
        // log.
        posix_spawn_file_actions_adddup2(&fa, stdoutFd >= 0 ? stdoutFd : devnull, 1);
    }
    if (keepFd >= 0) posix_spawn_file_actions_adddup2(&fa, keepFd, keepFd);   // clears its close-on-exec
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (devnull >= 0) ::close(devnull);
    return rc == 0 ? pid : -1;
}

// Polls with WNOHANG, since waitpid has no timeout. Past the deadline the child is killed and then
// waited for, so no zombie stays behind. Death by a signal answers -1, like a failed wait.
int Reap(pid_t pid, Clock::time_point end) {
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno != EINTR) return -1;
        if (MillisLeft(end) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        ::usleep(2000);
    }
}

// Reads without a bounds check: the caller guarantees that off + 4 lies within d.
uint32_t Be32(const std::string &d, size_t off) {
    const auto *p = reinterpret_cast<const unsigned char *>(d.data()) + off;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Counts the zero bits below the mask, so 0xFF00 gives 8. An empty mask gives 0 instead of looping
// for ever.
int Shift(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        s++;
    }
    return s;
}

} // namespace

int Run(const std::vector<std::string> &argv, std::string *out, int timeoutMillis) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    // The parent's write end is closed right after this; while it stayed open, read would never
    // report end of file.
    const pid_t pid = Spawn(argv, fds[1], -1);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return -1;
    }
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMillis);
    if (out) out->clear();
    char buf[65536];
    for (;;) {
        struct pollfd p = {fds[0], POLLIN, 0};
        const int left = MillisLeft(end);
        // Leaving on a timeout still passes through Reap, which finds the deadline gone and kills
        // a child that is still running.
        if (left == 0 || ::poll(&p, 1, left) <= 0) break;
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        if (out) out->append(buf, size_t(n));
    }
    ::close(fds[0]);
    return Reap(pid, end);
}

bool Xvfb::Start(std::string *error) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        *error = "no pipe for Xvfb";
        return false;
    }
    // The descriptor travels as a number in the arguments, so it must keep that number in the
    // child; keepFd sees to that.
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                 -1, fds[1]);
    ::close(fds[1]);
    if (pid_ < 0) {
        ::close(fds[0]);
        *error = "Xvfb could not be started (is the xvfb package installed?)";
        return false;
    }
    // Xvfb writes its display number once it accepts clients
    const auto end = Clock::now() + std::chrono::seconds(15);
    std::string number;
    char buf[64];
    // The number may arrive in pieces, so only the newline ends it. If Xvfb exits early, read
    // returns 0 and ends the wait.
    while (number.find('\n') == std::string::npos) {
        struct pollfd p = {fds[0], POLLIN, 0};
        const int left = MillisLeft(end);
        if (left == 0 || ::poll(&p, 1, left) <= 0) break;
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, size_t(n));
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
        Stop();
        *error = "Xvfb did not report a display within 15 s";
        return false;
    }
    display_ = ":" + number;
    return true;
}

// May be called repeatedly, and the destructor relies on that: pid_ is -1 once the server is
// reaped. SIGTERM gets five seconds before Reap turns to SIGKILL.
void Xvfb::Stop() {
    if (pid_ < 0) return;
    ::kill(pid_, SIGTERM);
    Reap(pid_, Clock::now() + std::chrono::seconds(5));
    pid_ = -1;
}

bool ReadXwd(const std::string &d, Image *img, std::string *error) {
    if (d.size() < 100) {
        *error = "an XWD file is at least 100 bytes";
        return false;
    }
    const uint32_t headerSize = Be32(d, 0), version = Be32(d, 4), format = Be32(d, 8);
    const uint32_t width = Be32(d, 16), height = Be32(d, 20), byteOrder = Be32(d, 28);
    const uint32_t bpp = Be32(d, 44), bytesPerLine = Be32(d, 48);
    const uint32_t rmask = Be32(d, 56), gmask = Be32(d, 60), bmask = Be32(d, 64), ncolors = Be32(d, 76);
    if (version != 7 || format != 2 || (bpp != 32 && bpp != 24) || width == 0 || height == 0 || width > 16384 ||
        height > 16384) {
        *error = "not a 24/32-bit ZPixmap XWD file";
        return false;
    }
    // The colour table of 12-byte entries sits between header and pixels, even for direct-colour
    // images: a 107-byte header with 256 colours puts the data at 107 + 3072 = 3179. The sum is
    // 64-bit so that large header values cannot wrap.
    const uint64_t data = uint64_t(headerSize) + uint64_t(ncolors) * 12;
    if (bytesPerLine < width * (bpp / 8) || data + uint64_t(bytesPerLine) * height > d.size()) {
        *error = "the XWD file is shorter than its image";
        return false;
    }
    img->width = int(width);
    img->height = int(height);
    img->pixels.assign(size_t(width) * height, 0);
    const auto *base = reinterpret_cast<const unsigned char *>(d.data()) + data;
    const int rs = Shift(rmask), gs = Shift(gmask), bs = Shift(bmask);
    for (uint32_t y = 0; y < height; y++)
        for (uint32_t x = 0; x < width; x++) {
            // Rows are stepped by bytesPerLine, not by width, because they may end in padding.
            const unsigned char *p = base + size_t(y) * bytesPerLine + size_t(x) * (bpp / 8);
            uint32_t v = 0;
            const unsigned n = bpp / 8;
            // Byte order 0 puts the lowest byte first: 33 22 11 00 becomes 0x00112233, while order
            // 1 needs 00 11 22 33 for the same value.
            for (unsigned i = 0; i < n; i++) v |= uint32_t(p[i]) << (byteOrder == 0 ? 8 * i : 8 * (n - 1 - i));
            img->pixels[size_t(y) * width + x] =
                ((v & rmask) >> rs & 0xFF) << 16 | ((v & gmask) >> gs & 0xFF) << 8 | ((v & bmask) >> bs & 0xFF);
        }
    return true;
}

bool Screenshot(Image *image, std::string *error) {
    std::string out;
    if (Run({"xwd", "-root", "-silent"}, &out, 10000) != 0) {
        *error = "xwd -root failed (is x11-apps installed?)";
        return false;
    }
    return ReadXwd(out, image, error);
}

} // namespace sdltest
