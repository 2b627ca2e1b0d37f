// sbrun: the program run headless to its first window, through the program test fixture: a screenshot of the
// screen into the PNG file named, then the window's close gadget clicked. `make run` uses it without a display.
// Answers main's result (1 when no window came or no picture could be written).
#include "appfixture/program.h"

#include <cstdio>
#include <string>

namespace {

class HeadlessRun : public sb_test::ProgramFixture {
public:
    int Go(const std::string &png) {
        SetUp();
        Start({"-W"});
        int result = 1;
        if (WaitForWindows(1)) {
            struct WinContext *wc = Windows()[0];
            const bool saved = Screenshot(wc, png);
            CloseWindow(wc);
            const LONG r = Join();
            result = saved ? int(r) : 1;
            if (!saved) std::fprintf(stderr, "sbrun: could not write %s\n", png.c_str());
        } else {
            std::fprintf(stderr, "sbrun: no window came\n");
            End();
        }
        TearDown();
        return result;
    }
    void TestBody() override {}
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sbrun <picture.png>\n");
        return 2;
    }
    HeadlessRun run;
    return run.Go(argv[1]);
}
