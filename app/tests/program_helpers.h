// What the program tests ask of a running window: its body text, whether it stays busy, a command sent to it
// as the tool-window process sends one, and its pixels (one, or a rectangle of them).
#pragma once

#include "testkit/input.h"

#include "app/winproc.h"
#include "app/window.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/cybergraphics.h"
#include "plat/graphics.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace sb_test {

// The body text, its paragraphs joined by '|', read while the window waits for input.
inline std::string BodyText(struct CTAppData *ad) {
    rt_test::Settle();
    std::string out;
    struct te *te = ad->ad_CurTE;
    if (!te) return "<no text>";
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *p = reinterpret_cast<struct TextPara *>(n);
        if (n != te->te_Paras.mlh_Head) out += '|';
        out.append(reinterpret_cast<const char *>(TP_TEXT(p)), size_t(TP_CHARS(p)));
    }
    return out;
}

// Whether the window stays busy when it is at rest. The input server's clock ticks on in real time and the
// speller answers when it has looked at the words: the window handles each of them with its busy bit set for
// that time, also right after a Settle, so one read from the test's thread may catch such an event. A bit the
// window leaves set is there at every rest; an event's own bit is gone once a later Settle has seen the window
// sleep again.
inline bool StaysBusy(const struct CTAppData *ad) {
    for (int rest = 0; rest < 20; rest++) {
        rt_test::Settle();
        if (!(__atomic_load_n(&ad->ad_Busy, __ATOMIC_ACQUIRE) & ADBUSY_BUSY)) return false;
    }
    return true;
}

// Sends the command and returns once the window has run it. The window answers when it has queued the
// command, which runs at its attention after the answer: until then a key typed is lost (a command that makes
// the window busy takes its input away) and what is read is the state before it. Settle waits for that run.
inline void SendWindowCommand(struct WinContext *wc, ULONG command, IPTR a1 = 0) {
    struct MsgPort *reply = CreateIPCPort(nullptr, 0, 0);
    ASSERT_NE(reply, nullptr);
    struct qvIPCM *m = SendIPCMsg(nullptr, reply, wc->wc_IPCPort, IPCCMD_RUNCOMMAND, command, a1, 0, 0);
    ASSERT_NE(m, nullptr);
    WaitPort(reply);
    GetMsg(reply);
    FreeIPCMsg(m);
    DeleteIPCPort(reply);
    rt_test::Settle();
}

// One pixel of a RastPort as 0x00RRGGBB.
inline ULONG PixelAt(struct RastPort *rp, LONG x, LONG y) {
    UBYTE rgb[3] = {};
    ReadPixelArray(rgb, 0, 0, 3, rp, x, y, 1, 1, RECTFMT_RGB);
    return ULONG(rgb[0]) << 16 | ULONG(rgb[1]) << 8 | rgb[2];
}

// Two colours within 0x30 of each other in each of red, green and blue (what a screen's pens round to).
inline bool Near(ULONG a, ULONG b) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(LONG((a >> s) & 0xFF) - LONG((b >> s) & 0xFF)) > 0x30) return false;
    return true;
}

// The pixels of a rectangle (left, top, right, bottom) of a RastPort, row by row, as 0x00RRGGBB.
struct Pixels {
    LONG left = 0, top = 0, width = 0, height = 0;
    std::vector<ULONG> rgb;
    ULONG at(LONG x, LONG y) const { return rgb[size_t((y - top) * width + (x - left))]; }
};

inline Pixels ReadRect(struct RastPort *rp, const WORD *rect) {
    Pixels p;
    p.left = rect[0];
    p.top = rect[1];
    p.width = rect[2] - rect[0] + 1;
    p.height = rect[3] - rect[1] + 1;
    std::vector<UBYTE> bytes(size_t(p.width) * size_t(p.height) * 3);
    ReadPixelArray(bytes.data(), 0, 0, p.width * 3, rp, rect[0], rect[1], p.width, p.height, RECTFMT_RGB);
    p.rgb.resize(size_t(p.width) * size_t(p.height));
    for (size_t i = 0; i < p.rgb.size(); ++i)
        p.rgb[i] = ULONG(bytes[i * 3]) << 16 | ULONG(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
    return p;
}

} // namespace sb_test
