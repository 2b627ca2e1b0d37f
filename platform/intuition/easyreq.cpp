// System requesters: EasyRequestArgs and friends, AutoRequest. The scripted-answer queue is asked first; in
// test mode an unscripted requester ends at once as if cancelled; otherwise a requester window is shown.
#include "intuition/internal.h"

#include "plat/keymap.h"
#include "plat/reqscript.h"

#include <cctype>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt::intui {

namespace {

// Asks the user a question in a window with a row of buttons and returns the answer as a number.
// EasyRequestArgs formats the text and tries the answers that need no window; failing those, it
// builds the window, waits in SysReqHandler and frees it, in that order. An EasyWin owns the
// strings, gadgets and borders that the open window points into, so it must outlive the window.
// g_easy holds these records by window and is accessed under Lock(). AutoRequest turns its text
// records into format strings and goes the same way.
struct EasyWin {
    std::vector<std::string> lines, buttons;
    // Runs parallel to buttons: the index of a matching key is the button's position from the
    // left.
    std::vector<char> keys;   // per button: the key marked in its label ("_Yes": 'y'), 0 none
    std::vector<struct Gadget> gadgets;
    std::vector<struct IntuiText> texts;
    std::vector<struct Border> borders;         // per button: the raised bevel, shine then shadow
    std::vector<std::array<WORD, 6>> corners;   // their points
    std::string title;
};

std::map<struct Window *, std::unique_ptr<EasyWin>> g_easy;

// Zero bytes are dropped, so a terminator passed by the formatter does not end up inside the
// string.
void appendChar(UBYTE c, APTR data) {
    if (c) static_cast<std::string *>(data)->push_back(char(c));
}

// Formats `fmt` over the argument slots; answers the slots after the ones used.
APTR format(CONST_STRPTR fmt, APTR args, std::string &out) {
    // No format uses no slots, so the next format starts at the same argument.
    if (!fmt) return args;
    // Stands in for missing arguments with zeroed slots. It is static because the returned pointer
    // may lie inside it and is used for the next format call.
    static IPTR none[16];
    return RawDoFmt(fmt, args ? args : none, appendChar, &out);
}

// The result has one part more than there are separators, so it is not empty: "Yes|No" gives 2
// parts and "" gives one empty part. The button count is therefore at least 1.
std::vector<std::string> split(const std::string &s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    parts.push_back(cur);
    return parts;
}

// "_" before a character of a label marks that character's key: the mark is not drawn.
char takeKeyMark(std::string &label) {
    const size_t at = label.find('_');
    // Without a mark, or with "_" as the last character, the label stays as it is and has no key.
    if (at == std::string::npos || at + 1 >= label.size()) return 0;
    // After the erase the marked character sits at the same index: "_Yes" becomes "Yes" and
    // label[0] gives 'y'.
    label.erase(at, 1);
    return char(std::tolower(static_cast<unsigned char>(label[at])));
}

// Button k of n counted from the left → the requester's answer (rightmost 0, the others 1..n-1).
LONG answerFor(LONG k, LONG n) {
    // Three buttons answer 1, 2, 0 from left to right; a lone button answers 0, and so does an
    // index out of range.
    if (k < 0 || k >= n - 1) return 0;
    return k + 1;
}

} // namespace

} // namespace rt::intui

using namespace rt::intui;

// Opens the window without waiting for an answer. Null comes back for a null es, no screen or a
// failed open; a window that is returned must go to FreeSysRequest, which also drops its record.
extern "C" struct Window *BuildEasyRequestArgs(struct Window *window, const struct EasyStruct *es, ULONG idcmp,
                                               const APTR args) {
    if (!es) return nullptr;
    auto ew = std::make_unique<EasyWin>();
    std::string body, gads;
    // The button format goes on with the argument slots the text format left over, so the text has
    // to be formatted first.
    APTR rest = format(es->es_TextFormat, args, body);
    format(es->es_GadgetFormat, rest, gads);
    ew->lines = split(body, '\n');
    ew->buttons = split(gads, '|');
    // Marks are taken out before the labels are measured, so the widths fit what is drawn.
    for (std::string &b : ew->buttons) ew->keys.push_back(takeKeyMark(b));
    ew->title = es->es_Title ? reinterpret_cast<const char *>(es->es_Title) : "System Request";
    struct Screen *screen = window ? window->WScreen : nullptr;
    ScreenRec *sr = screen ? RecOf(screen) : DefaultScreen();
    if (!sr) return nullptr;
    struct TextFont *font = sr->font;
    const LONG lineH = (font ? font->tf_YSize : 8) + 2;
    // A scratch RastPort with the screen's font measures the strings, since there is no window
    // yet.
    struct RastPort rp;
    InitRastPort(&rp);
    if (font) SetFont(&rp, font);
    LONG textW = 0;
    for (const std::string &l : ew->lines)
        textW = std::max<LONG>(textW, TextLength(&rp, reinterpret_cast<CONST_STRPTR>(l.c_str()), ULONG(l.size())));
    const LONG n = LONG(ew->buttons.size());
    std::vector<LONG> bw(static_cast<size_t>(n));
    LONG buttonsW = 0;
    for (LONG i = 0; i < n; i++) {
        // The 16 extra pixels leave 8 on each side of the label, matching LeftEdge 8 of its text
        // below. The sum adds 8 more per button as spacing.
        bw[size_t(i)] = TextLength(&rp, reinterpret_cast<CONST_STRPTR>(ew->buttons[size_t(i)].c_str()),
                                   ULONG(ew->buttons[size_t(i)].size())) + 16;
        buttonsW += bw[size_t(i)] + 8;
    }
    DeinitRastPort(&rp);
    // The wider of text and button row decides, capped at the screen width less 16. Text of 200
    // and buttons of 40 and 32 (buttonsW 88) give max(224, 104) = 224.
    const LONG innerW = std::min<LONG>(std::max(textW + 24, buttonsW + 16), sr->scr->Width - 16);
    const LONG innerH = LONG(ew->lines.size()) * lineH + lineH + 24;
    // The vectors get their full size before addresses of their elements are taken; growing them
    // later would move the elements and leave gadgets, texts and borders pointing at freed memory.
    ew->gadgets.resize(size_t(n));
    ew->texts.resize(size_t(n));
    ew->borders.resize(size_t(n) * 2);
    ew->corners.resize(size_t(n) * 2);
    LONG x = 8;
    // Spreads the buttons over the row, at least 8 apart. With innerW 224 and buttons of 40 and 32
    // the gap is (224 - 16 - 72) / 1 = 136, so the second starts at x 8 + 40 + 136 = 184 and ends
    // at 216, 8 short of the width.
    const LONG gap = n > 1 ? std::max<LONG>(8, (innerW - 16 - (buttonsW - 8 * n)) / (n - 1)) : 0;
    for (LONG i = 0; i < n; i++) {
        struct Gadget &g = ew->gadgets[size_t(i)];
        struct IntuiText &t = ew->texts[size_t(i)];
        t = {};
        t.FrontPen = UBYTE(sr->pens[TEXTPEN]);
        t.DrawMode = JAM1;
        t.LeftEdge = 8;
        t.TopEdge = 2;
        t.IText = reinterpret_cast<UBYTE *>(const_cast<char *>(ew->buttons[size_t(i)].c_str()));
        g = {};
        g.LeftEdge = WORD(x + 4);
        // Counted from the window's bottom edge through GFLG_RELBOTTOM: with lineH 10 this is -16,
        // which GadgetBox turns into Height - 17.
        g.TopEdge = WORD(-(lineH + 6));
        g.Width = WORD(bw[size_t(i)]);
        g.Height = WORD(lineH + 2);
        g.Flags = GFLG_GADGHCOMP | GFLG_RELBOTTOM;
        g.Activation = GACT_RELVERIFY;
        g.GadgetType = GTYP_BOOLGADGET;
        g.GadgetText = &t;
        // drawn as a button: a raised bevel, light top and left, dark bottom and right
        const WORD gw = WORD(bw[size_t(i)] - 1), gh = WORD(lineH + 1);
        std::array<WORD, 6> &light = ew->corners[size_t(i) * 2], &dark = ew->corners[size_t(i) * 2 + 1];
        // The light line runs from bottom left over top left to top right; the dark one starts one
        // pixel in and stops one pixel short, leaving those two corners light.
        light = {0, gh, 0, 0, gw, 0};
        dark = {1, gh, gw, gh, gw, 1};
        struct Border &b0 = ew->borders[size_t(i) * 2], &b1 = ew->borders[size_t(i) * 2 + 1];
        b0 = {};
        b0.FrontPen = UBYTE(sr->pens[SHINEPEN]);
        b0.DrawMode = JAM1;
        b0.Count = 3;
        b0.XY = light.data();
        b0.NextBorder = &b1;
        b1 = b0;
        b1.FrontPen = UBYTE(sr->pens[SHADOWPEN]);
        b1.XY = dark.data();
        // The copy also took over b0's link, which points at b1 itself; without this reset
        // DrawBorder would go round for ever.
        b1.NextBorder = nullptr;
        g.GadgetRender = &b0;
        // The ID is the finished answer, so SysReqHandler can return it without a lookup.
        g.GadgetID = UWORD(answerFor(i, n));
        g.NextGadget = i + 1 < n ? &ew->gadgets[size_t(i) + 1] : nullptr;
        x += bw[size_t(i)] + (n > 1 ? gap : 0);
    }
    // Centred across the screen, with a third of the spare height above. The caller's extra IDCMP
    // classes are added to the two the handler deals with itself.
    struct TagItem tags[] = {{WA_InnerWidth, IPTR(innerW)},
                             {WA_InnerHeight, IPTR(innerH)},
                             {WA_Left, IPTR(std::max<LONG>(0, (sr->scr->Width - innerW) / 2))},
                             {WA_Top, IPTR(std::max<LONG>(0, (sr->scr->Height - innerH) / 3))},
                             {WA_Title, IPTR(ew->title.c_str())},
                             {WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_ACTIVATE | WFLG_RMBTRAP},
                             {WA_IDCMP, IDCMP_GADGETUP | IDCMP_RAWKEY | idcmp},
                             {WA_AutoAdjust, TRUE},
                             {WA_CustomScreen, IPTR(sr->scr)},
                             {ULONG(n > 0 ? WA_Gadgets : TAG_IGNORE), IPTR(ew->gadgets.data())},
                             {TAG_DONE, 0}};
    struct Window *w = OpenWindowTagList(nullptr, tags);
    if (!w) return nullptr;
    for (size_t i = 0; i < ew->lines.size(); i++) {
        struct IntuiText it {};
        it.FrontPen = UBYTE(sr->pens[TEXTPEN]);
        it.DrawMode = JAM1;
        it.IText = reinterpret_cast<UBYTE *>(const_cast<char *>(ew->lines[i].c_str()));
        PrintIText(w->RPort, &it, w->BorderLeft + 12, w->BorderTop + 8 + LONG(i) * lineH);
    }
    RefreshGList(w->FirstGadget, w, nullptr, -1);
    Guard g(Lock());
    // Only the owning pointer moves, not the EasyWin, so the addresses the window holds stay
    // valid.
    g_easy[w] = std::move(ew);
    return w;
}

// Returns the button's answer, -1 for a missing window or port or for a message of another class,
// and -2 if waitInput is false and no message is left. Keys that press no button are consumed and
// the loop goes on.
extern "C" LONG SysReqHandler(struct Window *window, ULONG *idcmpPtr, BOOL waitInput) {
    if (!window || !window->UserPort) return -1;
    for (;;) {
        auto *im = reinterpret_cast<struct IntuiMessage *>(GetMsg(window->UserPort));
        if (!im) {
            if (!waitInput) return -2;
            WaitPort(window->UserPort);
            continue;
        }
        // Everything needed is copied before ReplyMsg, because the message may be freed as soon as
        // it is replied.
        const ULONG cls = im->Class;
        const UWORD code = im->Code;
        auto *gad = static_cast<struct Gadget *>(im->IAddress);
        struct InputEvent ie {};
        ie.ie_Class = IECLASS_RAWKEY;
        ie.ie_Code = code;
        // Only shift and caps lock are passed on, so other qualifiers do not change the character
        // the key maps to.
        ie.ie_Qualifier = UWORD(im->Qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT | IEQUALIFIER_CAPSLOCK));
        ReplyMsg(&im->ExecMessage);
        switch (cls) {
        case IDCMP_GADGETUP: return gad ? gad->GadgetID : 0;
        case IDCMP_RAWKEY:
            if (code == 0x45) return 0;   // Esc: the rightmost answer
            // These two codes give the leftmost answer: 1 if there are several buttons, 0 if there
            // is just one, in line with answerFor.
            if (code == 0x44 || code == 0x43) {
                Guard g(Lock());
                auto it = g_easy.find(window);
                return it != g_easy.end() && it->second->buttons.size() > 1 ? 1 : 0;
            }
            if (!(code & IECODE_UP_PREFIX)) {   // a marked key presses its button
                char ch[4];
                if (MapRawKey(&ie, reinterpret_cast<STRPTR>(ch), sizeof ch, nullptr) != 1) break;
                const char key = char(std::tolower(static_cast<unsigned char>(ch[0])));
                Guard g(Lock());
                auto it = g_easy.find(window);
                // A button without a mark has key 0, so a zero character must not get as far as
                // the comparison.
                if (it == g_easy.end() || !key) break;
                const std::vector<char> &keys = it->second->keys;
                // If two buttons carry the same key, the leftmost wins.
                for (size_t i = 0; i < keys.size(); i++)
                    if (keys[i] == key) return answerFor(LONG(i), LONG(keys.size()));
            }
            break;
        default:
            // Another class ends the call and is reported through the pointer, if there is one.
            if (idcmpPtr) *idcmpPtr = cls;
            return -1;
        }
    }
}

extern "C" void FreeSysRequest(struct Window *window) {
    if (!window) return;
    // Declared outside the locked block so that the record is destroyed at the end of the
    // function, after CloseWindow; the window's title and gadgets point into it until then.
    std::unique_ptr<EasyWin> ew;
    {
        Guard g(Lock());
        auto it = g_easy.find(window);
        if (it != g_easy.end()) {
            ew = std::move(it->second);
            g_easy.erase(it);
        }
    }
    CloseWindow(window);
}

extern "C" LONG EasyRequestArgs(struct Window *window, const struct EasyStruct *es, ULONG *idcmpPtr,
                                const APTR args) {
    if (!es) return 0;
    // These strings serve the console, log and script; BuildEasyRequestArgs formats again from the
    // same arguments, as it must strip the key marks itself.
    std::string body, gads;
    APTR rest = format(es->es_TextFormat, args, body);
    format(es->es_GadgetFormat, rest, gads);
    const LONG n = LONG(split(gads, '|').size());
    CONST_STRPTR title = es->es_Title ? es->es_Title : "System Request";
    if (rt_NonInteractive()) {   // a conversion: nobody answers; the text goes to the console
        std::vector<std::string> lines = split(body, '\n');
        // The pointers refer to the strings in lines, which is complete by now and must not change
        // while they are in use.
        std::vector<CONST_STRPTR> ptrs;
        for (const std::string &l : lines) ptrs.push_back(reinterpret_cast<CONST_STRPTR>(l.c_str()));
        rt_ReqSayOnConsole(title, ptrs.data(), ULONG(ptrs.size()));
        return 0;
    }
    rt_ReqLog(RQK_EASY, title, gads.c_str());
    struct rt_ReqAnswer answer;
    // A scripted button is counted from the left and converted like a real one: index 2 of 3
    // answers 0.
    if (rt_ReqScriptTake(RQK_EASY, title, reinterpret_cast<CONST_STRPTR>(body.c_str()), &answer))
        return answerFor(answer.ra_Button, n);
    if (rt_TestMode()) return 0;   // ends as cancelled; the unscripted line fails the test
    // *idcmpPtr is read here as the extra classes to listen for, and SysReqHandler later
    // overwrites it with the class that arrived.
    struct Window *w = BuildEasyRequestArgs(window, es, idcmpPtr ? *idcmpPtr : 0, args);
    if (!w) return -1;
    LONG r = SysReqHandler(w, idcmpPtr, TRUE);
    FreeSysRequest(w);
    return r;
}

extern "C" BOOL AutoRequest(struct Window *window, const struct IntuiText *body, const struct IntuiText *posText,
                            const struct IntuiText *negText, ULONG, ULONG, ULONG, ULONG) {
    std::string text;
    for (const struct IntuiText *t = body; t; t = t->NextText) {
        // A record without text still adds its line break once there is text before it, leaving a
        // blank line.
        if (!text.empty()) text += "\n";
        if (t->IText) text += reinterpret_cast<const char *>(t->IText);
    }
    std::string buttons;
    if (posText && posText->IText) buttons = reinterpret_cast<const char *>(posText->IText);
    if (negText && negText->IText) {
        if (!buttons.empty()) buttons += "|";
        buttons += reinterpret_cast<const char *>(negText->IText);
    }
    if (buttons.empty()) buttons = "OK";
    // the texts are not format strings: escape the per-cent signs
    auto escape = [](const std::string &s) {
        std::string o;
        for (char c : s) {
            if (c == '%') o += '%';
            o += c;
        }
        return o;
    };
    // "50%" becomes "50%%", which the formatter prints as "50%". Both strings must live until the
    // call returns, since es only points at them.
    const std::string b = escape(text), g = escape(buttons);
    struct EasyStruct es = {sizeof(struct EasyStruct), 0, "System Request", b.c_str(), g.c_str()};
    // With both records given the left button answers 1, which is TRUE; otherwise the single
    // button answers 0 and that counts as TRUE. A window that fails to open gives -1, hence FALSE.
    const bool twoButtons = posText && negText;
    return EasyRequestArgs(window, &es, nullptr, nullptr) == (twoButtons ? 1 : 0) ? TRUE : FALSE;
}
