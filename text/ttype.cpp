// The typing loop: the raw keys of a document window become edits of its text edit. Type-ahead is gathered
// from the window's port (raw keys up to the first click, gadget, menu pick or close, which stays queued for the
// window's loop with the keys behind it)
// and inserted in batches of up to 32 characters; editing keys are handled one by one between batches, each
// change inside an undo step. A gathered key that is no text (Control held, a function key) ends the loop and
// goes back to the window's queue with the keys behind it.
#include "text/typing.h"

#include "text/edit.h"
#include "text/tcmove.h"
#include "text/tdraw.h"
#include "text/undo.h"

#include "stories/storycmds.h"
#include "plat/exec.h"
#include "plat/intuition.h"
#include "plat/keymap.h"
#include "plat/stubs/qvshell.h"

namespace {

enum State { S_DONE, S_KEY, S_REPLY, S_NEXT, S_GROW, S_DELSEL, S_DRAIN, S_CORRECT };

constexpr LONG kBuf = 32;

struct Loop {
    struct WinContext *wc;
    struct te *te;
    struct CTAppData *ad;
    struct List list;
    struct IntuiMessage *msg = nullptr;
    State state = S_DONE;
    LONG pending = 0;
    WORD selAction = UA_DELETE;
    bool taken = false, changed = false, again = false, tabDone = false, armed = false, corrected = false;

    bool selection() const { return te->te_CaretMode == TCM_SELECT; }
    bool control() const { return (msg->Qualifier & IEQUALIFIER_CONTROL) != 0; }
    State afterKey() const { return taken ? S_REPLY : S_NEXT; }
    LONG mapKey() { return MapKeyMsg(msg, reinterpret_cast<STRPTR>(wc->wc_KeyBuf + pending), kBuf - pending); }
    bool correctOn() { return !corrected && ad && ad->ad_Prefs.dp_ACFlags != 0; }
    void reply() {
        if (msg && taken) ReplyMsg(&msg->ExecMessage);
        msg = nullptr;
        taken = false;
    }
};

void redrawCaretLine(struct te *te) {
    struct TextLine *line = te->te_CaretFrom.Line;
    if (!line) return;
    if (te->te_Flags & TEF_STORY) {
        stg_SetFrame(te, line->tlFrame);
        te->te_Flags |= TEF_SHOWCARET;
        tg_RedrawStoryLines(te, line, nullptr);
    } else {
        tg_RedrawFromLine(te, line, 1, 1, 0);
    }
}

// What Control with a key maps to that is never typed: a control character, or a letter (the letter keys
// give control codes with Control held; another keymap may give the letter itself). Control with the cursor
// keys, Return and Backspace are handled before a key is mapped, as editing keys.
bool controlCode(const UBYTE *chars, LONG n) {
    for (LONG i = 0; i < n; ++i) {
        const UBYTE c = chars[i];
        if (c < 32 || c == 127 || (c >= 128 && c < 160)) return true;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7)) return true;
    }
    return false;
}

void key(Loop &L) {
    L.state = L.afterKey();
    const UWORD code = L.msg->Code;
    if (code & IECODE_UP_PREFIX) return;
    if (rt_KeyKind(code, L.msg->Qualifier) == KEYKIND_COMMAND) return;   // an Amiga key that took no menu item
    struct te *te = L.te;
    switch (code) {
    case 0x40:   // Space
        if (L.correctOn()) {
            L.state = S_CORRECT;
            return;
        }
        break;
    case 0x41:   // Backspace
        if (L.pending) L.state = S_GROW;
        else if (L.selection()) {
            L.state = S_DELSEL;
            L.selAction = UA_DELETE;
        } else {
            const LONG u = und_Begin(L.ad, UA_DELETE, und_TextHook, 1, nullptr);
            if (u) {
                tg_ShrinkPara(te, 0);
                if (u == 2) und_End(L.ad, 0);
                L.changed = true;
            }
        }
        return;
    case 0x42:   // Tab: inserted alone (with Control it is no text)
        if (L.pending) L.state = S_GROW;
        else if (L.control()) return;
        else if (L.tabDone) L.tabDone = false;
        else {
            const LONG n = L.mapKey();
            if (n < 0) {
                L.state = S_DRAIN;
            } else {
                L.pending += n;
                L.tabDone = true;
                L.state = S_GROW;
            }
        }
        return;
    case 0x43:
    case 0x44:   // Enter, Return
        if (L.correctOn()) L.state = S_CORRECT;
        else if (L.pending) L.state = S_GROW;
        else if (L.selection()) {
            L.again = true;
            L.state = S_DELSEL;
            L.selAction = UA_TYPING;
        } else {
            const LONG u = und_Begin(L.ad, UA_TYPING, und_TypingHook, 0, nullptr);
            if (u) {
                te_NewParagraph(te, 0);
                if (u == 2) und_End(L.ad, 0);
                L.changed = true;
            }
        }
        return;
    case 0x45:   // Escape
        if (L.pending) L.state = S_GROW;
        else DisplayBeep(nullptr);
        return;
    case 0x46:   // Delete: one step right, then as Backspace
        if (L.pending) L.state = S_GROW;
        else if (L.selection()) {
            L.state = S_DELSEL;
            L.selAction = UA_DELETE;
        } else {
            const LONG u = und_Begin(L.ad, UA_DELETE, und_TextHook, 2, nullptr);
            if (u) {
                if (tmv_NextChar(te)) {
                    struct TextCaret *c = &te->te_CaretFrom;
                    c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
                    tg_ShrinkPara(te, 1);
                } else {
                    redrawCaretLine(te);
                }
                if (u == 2) und_End(L.ad, 0);
                L.changed = true;
            }
        }
        return;
    default:
        break;
    }
    if (code >= 0x4C && code <= 0x4F) {
        if (L.pending) L.state = S_GROW;
        else tmv_CursorKey(te, code, L.msg->Qualifier, -1, -1);
        return;
    }
    if ((code >= 0x50 && code <= 0x59) || code == 0x5F) return;   // function keys are menu commands
    const LONG n = L.mapKey();
    if (n < 0) L.state = S_GROW;   // no room: the key is handled after the batch
    else if (L.control() && controlCode(L.wc->wc_KeyBuf + L.pending, n)) return;   // mapped, but never text
    else L.pending += n;
}

// Keys typed ahead that are no text: the Amiga keys and what is held with them, Control and what is held with
// it (the zoom keys), the function keys and Help. They belong to the window's own key handling.
bool notTyped(const struct IntuiMessage *im) {
    const LONG kind = rt_KeyKind(im->Code, im->Qualifier);
    return kind != KEYKIND_TEXT && kind != KEYKIND_QUALIFIER;
}

// The key and every key gathered after it go back to the front of the window's queue, in their order.
void handBack(Loop &L, struct Node *n) {
    AddHead(&L.list, n);
    ReturnWindowMsgs(L.wc->wc_Window, &L.list);
}

void next(Loop &L) {
    struct Node *n = RemHead(&L.list);
    if (!n && L.wc->wc_Window && GatherWindowMsgs(L.wc->wc_Window, &L.list)) n = RemHead(&L.list);
    if (n && notTyped(reinterpret_cast<struct IntuiMessage *>(n))) {
        handBack(L, n);
        n = nullptr;
    }
    if (n) {
        L.msg = reinterpret_cast<struct IntuiMessage *>(n);
        L.taken = true;
        L.state = S_KEY;
    } else {
        L.msg = nullptr;
        L.state = L.pending ? S_GROW : S_DONE;
    }
}

void grow(Loop &L) {
    rt_Debug("DCSTATE_GROWKEYS..\n");
    L.state = L.msg ? S_KEY : S_DONE;
    const LONG u = und_Begin(L.ad, UA_TYPING, und_TypingHook, 0, nullptr);
    if (u) {
        if (L.selection() && tcb_DeleteSel(L.te)) {
            L.state = S_DRAIN;
            return;
        }
        L.wc->wc_KeyCount = UWORD(L.pending);
        tg_GrowKeys(L.te);
        if (u == 2) und_End(L.ad, 0);
        L.changed = true;
    }
    L.pending = 0;
}

void deleteSelection(Loop &L) {
    if (L.again) {
        L.state = S_KEY;
        L.again = false;
    } else {
        L.state = L.afterKey();
    }
    L.changed = true;
    const bool typing = L.selAction == UA_TYPING;
    const LONG u = typing ? und_Begin(L.ad, UA_TYPING, und_TypingHook, 0, nullptr)
                          : und_Begin(L.ad, UA_DELETE, und_TextHook, 3, nullptr);
    if (!u) return;
    if (tcb_DeleteSel(L.te)) {
        L.state = S_DRAIN;
        return;
    }
    if (u == 2) und_End(L.ad, 0);
}

void autoCorrect(Loop &L) {
    if (L.armed) {
        L.armed = false;
        L.pending = tac_AutoCorrect(L.ad, L.te, L.wc->wc_KeyBuf, &L.wc->wc_KeyCount);
        if (L.pending < 0 || L.pending > kBuf) L.pending = 0;
        L.corrected = true;
        L.state = S_KEY;
        return;
    }
    if (L.pending) L.state = S_GROW;
    else if (L.selection()) {
        L.again = true;
        L.state = S_DELSEL;
        L.selAction = UA_TYPING;
    }
    L.armed = true;
}

void drain(Loop &L) {
    L.reply();
    while (struct Node *n = RemHead(&L.list)) ReplyMsg(&reinterpret_cast<struct IntuiMessage *>(n)->ExecMessage);
    L.state = S_DONE;
}

} // namespace

LONG te_KeyInput(struct WinContext *wc, struct te *te, struct IntuiMessage *first) {
    if (!wc || !te) return 0;
    Loop L{};
    L.wc = wc;
    L.te = te;
    L.ad = te_AppData(te);
    InitList(&L.list);
    L.msg = first;
    L.state = first ? S_KEY : S_NEXT;
    ms_SetPointer(wc, 14);
    ms_MoveRulerMarkers(wc, -1, 0);
    while (L.state != S_DONE) {
        switch (L.state) {
        case S_KEY: key(L); break;
        case S_REPLY:
            L.reply();
            L.state = S_NEXT;
            break;
        case S_NEXT:
            if (!L.taken) L.msg = nullptr;   // the caller's first message is never replied here
            next(L);
            break;
        case S_GROW: grow(L); break;
        case S_DELSEL: deleteSelection(L); break;
        case S_DRAIN: drain(L); break;
        case S_CORRECT: autoCorrect(L); break;
        case S_DONE: break;
        }
    }
    // a message still in hand (a drain ends the loop with none) was the caller's or has been replied
    if (L.changed && te->te_EditHook) te->te_EditHook(wc, te);
    return L.changed ? 1 : 0;
}
