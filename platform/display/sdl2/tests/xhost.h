// A private X server for the SDL backend's tests, the X tools run against it, and the XWD reader that
// turns `xwd -root` output into pixels.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sdltest {

// Runs argv (searched on PATH) with the environment as it is; its standard output into *out. Killed after
// timeoutMillis of real time. Answers the exit status, -1 when it could not start or was killed.
int Run(const std::vector<std::string> &argv, std::string *out, int timeoutMillis);

// Xvfb on a display number it picks itself (-displayfd), 1280x1024 at 24 bits.
class Xvfb {
public:
    ~Xvfb() { Stop(); }
    bool Start(std::string *error);   // waits (bounded) until the server accepts clients
    void Stop();
    const std::string &Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A screenshot: 0x00RRGGBB pixels.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[size_t(y) * width + x] : 0xFFFFFFFFu;
    }
};

// An XWD file (ZPixmap, 24 or 32 bits a pixel, either byte order); false with *error when it is not one.
bool ReadXwd(const std::string &data, Image *image, std::string *error);
// The whole X display through `xwd -root -silent`.
bool Screenshot(Image *image, std::string *error);

} // namespace sdltest
