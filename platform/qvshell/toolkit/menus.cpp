// Menu strips built from NewMenu tables, laid out in a font, and the handle operations the program uses to
// change them: find, insert behind, remove, lay out again, free chains, and set check marks and enabling.
//
// Every Menu and MenuItem is its own block with the entry's user data right after the record (what
// GTMENU_USERDATA / GTMENUITEM_USERDATA read), its IntuiText and a copy of its label.
#include "core/internal.h"

#include "plat/diskfont.h"
#include "plat/graphics.h"
#include "plat/intuition.h"

#include <algorithm>
#include <cstring>

namespace {

// Intuition is given only the address of mi. As the first member it is also the address of the
// block, which lets blockOf() cast back and lets one FreeBlock() release the item with its texts.
struct ItemBlock {
    struct MenuItem mi;
    APTR userData;          // must follow the record
    struct IntuiText text;
    struct IntuiText key;   // the shortcut, drawn at the right
    char label[80];
    char keyLabel[24];     // a function-key label: "Alt Ctrl « F10" and room
    bool bar;
};
static_assert(offsetof(ItemBlock, userData) == sizeof(struct MenuItem), "user data follows the item");

// Built like ItemBlock: the Menu comes first, so layoutTitles() can get from the menu back to its
// label.
struct MenuBlock {
    struct Menu menu;
    APTR userData;
    char label[64];
};
static_assert(offsetof(MenuBlock, userData) == sizeof(struct Menu), "user data follows the menu");

// attr.ta_Name points at fontName, and the text of each item points at attr. The state must
// therefore stay at its address and outlive the items.
struct HandleState {
    struct TextFont *font;
    struct FontAttr attr;
    char fontName[64];
};

// Valid only for items made by newItem(); a bare MenuItem has no block around it.
ItemBlock *blockOf(struct MenuItem *mi) { return reinterpret_cast<ItemBlock *>(mi); }

void copyLabel(char *dst, size_t size, CONST_STRPTR src) {
    // strncpy() writes no terminator when the source fills the buffer, so the last byte is set by
    // hand: an 80-byte label keeps at most 79 characters. A null source gives an empty label.
    std::strncpy(dst, src ? src : "", size - 1);
    dst[size - 1] = 0;
}

LONG textWidth(HandleState *st, const char *s) {
    if (!s || !*s) return 0;
    // Without a font each character counts as 8 pixels, so "Save" is 32 wide.
    if (!st->font) return LONG(std::strlen(s)) * 8;
    struct RastPort rp;
    InitRastPort(&rp);
    SetFont(&rp, st->font);
    const LONG w = TextLength(&rp, reinterpret_cast<CONST_STRPTR>(s), ULONG(std::strlen(s)));
    DeinitRastPort(&rp);
    return w;
}

// The two extra pixels leave one above the text, matching its TopEdge of 1, and one below.
LONG lineHeight(HandleState *st) { return (st->font ? st->font->tf_YSize : 8) + 2; }

// Makes an item that is linked nowhere and has no position or size yet; layoutChain() must run
// before it can be shown. Null means that the allocation failed.
struct MenuItem *newItem(HandleState *st, const struct NewMenu *nm) {
    auto *b = static_cast<ItemBlock *>(qvs::AllocClear(sizeof(ItemBlock)));
    if (!b) return nullptr;
    b->userData = nm->nm_UserData;
    // NM_BARLABEL is a marker address, not a string. It is compared as a pointer and must not be
    // read as text.
    b->bar = nm->nm_Label == NM_BARLABEL;
    struct MenuItem *mi = &b->mi;
    // a bar is only a line: no highlighting, no check mark, never enabled
    mi->Flags = b->bar ? UWORD(HIGHNONE) : UWORD((nm->nm_Flags & (CHECKIT | CHECKED | MENUTOGGLE)) | HIGHCOMP);
    if (!(nm->nm_Flags & NM_ITEMDISABLED) && !b->bar) mi->Flags |= ITEMENABLED;
    mi->MutualExclude = nm->nm_MutualExclude;
    // MENUNULL ends Intuition's chain of selected items; 0 would be the number of a real item.
    mi->NextSelect = MENUNULL;
    if (!b->bar) {
        copyLabel(b->label, sizeof b->label, nm->nm_Label);
        b->text.FrontPen = 1;
        b->text.DrawMode = JAM1;
        b->text.ITextFont = &st->attr;
        b->text.IText = reinterpret_cast<UBYTE *>(b->label);
        // An item that can be checked starts its text at 18 to leave room for the check mark.
        b->text.LeftEdge = (mi->Flags & CHECKIT) ? 18 : 4;
        b->text.TopEdge = 1;
        mi->ItemFill = &b->text;
        mi->Flags |= ITEMTEXT;
        // A single key becomes a real shortcut that Intuition matches through Command. With
        // NM_COMMANDSTRING the text is only shown, and neither COMMSEQ nor Command is set. The
        // block is allocated cleared, so key Q gives the terminated label "A-Q".
        if (nm->nm_CommKey && nm->nm_CommKey[0] && !(nm->nm_Flags & NM_COMMANDSTRING)) {
            mi->Flags |= COMMSEQ;
            mi->Command = BYTE(nm->nm_CommKey[0]);
            b->keyLabel[0] = 'A';   // the Amiga key, then the key itself
            b->keyLabel[1] = '-';
            b->keyLabel[2] = nm->nm_CommKey[0];
        } else if (nm->nm_CommKey && (nm->nm_Flags & NM_COMMANDSTRING)) {
            copyLabel(b->keyLabel, sizeof b->keyLabel, nm->nm_CommKey);
        }
        if (b->keyLabel[0]) {
            // The copy takes over pen, mode, font and top edge. It must come before the link
            // below, or the key's own NextText would point at itself and the text chain would
            // never end. Its left edge comes from layoutChain().
            b->key = b->text;
            b->key.IText = reinterpret_cast<UBYTE *>(b->keyLabel);
            b->text.NextText = &b->key;
        }
    }
    return mi;
}

// Frees the whole chain from mi on, with the sub-items; null is an empty chain. The successor is
// read before the block goes. To free one item alone, clear its NextItem first.
void freeItems(struct MenuItem *mi) {
    while (mi) {
        struct MenuItem *next = mi->NextItem;
        freeItems(mi->SubItem);
        qvs::FreeBlock(blockOf(mi));
        mi = next;
    }
}

// Stacks a chain of items below each other and gives them one width; the shortcut column is right-aligned.
void layoutChain(HandleState *st, struct MenuItem *first, LONG left, LONG top) {
    const LONG h = lineHeight(st);
    // The first pass finds the widest item and the second gives that width to all of them, so that
    // the highlighting and the shortcut column line up. Bars don't count towards the width but
    // receive it.
    LONG width = 0;
    for (struct MenuItem *mi = first; mi; mi = mi->NextItem) {
        ItemBlock *b = blockOf(mi);
        if (b->bar) continue;
        // Without a font, "Save" with the shortcut "A-S" needs 4 + 32 + 8 = 44, plus 24 + 16 for
        // the key, so 84. If that is the widest item, the key starts at 84 - 24 - 4 = 56.
        LONG w = b->text.LeftEdge + textWidth(st, b->label) + 8;
        if (b->keyLabel[0]) w += textWidth(st, b->keyLabel) + 16;
        if (mi->SubItem) w += 16;
        width = std::max(width, w);
    }
    LONG y = top;
    for (struct MenuItem *mi = first; mi; mi = mi->NextItem) {
        ItemBlock *b = blockOf(mi);
        mi->LeftEdge = WORD(left);
        mi->TopEdge = WORD(y);
        mi->Width = WORD(width);
        mi->Height = WORD(b->bar ? 6 : h);
        if (b->keyLabel[0]) b->key.LeftEdge = WORD(width - textWidth(st, b->keyLabel) - 4);
        y += mi->Height;
    }
}

// The items must be laid out first, as the sub-item chains take their left edge from the new item
// width. They overlap the parent item by 8 pixels.
void layoutMenu(HandleState *st, struct Menu *m) {
    layoutChain(st, m->FirstItem, 0, 0);
    for (struct MenuItem *mi = m->FirstItem; mi; mi = mi->NextItem)
        if (mi->SubItem) layoutChain(st, mi->SubItem, mi->Width - 8, 0);
}

// Titles stand side by side from x = 5. Without a font, "File" is 32 + 16 = 48 wide, and the next
// title starts at 53.
void layoutTitles(HandleState *st, struct Menu *strip) {
    LONG x = 5;
    for (struct Menu *m = strip; m; m = m->NextMenu) {
        auto *b = reinterpret_cast<MenuBlock *>(m);
        m->LeftEdge = WORD(x);
        m->TopEdge = 0;
        m->Width = WORD(textWidth(st, b->label) + 16);
        m->Height = WORD(lineHeight(st));
        x += m->Width;
    }
}

// Answers null for a null handle or a number past the last menu.
struct Menu *menuAt(struct MenuHandle *h, ULONG n) {
    struct Menu *m = h ? h->mh_Strip : nullptr;
    for (ULONG i = 0; m && i < n; i++) m = m->NextMenu;
    return m;
}

// The link that leads to item `number` (item or sub-item), so that it can be cut or inserted behind.
struct MenuItem **linkTo(struct MenuHandle *h, ULONG number, struct MenuItem **parent) {
    // Answers the address of the pointer to the item, not the item, so a caller can cut the first
    // item of a chain in the same way as a later one. Null means that the number names no existing
    // item. *parent becomes the owning item for a sub-item number and null for an item number.
    struct Menu *m = menuAt(h, MENUNUM(number));
    if (!m || ITEMNUM(number) == NOITEM) return nullptr;
    struct MenuItem **link = &m->FirstItem;
    for (ULONG i = 0; *link && i < ITEMNUM(number); i++) link = &(*link)->NextItem;
    if (!*link) return nullptr;
    if (parent) *parent = nullptr;
    if (SUBNUM(number) == NOSUB) return link;
    struct MenuItem *item = *link;
    if (parent) *parent = item;
    link = &item->SubItem;
    for (ULONG i = 0; *link && i < SUBNUM(number); i++) link = &(*link)->NextItem;
    return *link ? link : nullptr;
}

} // namespace

// Builds the strip from a table that ends with NM_END. The handle owns the menus, items, label
// copies and font, and qvs_FreeMenuStrip() releases them together.
extern "C" struct MenuHandle *qvs_CreateMenuStrip(APTR, const struct NewMenu *menus, const struct FontAttr *attr,
                                                  struct QvShellBase *) {
    if (!menus) return nullptr;
    auto *h = static_cast<struct MenuHandle *>(qvs::AllocClear(sizeof(struct MenuHandle)));
    auto *st = static_cast<HandleState *>(qvs::AllocClear(sizeof(HandleState)));
    if (!h || !st) {
        qvs::FreeBlock(h);
        qvs::FreeBlock(st);
        return nullptr;
    }
    h->mh_Private = st;
    if (attr && attr->ta_Name) {
        copyLabel(st->fontName, sizeof st->fontName, attr->ta_Name);
        // Uses the copied name, so the strip doesn't depend on the caller's FontAttr afterwards.
        st->attr = {st->fontName, attr->ta_YSize, attr->ta_Style, attr->ta_Flags};
        st->font = OpenDiskFont(&st->attr);
    }
    // Reached when no font was asked for or it could not be opened. attr is replaced along with
    // the font, since the items draw through attr and the widths are measured with the font.
    if (!st->font) {
        copyLabel(st->fontName, sizeof st->fontName, "topaz.font");
        st->attr = {st->fontName, 8, 0, 0};
        st->font = OpenFont(&st->attr);
    }
    // Each link points at the pointer that the next menu, item or sub-item goes into, so entries
    // are appended in table order without walking the chains.
    struct Menu **menuLink = &h->mh_Strip;
    struct Menu *menu = nullptr;
    struct MenuItem **itemLink = nullptr, **subLink = nullptr;
    struct MenuItem *item = nullptr;
    bool ok = true;
    for (const struct NewMenu *nm = menus; ok && nm->nm_Type != NM_END; nm++) {
        if (nm->nm_Type & NM_IGNORE) continue;
        switch (nm->nm_Type & 0x7F) {
        case NM_TITLE: {
            auto *b = static_cast<MenuBlock *>(qvs::AllocClear(sizeof(MenuBlock)));
            if (!b) {
                ok = false;
                break;
            }
            b->userData = nm->nm_UserData;
            copyLabel(b->label, sizeof b->label, nm->nm_Label == NM_BARLABEL ? "" : nm->nm_Label);
            b->menu.MenuName = reinterpret_cast<BYTE *>(b->label);
            b->menu.Flags = (nm->nm_Flags & NM_MENUDISABLED) ? 0 : MENUENABLED;
            menu = &b->menu;
            *menuLink = menu;
            menuLink = &menu->NextMenu;
            itemLink = &menu->FirstItem;
            // A sub-item that directly follows a title is dropped, rather than added to the last
            // item of the menu before.
            item = nullptr;
            break;
        }
        case NM_ITEM:
            if (!itemLink) break;   // an item before any title has nowhere to go
            item = newItem(st, nm);
            if (!item) {
                ok = false;
                break;
            }
            *itemLink = item;
            itemLink = &item->NextItem;
            subLink = &item->SubItem;
            break;
        case NM_SUB: {
            if (!item || !subLink) break;
            struct MenuItem *sub = newItem(st, nm);
            if (!sub) {
                ok = false;
                break;
            }
            *subLink = sub;
            subLink = &sub->NextItem;
            break;
        }
        default: break;
        }
    }
    // Each block is linked as soon as it exists and its unused pointers are null, so the ordinary
    // free routine can also take down a half-built strip.
    if (!ok) {
        qvs_FreeMenuStrip(h, nullptr);
        return nullptr;
    }
    // Layout waits for the complete table, because one late wide item changes the width of its
    // whole chain.
    layoutTitles(st, h->mh_Strip);
    for (struct Menu *m = h->mh_Strip; m; m = m->NextMenu) layoutMenu(st, m);
    return h;
}

// The strip must no longer be attached to a window, as Intuition would go on using the freed
// records. The state goes after the items because their texts point into it.
extern "C" void qvs_FreeMenuStrip(struct MenuHandle *handle, struct QvShellBase *) {
    if (!handle) return;
    for (struct Menu *m = handle->mh_Strip; m;) {
        struct Menu *next = m->NextMenu;
        freeItems(m->FirstItem);
        qvs::FreeBlock(m);
        m = next;
    }
    if (auto *st = static_cast<HandleState *>(handle->mh_Private)) {
        if (st->font) CloseFont(st->font);
        qvs::FreeBlock(st);
    }
    qvs::FreeBlock(handle);
}

// The result is a Menu when the number carries no item, otherwise a MenuItem; the caller has to
// tell them apart by the number it passed.
extern "C" APTR qvs_FindMenuItemByNum(struct MenuHandle *handle, ULONG number, struct QvShellBase *) {
    if (!handle || number == MENUNULL) return nullptr;
    if (ITEMNUM(number) == NOITEM) return menuAt(handle, MENUNUM(number));
    struct MenuItem **link = linkTo(handle, number, nullptr);
    return link ? *link : nullptr;
}

// Inserts behind an existing item or sub-item, so an empty chain can't be started this way. The
// numbers of later entries go up by one, and the new item has no position until the chain is laid
// out again.
extern "C" BOOL qvs_AddMenuEntry(struct MenuHandle *handle, ULONG number, const struct NewMenu *entry,
                                 struct QvShellBase *) {
    if (!handle || !entry) return FALSE;
    auto *st = static_cast<HandleState *>(handle->mh_Private);
    struct MenuItem *parent = nullptr;
    struct MenuItem **link = linkTo(handle, number, &parent);
    if (!link) return FALSE;
    struct MenuItem *mi = newItem(st, entry);
    if (!mi) return FALSE;
    // The new item takes over the rest of the chain before it is linked in; the other way round,
    // the rest would be lost.
    mi->NextItem = (*link)->NextItem;   // behind the item with that number
    (*link)->NextItem = mi;
    return TRUE;
}

extern "C" BOOL qvs_RemoveMenuEntry(struct MenuHandle *handle, ULONG number, struct QvShellBase *) {
    struct MenuItem **link = handle ? linkTo(handle, number, nullptr) : nullptr;
    if (!link) return FALSE;
    struct MenuItem *mi = *link;
    *link = mi->NextItem;
    // Cut off from its successors, because freeItems() would otherwise free the remaining chain
    // too. The item's own sub-items are freed with it.
    mi->NextItem = nullptr;
    freeItems(mi);
    return TRUE;
}

extern "C" BOOL qvs_LayoutMenuItems(struct MenuHandle *handle, ULONG menuNumber, struct QvShellBase *) {
    // menuAt() answers null for a null handle, so mh_Private below is read only from a real one.
    // The titles keep their places.
    struct Menu *m = menuAt(handle, MENUNUM(menuNumber));
    if (!m) return FALSE;
    layoutMenu(static_cast<HandleState *>(handle->mh_Private), m);
    return TRUE;
}

extern "C" BOOL qvs_LayoutSubItems(struct MenuHandle *handle, ULONG itemNumber, struct QvShellBase *) {
    // The sub-item part is replaced by NOSUB, so the number of a sub-item also leads to its
    // parent. The left edge uses the parent's current width, so a changed item chain has to be
    // laid out before its sub-items.
    struct MenuItem **link = handle ? linkTo(handle, FULLMENUNUM(MENUNUM(itemNumber), ITEMNUM(itemNumber), NOSUB),
                                             nullptr)
                                    : nullptr;
    if (!link) return FALSE;
    layoutChain(static_cast<HandleState *>(handle->mh_Private), (*link)->SubItem, (*link)->Width - 8, 0);
    return TRUE;
}

// The chain must already be unlinked from its strip, or the strip would keep pointers to freed
// items.
extern "C" void qvs_FreeMenuItems(struct MenuHandle *, struct MenuItem *chain, struct QvShellBase *) {
    freeItems(chain);
}

// Items first, first+1, ... (the item number counts up; a sub-item number counts its sub-items up): item k is
// changed when mask bit k is set, and then takes bit k of `bits`.
static void setItems(struct MenuHandle *handle, ULONG first, ULONG count, ULONG mask, ULONG bits, UWORD flag) {
    // With first at item 2, count 3, mask binary 101 and bits binary 001, item 2 gets the flag,
    // item 3 stays as it is and item 4 loses the flag.
    const bool sub = SUBNUM(first) != NOSUB;
    for (ULONG k = 0; k < count && k < 64; k++) {
        const ULONG num = sub ? FULLMENUNUM(MENUNUM(first), ITEMNUM(first), SUBNUM(first) + k)
                              : FULLMENUNUM(MENUNUM(first), ITEMNUM(first) + k, NOSUB);
        // Stops before the counter reaches NOSUB or NOITEM, which mean "none" in a menu number and
        // would address the parent instead of an entry.
        if ((sub ? SUBNUM(first) + k : ITEMNUM(first) + k) >= (sub ? NOSUB : NOITEM)) break;
        struct MenuItem **link = linkTo(handle, num, nullptr);
        if (!link) break;
        // The masks describe 32 entries; those from k = 32 on are left unchanged, and the test
        // also keeps the shift within 32 bits.
        if (k >= 32 || !(mask & (1UL << k))) continue;
        const bool on = (bits & (1UL << k)) != 0;
        (*link)->Flags = on ? UWORD((*link)->Flags | flag) : UWORD((*link)->Flags & ~flag);
    }
}

extern "C" void qvs_SetMenuItemsChecked(struct MenuHandle *handle, ULONG firstNumber, ULONG count, ULONG mask,
                                        ULONG bits, struct QvShellBase *) {
    if (handle) setItems(handle, firstNumber, count, mask, bits, CHECKED);
}

extern "C" void qvs_SetMenuItemsEnabled(struct MenuHandle *handle, ULONG firstNumber, ULONG count, ULONG mask,
                                        ULONG bits, struct QvShellBase *) {
    if (handle) setItems(handle, firstNumber, count, mask, bits, ITEMENABLED);
}
