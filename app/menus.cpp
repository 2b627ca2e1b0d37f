// Changing the strip in place: the User menu's items with their function-key labels, one item relabelled,
// a separator bar; and the function-key slot arithmetic the labels use.
#include "app/menus.h"
#include "app/cmd.h"
#include "app/loctables.h"
#include "app/window.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

// Keeps the function-key labels and the attached menu strip in step with the user's entries. A
// slot is the key number from 0 to 9 plus ten times a qualifier group, in which Alt counts 1,
// Shift 2 and Control 4: key 2 with Shift and Control is slot 62. The second function turns a slot
// back into qualifiers, and the label formatter builds on it. Both functions that edit the strip
// detach it from the window first and attach it again at the end, because Intuition must not see a
// strip while its items change.
extern "C" WORD ctm_FKeyOffset(LONG key, UWORD qual) {
    const int group = ((qual & 0x30) ? 1 : 0) + ((qual & 0x03) ? 2 : 0) + ((qual & 0x08) ? 4 : 0);
    return WORD(key + 10 * group);
}

// Gives one bit for each qualifier, the left key's, even if the slot was made with the right one.
// Slot 62 has group 6 and so gives 0x09, Shift and Control.
extern "C" UWORD ctm_GetFKeyOffsetQualifier(WORD slot) {
    const int g = slot / 10;
    return UWORD(((g & 1) ? 0x10 : 0) | ((g & 2) ? 0x01 : 0) | ((g & 4) ? 0x08 : 0));
}

// The buffer must hold MNU_FKEY_LABEL bytes and outlive the use of nm, which only points to it. A
// negative slot means no key and leaves the buffer untouched. Slot 62 gets the Control and Shift
// texts, then 62 % 10 + 1 = 3.
extern "C" void mnu_FormatFKey(struct NewMenu *nm, char *buffer, WORD slot) {
    if (slot < 0) {
        nm->nm_Flags &= UWORD(~NM_COMMANDSTRING);
        nm->nm_CommKey = nullptr;
        return;
    }
    nm->nm_Flags |= NM_COMMANDSTRING;
    nm->nm_CommKey = buffer;
    const UWORD q = ctm_GetFKeyOffsetQualifier(slot);
    std::snprintf(buffer, MNU_FKEY_LABEL, "%s%s%s", (q & 0x10) ? MenuLiterals[8] : "",
                  (q & 0x08) ? MenuLiterals[9] : "", (q & 0x01) ? MenuLiterals[10] : "");
    const size_t used = std::strlen(buffer);
    std::snprintf(buffer + used, MNU_FKEY_LABEL - used, MenuLiterals[11], long(slot % 10 + 1));
}

extern "C" void mnu_AddBar(struct MenuHandle *handle, ULONG number) {
    struct NewMenu bar = {};
    bar.nm_Type = NM_ITEM;
    bar.nm_Label = NM_BARLABEL;
    AddMenuEntry(handle, number, &bar);
}

extern "C" void mnu_SetFKeyItems(struct WinContext *wc, struct CTAppData *ad, ULONG menuNumber) {
    struct Window *w = wc ? wc->wc_Window : nullptr;
    struct MenuHandle *h = ad ? ad->ad_MenuHandle : nullptr;
    if (!w || !h) return;
    ClearMenuStrip(w);
    const ULONG menu = MENUNUM(menuNumber);
    if (menu == 8 && FindMenuItemByNum(h, FULLMENUNUM(menu, NOITEM, NOSUB))) {
        // everything behind "Other": the bar and the former user items
        auto *other = static_cast<struct MenuItem *>(FindMenuItemByNum(h, FULLMENUNUM(menu, 0, NOSUB)));
        if (other && other->NextItem) {
            FreeMenuItems(h, other->NextItem);
            // The items behind it are freed, so the link must go before anything walks the chain
            // again.
            other->NextItem = nullptr;
        }
        auto *entries = &ad->ad_Prefs.dp_MacroPrefs.pl_List;
        // In an Exec list the last real node is followed by a tail without successor, so a head
        // without one means an empty list. Then no bar is added either.
        if (entries->mlh_Head && entries->mlh_Head->mln_Succ) {
            mnu_AddBar(h, FULLMENUNUM(menu, 0, NOSUB));
            char keys[MNU_USER_MAX][MNU_FKEY_LABEL];
            int k = 1;
            for (struct MinNode *n = entries->mlh_Head; n->mln_Succ && k <= MNU_USER_MAX; n = n->mln_Succ, k++) {
                // The node's name field holds a pointer to the entry, not a text.
                auto *e = reinterpret_cast<struct UserMenuEntry *>(reinterpret_cast<struct Node *>(n)->ln_Name);
                struct NewMenu nm = {};
                nm.nm_Type = NM_ITEM;
                nm.nm_Label = e->ume_Name;
                nm.nm_UserData = reinterpret_cast<APTR>(IPTR(CMD_USERMENUITEM));
                mnu_FormatFKey(&nm, keys[k - 1], e->ume_KeySlot);
                // The bar was added behind item 0 and is now item 1, so entry k goes in behind
                // item k.
                AddMenuEntry(h, FULLMENUNUM(menu, k, NOSUB), &nm);
            }
            LayoutMenuItems(h, menu);
        }
    }
    SetMenuStrip(w, h->mh_Strip);
}

extern "C" void mnu_RelabelItem(struct WinContext *wc, struct CTAppData *ad, CONST_STRPTR label, CONST_STRPTR key,
                                ULONG userData, ULONG menu, ULONG item, ULONG sub) {
    struct Window *w = wc ? wc->wc_Window : nullptr;
    struct MenuHandle *h = ad ? ad->ad_MenuHandle : nullptr;
    if (!w || !h || !FindMenuItemByNum(h, FULLMENUNUM(menu, NOITEM, NOSUB))) return;
    ClearMenuStrip(w);
    const ULONG number = FULLMENUNUM(menu, item, sub);
    if (auto *old = static_cast<struct MenuItem *>(FindMenuItemByNum(h, number))) {
        struct NewMenu nm = {};
        nm.nm_Type = sub != NOSUB ? NM_SUB : NM_ITEM;
        nm.nm_Label = label;
        nm.nm_CommKey = key;
        // The new item takes over the old one's disabled state, checkability and mutual exclusion,
        // so only label, key and user data change.
        if (!(old->Flags & ITEMENABLED)) nm.nm_Flags |= NM_ITEMDISABLED;
        if (old->Flags & CHECKIT) nm.nm_Flags |= CHECKIT;
        // Without COMMSEQ the old item had no single-letter shortcut, so its key is a text to be
        // shown as it stands.
        if (key && !(old->Flags & COMMSEQ)) nm.nm_Flags |= NM_COMMANDSTRING;
        nm.nm_MutualExclude = old->MutualExclude;
        nm.nm_UserData = reinterpret_cast<APTR>(IPTR(userData));
        // The replacement goes in while the old item still holds the number; the removal that
        // follows then takes out the old one.
        AddMenuEntry(h, number, &nm);
        RemoveMenuEntry(h, number);
        if (sub != NOSUB) LayoutSubItems(h, FULLMENUNUM(menu, item, NOSUB));
        else LayoutMenuItems(h, menu);
    }
    // no pick may name the replaced item; typed keys stay queued
    StripWindowMsgs(w, IDCMP_MENUPICK);
    SetMenuStrip(w, h->mh_Strip);
    // a press waiting on its verify goes on only now, so it opens the new strip rather than finding none
    StripWindowMsgs(w, IDCMP_MENUVERIFY);
}
