// The window side of the "qvIPCM" messages (requests from other processes, the speller's replies) and one
// ARexx command through the macro library.
#include "app/winproc.h"
#include "app/cmd.h"
#include "app/shared.h"
#include "app/window.h"
#include "gui/strips.h"

#include "pending/proofing.h"
#include "stories/storycmds.h"
#include "app/macros.h"
#include "plat/intuition.h"
#include "plat/library.h"
#include "plat/stubs/qvshell.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/undo.h"

#include <cstring>

namespace {

// Empties the window's IPC port and runs single macro commands through a library. Replies to the
// window's own messages are freed here, speller answers being applied to the text first; requests
// are dispatched by command, may answer in im_Res1, and are then replied. Pointers to a strip
// action or a text line are looked up in the lists in use now before anything behind them is read,
// because the document may have changed since they were sent.
constexpr LONG kMaxWord = 63;   // the request's word field holds 64 characters with its terminator
constexpr LONG kSbMacroSlot = 5;
constexpr UWORD kRcNoLibrary = 200;

struct CTAppData *dataOf(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

// Command -1 carries a pointer to a strip button's action; only an action of the window's current strip set
// is run (a palette may still show the buttons of a set the window has replaced).
bool ownAction(const struct CTAppData *ad, APTR action) {
    // A list that was never set up has a null head and would break the walk below.
    if (!ad || !action || !ad->ad_Prefs.dp_ButtonStrips.pl_List.mlh_Head) return false;
    const struct MinList &strips = ad->ad_Prefs.dp_ButtonStrips.pl_List;
    // The last real node is followed by the list's tail, whose ln_Succ is null and ends the loop.
    // ln_Name holds a pointer to the strip here, not text.
    for (auto *s = reinterpret_cast<struct Node *>(strips.mlh_Head); s->ln_Succ; s = s->ln_Succ) {
        auto *strip = reinterpret_cast<struct ButtonStrip *>(s->ln_Name);
        if (!strip || !strip->bs_Buttons.pl_List.mlh_Head) continue;
        const struct MinList &buttons = strip->bs_Buttons.pl_List;
        for (auto *b = reinterpret_cast<struct Node *>(buttons.mlh_Head); b->ln_Succ; b = b->ln_Succ) {
            auto *button = reinterpret_cast<struct StripButton *>(b->ln_Name);
            // Only addresses are compared, so a stale action pointer is never followed.
            if (button && static_cast<APTR>(&button->sb_Action) == action) return true;
        }
    }
    return false;
}

void spellResult(struct WinContext *wc, struct qvIPCM *im) {
    auto *req = reinterpret_cast<struct SpellRequest *>(IPTR(im->im_Arg0));
    const LONG answer = LONG(im->im_Res1);
    auto *shared = wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
    struct CTAppData *ad = dataOf(wc);
    // The text may have been edited while the speller worked, so the request is checked again
    // before its line is used.
    if (!req || !shared || !shared->spell_active || answer == -1 || !verify_data(req)) {
        rt_Debug("[Scribora] %s: speller answer %ld dropped\n", "ctm_HandleIPC", long(answer));
        return;
    }
    struct te *te = ad->ad_CurTE;
    sp_set_spell_style(te, req->sr_Line, LONG(req->sr_Offset), LONG(req->sr_Length), answer);
    if (answer != 0) return;
    struct TextLine *line = req->sr_Line;
    line->tlSpellDirty = 1;
    // The band is left, top, right, bottom. With the text's top at 20, a line offset of 100 pixels
    // and a height of 12 it covers 120 to 132.
    WORD band[4] = {te->teRect[0], 0, te->teRect[2], 0};
    band[1] = WORD(te->teRect[1] + tei_DocYToPixel(te, line->tlYOff));
    band[3] = WORD(band[1] + tei_DocYToPixel(te, line->tlLineHt));
    tdr_UpdateRect(te, band, 10);
}

void request(struct WinContext *wc, struct qvIPCM *im) {
    switch (im->im_Command) {
    case IPCCMD_NOP: break;
    case IPCCMD_QUIT: wc->wc_GUI.wc_EndLoop = 1; break;   // the shell ends what still runs at the end
    case IPCCMD_SHUTDOWN:
        // Run at once rather than deferred, because the sender reads the result from im_Res1 when
        // the message is replied.
        im->im_Res1 = cmd_RunNow(wc, CMD_CLOSE, IPTR(im->im_Arg0), IPTR(im->im_Arg1), 0);
        if (im->im_Res1) ctm_EndIfLastWindow(wc);   // a refused close (kept document) ends nothing
        break;
    case IPCCMD_RUNCOMMAND: {
        const LONG command = LONG(im->im_Arg0);
        if (command == -1) {
            const APTR action = reinterpret_cast<APTR>(IPTR(im->im_Arg1));
            if (ownAction(dataOf(wc), action)) ctm_doMacro(wc, action, 4, -1, 0);
            else rt_Debug("[Scribora] %s: an action not of the window's strips refused\n", "ctm_HandleIPC");
        } else if (command < -1 || command >= CMD_COUNT) {
            rt_Debug("[Scribora] %s: command %ld refused\n", "ctm_HandleIPC", long(command));
        } else if (command != 0) {
            cmd_Defer(wc, ULONG(command), IPTR(im->im_Arg1), IPTR(im->im_Arg2), IPTR(im->im_Arg3));
        }
        break;
    }
    case IPCCMD_SPELL_IS_ACT:
        im->im_Res1 = verify_data(reinterpret_cast<struct SpellRequest *>(IPTR(im->im_Arg0)));
        break;
    default: im->im_Res1 = 1; break;
    }
}

} // namespace

WORD verify_data(struct SpellRequest *req) {
    // Accepts lengths 1 to 63; this also bounds the read of sr_Word in the comparison below.
    if (!req || req->sr_Length == 0 || req->sr_Length > ULONG(kMaxWord)) return 0;
    struct te *te = req->sr_Doc ? req->sr_Doc->ad_CurTE : nullptr;
    if (!te || !req->sr_Line) return 0;
    bool found = false;
    // The line is sought by address and not read until found, since it may have been deleted
    // meanwhile.
    for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ && !found; n = n->mln_Succ)
        found = reinterpret_cast<struct TextLine *>(n) == req->sr_Line;
    if (!found) return 0;
    const struct TextPara *para = req->sr_Line->tlPara;
    // The sum is made in 64 bits: offset 0xFFFFFFFF plus length 5 would wrap to 4 in 32 bits and
    // pass.
    if (!para || UQUAD(req->sr_Offset) + req->sr_Length > para->tpData.DataLength) return 0;
    return std::memcmp(para->tpData.Data + req->sr_Offset, req->sr_Word, req->sr_Length) == 0 ? 1 : 0;
}

LONG ctm_HandleIPC(struct WinContext *wc) {
    if (!wc->wc_IPCPort) return 1;
    while (struct Message *m = GetMsg(wc->wc_IPCPort)) {
        const char *name = m->mn_Node.ln_Name;
        if (!name || std::strcmp(name, "qvIPCM") != 0) {
            // A message whose reply port is this one is not replied, as it would come straight
            // back into this loop.
            if (m->mn_ReplyPort != wc->wc_IPCPort) ReplyMsg(m);   // a foreign message, replied unread
            continue;
        }
        auto *im = reinterpret_cast<struct qvIPCM *>(m);
        if (m->mn_Node.ln_Type == NT_REPLYMSG) {
            if (im->im_Command == IPCCMD_SPELL_SPELL) {
                spellResult(wc, im);
                // The request block's life ends with its reply; spellResult must not keep a
                // pointer to it.
                FreeVec(reinterpret_cast<APTR>(IPTR(im->im_Arg0)));
            }
            FreeIPCMsg(im);
            continue;
        }
        request(wc, im);
        // After the reply the message belongs to its sender again, so nothing may read im from
        // here on.
        ReplyMsg(m);
    }
    return 1;
}

UWORD ctm_DoRexxEvent(struct WinContext *wc, CONST_STRPTR command, CONST_STRPTR args, ULONG flags) {
    struct CTAppData *ad = dataOf(wc);
    if (ad && ad->ad_Undo.uc_Hook.ush_Hook.h_Entry) und_Begin(ad, UA_NONE, nullptr, 0, nullptr);
    struct Library *lib = wc->wc_App ? OpenLibraryInDir(wc->wc_App->sa_LibsPath, "sbmacro.library", 5) : nullptr;
    if (!lib) {
        // Without a window the null screen makes DisplayBeep flash all screens.
        DisplayBeep(wc->wc_Window ? wc->wc_Window->WScreen : nullptr);
        return kRcNoLibrary;
    }
    struct RexxCommandRecord record = {wc, command, args, flags & REXXF_RESTRICTED};
    using Execute = UWORD (*)(APTR record, struct Library *base);
    // Library vectors lie below the base: slot 5 is five pointers down, 40 bytes when a pointer
    // has 8.
    auto execute = reinterpret_cast<Execute>(reinterpret_cast<APTR *>(lib)[-kSbMacroSlot]);
    const ULONG sender = ad ? ad->ad_SenderFlags : 0;
    // The sender flags hold only for this call, with no bit but REXXF_RESTRICTED passed on; the
    // old value is put back afterwards so that a nested command does not change its caller's.
    if (ad) ad->ad_SenderFlags = record.rr_Flags;
    const UWORD rc = execute(&record, lib);
    if (ad) ad->ad_SenderFlags = sender;
    if (ad && stg_ActiveStoryAttr3(ad)) stg_ActivateFirstFrame(ad);
    CloseLibrary(lib);
    return rc;
}
