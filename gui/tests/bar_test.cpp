// The status line's values: numbers cut after their decimals, unit suffixes, and the pages in view (a text
// without a page height stays on the section's first page).
#include "gui/bar.h"
#include "app/window.h"
#include "text/te.h"
#include "testkit/fixture.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

TEST(BarText, TrimAndSuffix) {
    struct Case { const char *in; BOOL comma; const char *out; } cases[] = {
        {"1.3889", FALSE, "1.38"}, {"1.5", FALSE, "1.5"}, {"2.54", FALSE, "2.54"}, {"12", FALSE, "12"},
        {"1,3889", TRUE, "1,38"}, {"1.3889", TRUE, "1.3889"},   // the other mark is no decimal mark
        {"0.", FALSE, "0."},
    };
    for (const Case &c : cases) {
        char buf[16];
        std::strcpy(buf, c.in);
        bar_TrimNumber(reinterpret_cast<STRPTR>(buf), c.comma, 2);
        EXPECT_EQ(std::string(buf), c.out) << c.in;
    }
    EXPECT_EQ(std::string(bar_UnitSuffix(0)), "in.");
    EXPECT_EQ(std::string(bar_UnitSuffix(1)), "cm.");
    EXPECT_EQ(std::string(bar_UnitSuffix(2)), "pc.");
    EXPECT_EQ(std::string(bar_UnitSuffix(7)), "in.");
}

class BarPages : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        t_->teTopValPtr = &top_;
        t_->teDspHtPtr = &visible_;
        NewList(reinterpret_cast<struct List *>(&t_->te_Lines));
        ad_->ad_CurTE = t_.get();
    }
    LONG top_ = 0, visible_ = 300;
    std::unique_ptr<CTAppData> ad_ = std::make_unique<CTAppData>();
    std::unique_ptr<te> t_ = std::make_unique<te>();
};

TEST_F(BarPages, ThePagesOfTheViewFromThePixelPageHeight) {
    t_->tePageHtSPix = 100;
    t_->te_PageHeight = 0;   // document y read as pixels
    struct Case { LONG top; WORD scrolled; LONG which; LONG want; } cases[] = {
        {250, 1, 0, 3},   // the view's top on page 3 (first page 1)
        {250, 1, 1, 6},   // its bottom pixel 549 on page 6
        {0, 1, 0, 1},
        {99, 1, 0, 1}, {100, 1, 0, 2},
    };
    for (const Case &c : cases) {
        top_ = c.top;
        ad_->ad_ViewScrolled = c.scrolled;
        EXPECT_EQ(bar_GetCaretPage(ad_.get(), c.which), c.want) << c.top << " " << c.which;
    }
    top_ = 250;
    EXPECT_EQ(bar_GetTopPage(ad_.get()), 3);
    // a text without a page height: the section's first page, whatever the view
    t_->tePageHtSPix = 0;
    EXPECT_EQ(bar_GetCaretPage(ad_.get(), 0), 1);
    EXPECT_EQ(bar_GetCaretPage(ad_.get(), 1), 1);
    EXPECT_EQ(bar_GetTopPage(ad_.get()), 1);
}

}  // namespace
