// What the program tests ask of a running window: its body text, and a command sent to it as the tool-window
// process sends one.
#pragma once

#include "testkit/input.h"

#include "app/winproc.h"
#include "app/window.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <string>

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

// Sends the command and waits for the window's answer (it runs at the window's attention).
inline void SendWindowCommand(struct WinContext *wc, ULONG command, IPTR a1 = 0) {
    struct MsgPort *reply = CreateIPCPort(nullptr, 0, 0);
    ASSERT_NE(reply, nullptr);
    struct qvIPCM *m = SendIPCMsg(nullptr, reply, wc->wc_IPCPort, IPCCMD_RUNCOMMAND, command, a1, 0, 0);
    ASSERT_NE(m, nullptr);
    WaitPort(reply);
    GetMsg(reply);
    FreeIPCMsg(m);
    DeleteIPCPort(reply);
}

} // namespace sb_test
