// sbrun: the program run headless to its first window, through the program test fixture: a sample typed in as a
// person would, a screenshot of the screen into the PNG file named, then the window's close gadget clicked (the
// sample is not saved). `make run` uses it without a display.
// Answers main's result (1 when no window came or no picture could be written).
#include "appfixture/program.h"
#include "testkit/input.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char *kSample = "Scribora\nA word processor with page layout: this text was typed into a new "
                                "document, as a person at the keyboard would type it.";

class HeadlessRun : public sb_test::ProgramFixture {
public:
    int Go(const std::string &png) {
        SetUp();
        Start({"-W"});
        int result = 1;
        if (WaitForWindows(1)) {
            struct WinContext *wc = Windows()[0];
            rt_test::TypeText(kSample);
            const bool saved = Screenshot(wc, png);
            AnswerEasy("Save changes made to document?", 1);   // No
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
