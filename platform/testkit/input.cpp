// Input injection, Settle and screenshots for tests.
#include "testkit/input.h"

#include "plat/keymap.h"
#include "plat/timer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace rt_test {

namespace {

void key(UWORD code, UWORD qual) {
    struct InputEvent ie;
    std::memset(&ie, 0, sizeof ie);
    ie.ie_Class = IECLASS_RAWKEY;
    ie.ie_Code = code;
    ie.ie_Qualifier = qual;
    rt_InjectInput(&ie);
}

void mouse(LONG x, LONG y, UWORD code) {
    struct InputEvent ie;
    std::memset(&ie, 0, sizeof ie);
    ie.ie_Class = IECLASS_RAWMOUSE;
    ie.ie_Code = code;
    ie.ie_X = WORD(x);
    ie.ie_Y = WORD(y);
    rt_InjectInput(&ie);
}

struct QualKey {
    UWORD qual;
    UWORD raw;
};
const QualKey kQualKeys[] = {
    {IEQUALIFIER_LSHIFT, RAWKEY_LSHIFT},   {IEQUALIFIER_RSHIFT, RAWKEY_RSHIFT},
    {IEQUALIFIER_CONTROL, RAWKEY_CONTROL}, {IEQUALIFIER_LALT, RAWKEY_LALT},
    {IEQUALIFIER_RALT, RAWKEY_RALT},       {IEQUALIFIER_LCOMMAND, RAWKEY_LAMIGA},
    {IEQUALIFIER_RCOMMAND, RAWKEY_RAMIGA},
};

} // namespace

bool TypeText(const char *text) {
    if (!text) return true;
    const LONG n = LONG(std::strlen(text));
    std::vector<char> pairs(size_t(n) * 4 + 8);
    const LONG count = MapANSI(reinterpret_cast<CONST_STRPTR>(text), n, pairs.data(), LONG(pairs.size()), nullptr);
    if (count < 0) return false;
    for (LONG i = 0; i < count; i++) {
        const UWORD raw = UBYTE(pairs[size_t(i) * 2]);
        const UWORD qual = UBYTE(pairs[size_t(i) * 2 + 1]);
        for (const QualKey &q : kQualKeys)
            if (qual & q.qual) key(q.raw, 0);
        key(raw, 0);
        key(UWORD(raw | IECODE_UP_PREFIX), 0);
        for (const QualKey &q : kQualKeys)
            if (qual & q.qual) key(UWORD(q.raw | IECODE_UP_PREFIX), 0);
    }
    return true;
}

void KeyDown(UWORD raw, UWORD qualifier) { key(UWORD(raw & 0x7F), qualifier); }
void KeyUp(UWORD raw, UWORD qualifier) { key(UWORD(raw | IECODE_UP_PREFIX), qualifier); }

void MouseMove(LONG x, LONG y) { mouse(x, y, IECODE_NOBUTTON); }
void MouseDown(LONG x, LONG y, UWORD button) { mouse(x, y, UWORD(button & 0x7F)); }
void MouseUp(LONG x, LONG y, UWORD button) { mouse(x, y, UWORD(button | IECODE_UP_PREFIX)); }
void Click(LONG x, LONG y, UWORD button) {
    MouseMove(x, y);
    MouseDown(x, y, button);
    MouseUp(x, y, button);
}
void Drag(LONG x0, LONG y0, LONG x1, LONG y1) {
    MouseMove(x0, y0);
    MouseDown(x0, y0);
    MouseMove((x0 + x1) / 2, (y0 + y1) / 2);
    MouseMove(x1, y1);
    MouseUp(x1, y1);
}
void ClickIn(struct Window *w, LONG x, LONG y) { Click(w->LeftEdge + x, w->TopEdge + y); }

bool PickMenus(struct Window *w, std::initializer_list<ULONG> numbers) {
    if (!w || numbers.size() == 0) return false;
    std::vector<std::pair<LONG, LONG>> points;
    LONG tx, ty;
    if (!rt_MenuPoint(w, FULLMENUNUM(MENUNUM(*numbers.begin()), NOITEM, NOSUB), &tx, &ty)) return false;
    for (ULONG n : numbers) {
        LONG x, y;
        if (!rt_MenuPoint(w, n, &x, &y)) return false;
        points.push_back({x, y});
    }
    MouseMove(tx, ty);
    MouseDown(tx, ty, IECODE_RBUTTON);
    for (size_t i = 0; i < points.size(); i++) {
        // through the item's own menu title first, so the right menu is open
        LONG mx, my;
        rt_MenuPoint(w, FULLMENUNUM(MENUNUM(*(numbers.begin() + i)), NOITEM, NOSUB), &mx, &my);
        MouseMove(mx, my);
        const ULONG num = *(numbers.begin() + i);
        if (SUBNUM(num) != NOSUB) {   // through the item that holds the sub-item
            LONG ix, iy;
            rt_MenuPoint(w, FULLMENUNUM(MENUNUM(num), ITEMNUM(num), NOSUB), &ix, &iy);
            MouseMove(ix, iy);
        }
        MouseMove(points[i].first, points[i].second);
        if (i + 1 < points.size()) Click(points[i].first, points[i].second);
    }
    MouseUp(points.back().first, points.back().second, IECODE_RBUTTON);
    return true;
}

bool PickMenu(struct Window *w, ULONG menu, ULONG item, ULONG sub) { return PickMenus(w, {FULLMENUNUM(menu, item, sub)}); }

bool PostMenuPick(struct Window *w, UWORD code) { return rt_PostMenuPick(w, code) != FALSE; }

void Tick(int n) {
    for (int i = 0; i < n; i++) {
        struct InputEvent ie;
        std::memset(&ie, 0, sizeof ie);
        ie.ie_Class = IECLASS_TIMER;
        rt_InjectInput(&ie);
    }
}

namespace {

// Every task but the caller at rest. A task asleep in Wait is at rest unless a signal it waits for has come
// already: a message was put on one of its ports (a command another process posted to a window's process, a
// reply, a timer request the frozen clock made due) and it has not run yet. A task that runs after it has
// slept in Wait is at work: it was woken and has not gone back to sleep (a window's process that waits for
// another process's answer leaves that process at work, windows or not). A task that never slept in Wait
// blocks in a host call (the instance listener and the ARexx gateway wait on their sockets) or is still
// starting: it is not looked at. The window check sees only the windows' own ports and their owners.
// Each task's count of sleeps is taken before the looks and again after them: a task that slept or woke in
// between may have handed work to one looked at before, so the pass does not count.
bool tasksAtRest(struct Task *self) {
    std::vector<std::pair<struct Task *, ULONG>> before;
    bool rest = true;
    Forbid();
    for (struct Node *n = SysBase->TaskReady.lh_Head; n->ln_Succ; n = n->ln_Succ) {
        auto *t = reinterpret_cast<struct Task *>(n);
        if (t != self) before.emplace_back(t, rt_TaskSleeps(t));
    }
    for (const auto &[t, sleeps] : before) {
        if (__atomic_load_n(&t->tc_State, __ATOMIC_SEQ_CST) == TS_WAIT) {
            const ULONG waits = __atomic_load_n(&t->tc_SigWait, __ATOMIC_SEQ_CST);
            const ULONG got = __atomic_load_n(&t->tc_SigRecvd, __ATOMIC_SEQ_CST);
            if ((got & waits) || __atomic_load_n(&t->tc_State, __ATOMIC_SEQ_CST) != TS_WAIT) rest = false;
        } else if (sleeps > 0) {
            rest = false;
        }
    }
    for (const auto &[t, sleeps] : before)
        if (rt_TaskSleeps(t) != sleeps) rest = false;
    Permit();
    return rest;
}

} // namespace

void Settle(unsigned millis) {
    const UQUAD until = rt_MonotonicMicros() + UQUAD(millis) * 1000u;
    struct Task *self = FindTask(nullptr);
    while (!rt_IntuitionSettled(self) || !tasksAtRest(self)) {
        if (rt_MonotonicMicros() > until) {
            rt_DumpTasks();
            ADD_FAILURE() << "Settle: input, windows and tasks did not settle within " << millis << " ms";
            return;
        }
        rt_WaitTimeout(0, 1000);
    }
}

ULONG ScreenPixel(struct Screen *s, LONG x, LONG y) { return rt_ScreenPixel(s, x, y); }

bool SaveScreenshot(struct Screen *s, const std::string &hostPath) { return rt_SaveScreenPNG(s, hostPath.c_str()); }

} // namespace rt_test
