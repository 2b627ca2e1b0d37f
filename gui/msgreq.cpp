// The message requesters: errors, the easy question requester, the missing-font questions.
#include "gui/msgreq.h"
#include "gui/modal.h"
#include "fileio/docfonts.h"
#include "sections/sections.h"
#include "plat/calllog.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"
#include "reqtext.h"

#include <cstring>
#include <string>

namespace {

using gui_text::append;
using gui_text::text;


// Asks the user what to do about a font that is missing and turns the answer into a result code, a
// chosen font or a stored choice. mr_AskMissingFont builds its texts on the stack and returns a
// button number. mr_ChooseReplacementFont runs the chooser held in g_chooseFont, or ctf_ChooseFont
// while that is null. mr_ListRequest runs a modal requester: its init hook builds the list and
// installs an end hook, which leaves the choice in the document's ad_FontChoice.
ChooseFontFunc g_chooseFont = nullptr;

} // namespace

UWORD mr_AskMissingFont(struct WinContext *wc, const struct FontName *font, WORD offer_select) {
    CONST_STRPTR const *fm = const_cast<CONST_STRPTR const *>(FontMsgStrings);
    const char *quote = reinterpret_cast<const char *>(text(fm, reinterpret_cast<CONST_STRPTR>("MSGTEXT"), 1));
    // Zeroed because append finds the end of the text with strlen before it writes.
    char line[MISSINGFONT_LINE_SIZE] = {0};
    // the record comes from a file: its fields are read within their sizes
    append(line, sizeof line, quote, sizeof line);
    append(line, sizeof line, font->fn_Path, strnlen(font->fn_Path, sizeof font->fn_Path));
    append(line, sizeof line, font->fn_Name, strnlen(font->fn_Name, sizeof font->fn_Name));
    append(line, sizeof line, quote, sizeof line);
    CONST_STRPTR bt = reinterpret_cast<CONST_STRPTR>("BUTTONTEXT");
    // A null ends the table, so text() answers "" for a missing string rather than cutting the
    // table short. The descriptor points at this array and at line, so both must live until the
    // requester returns.
    CONST_STRPTR table[] = {reinterpret_cast<CONST_STRPTR>("BT"),
                            text(fm, bt, 0),
                            text(fm, bt, 1),
                            text(fm, bt, 2),
                            reinterpret_cast<CONST_STRPTR>("T"),
                            text(fm, reinterpret_cast<CONST_STRPTR>("MSGTEXT"), 0),
                            reinterpret_cast<CONST_STRPTR>(line),
                            nullptr};
    struct MessageDesc d;
    std::memset(&d, 0, sizeof d);
    const bool three = offer_select != 0;
    d.md_Buttons = three ? 3 : 2;
    // Three buttons take texts 0, 1, 2; two buttons take texts 1 and 2, leaving out text 0.
    for (int i = 0; i < d.md_Buttons; i++) d.md_ButtonIndex[i] = WORD(three ? i : i + 1);
    d.md_Lines = 1;
    d.md_Table = table;
    d.md_TitleSection = reinterpret_cast<CONST_STRPTR>("T");
    d.md_TitleIndex = 0;
    d.md_ButtonSection = reinterpret_cast<CONST_STRPTR>("BT");
    d.md_LineSection = reinterpret_cast<CONST_STRPTR>("T");
    d.md_LineIndex[0] = 1;
    const LONG answer = DoMessageRequester(wc, &d);
    // a requester that could not show is "Use Default", so a retry loop always ends
    if (answer < 0 || answer >= d.md_Buttons) return three ? MFA_DEFAULT3 : MFA_DEFAULT2;
    // This is the button's position, not its text: with two buttons, 0 stands for text 1. The
    // caller must read it by the same offer_select it passed.
    return UWORD(answer);
}

void mr_SetChooseFontSeam(ChooseFontFunc fn) { g_chooseFont = fn; }

UWORD mr_ChooseReplacementFont(struct WinContext *wc, struct FontName *font) {
    ChooseFontFunc choose = g_chooseFont ? g_chooseFont : ctf_ChooseFont;
    const WORD r = choose(wc, com_DocData(wc), font, 1);
    if (r == DOCFONT_CANTOPEN) crsec_CantOpenMsg(wc);
    // DOCFONT_NOTINTABLE counts as a font chosen, though it need not be among the results from 0
    // up.
    return r >= 0 || r == DOCFONT_NOTINTABLE ? 1 : 0;
}

UWORD mr_ListRequestInit(struct WinContext *requester, struct RequesterLayout *layout, APTR hook_data) {
    struct TemplateEntry entry;
    struct ObjectGroup *group = InitRequesterGroup(requester, &entry, 2, 0, -1, ROWSTYLE_OK);
    if (!group) return 0;
    requester->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(mr_ListRequestPick);
    struct LayoutSpec spec;
    SetLayoutSpec(&spec, 3, 6, 0);
    // The entry already served InitRequesterGroup; clearing it keeps old fields out of the list's
    // description.
    std::memset(&entry, 0, sizeof entry);
    entry.te_Kind = OBJK_FIELDS;
    entry.te_W1 = FIELDF_CHOICE;
    entry.te_W2 = 3;
    entry.te_W3 = 5;
    entry.te_StringTable = const_cast<CONST_STRPTR const *>(FontMsgStrings);
    entry.te_Section = reinterpret_cast<CONST_STRPTR>("MSGTEXT");
    entry.te_Value = 0;
    entry.te_Aux1 = -1;
    entry.te_Aux2 = -1;
    entry.te_Spec = &spec;
    if (!AddGroupObject(group, &entry)) return 0;
    // The size is read after the list has joined the group, since the requester is laid out from
    // it.
    layout->rl_Width = group->og_Width;
    layout->rl_Height = group->og_Height;
    FinishRequesterLayout(requester, layout, hook_data);
    requester->wc_GUI.gui_ObjectsReady = 1;
    return 1;
}

UWORD mr_ListRequestPick(struct EndCheckMsg *msg) {
    struct WinContext *req = msg->ecm_Requester;
    auto *group = static_cast<struct ObjectGroup *>(req->wc_GUI.gui_Group);
    struct RequesterObject *list = msg->ecm_Object;
    // When the message names no object, the group's second one is taken, which needs a count of at
    // least 2.
    if (!list && group && group->og_Count > 1) list = group->og_Objects[1];
    struct CTAppData *ad = com_DocData(req);
    // The low byte is kept: a value of 258 would be stored as 2.
    if (ad && list) ad->ad_FontChoice = UBYTE(list->ro_Value & 0xFF);
    return 0;
}

UWORD mr_ListRequest(struct WinContext *wc) {
    struct RequesterDesc d;
    std::memset(&d, 0, sizeof d);
    d.rd_StringTable = const_cast<CONST_STRPTR const *>(FontMsgStrings);
    d.rd_Section = reinterpret_cast<CONST_STRPTR>("MSGTEXT");
    d.rd_TitleIndex = 4;
    d.rd_InitHook = reinterpret_cast<APTR>(mr_ListRequestInit);
    return com_DoModal(wc, &d);
}
