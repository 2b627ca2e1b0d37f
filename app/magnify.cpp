// The magnification dialog: a slider of zoom levels (5 % steps, 5 % to 385 %) and the percentage beside it.
#include "app/viewopts.h"
#include "app/window.h"
#include "app/cmd.h"
#include "app/loctables.h"
#include "gui/modal.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

namespace {

// The command deferred with the chosen level once the dialog is confirmed.
constexpr ULONG kCmdView = 294;
// Levels count in steps of 5 %, so 1 is 5 %, 20 is 100 % and 77 is 385 %.
constexpr LONG kMinLevel = 1, kMaxLevel = 77, kDefaultLevel = 20;
constexpr WORD kSlot_Slider = 1, kSlot_Display = 2;

// The requester's data block (24 bytes).
struct MagData {
    // Set by mag_InitHook before the objects are made. The item hook and mag_ReadSlider do nothing
    // while it is null.
    struct CTAppData *md_Ad;
    // The percentage text lives here rather than on the stack of mag_ShowPercent, so it lasts as
    // long as the requester's data.
    char              md_Text[16];
};
// An 8-byte pointer and 16 characters, so this holds only where pointers have 64 bits.
static_assert(sizeof(MagData) == 24, "the dialog's data block is 24 bytes");

MagData *dataOf(struct WinContext *req) { return static_cast<MagData *>(req->wc_Data); }

// Gives null while there is no object group yet or when the slot lies beyond its count, so callers
// must test the result.
struct RequesterObject *object(struct WinContext *req, WORD slot) {
    auto *g = static_cast<struct ObjectGroup *>(req->wc_GUI.gui_Group);
    return g && slot < g->og_Count ? g->og_Objects[slot] : nullptr;
}

// Falls back to 8 pixels when the window or its RastPort does not exist, as there is then no font
// to ask.
WORD fontHeight(struct WinContext *req) {
    if (req->wc_Window && req->wc_Window->RPort) return WORD(req->wc_Window->RPort->TxHeight);
    return 8;
}

// The slider's height and value here are only starting figures: mag_ItemHook replaces them with
// the real font height and the document's current zoom before the slider is made.
const struct TemplateEntry kTemplate[2] = {
    // the slider: 77 levels, the font's height, a level display of 4 characters
    {OBJK_SLIDER, kMaxLevel, 8, 1, -1, 0, 4, 0, nullptr, nullptr, kDefaultLevel, kMinLevel, kMaxLevel, nullptr, nullptr},
    {OBJK_DISPLAY, 1, 1, TEL_NONE, 4, 0, 4, 0, nullptr, nullptr, -1, 0, 0, nullptr, nullptr},
};

// Adapts the untyped hook call to mag_ItemHook; the hook's object argument is the requester's
// context.
IPTR itemHook(struct Hook *, APTR object, APTR message) {
    return IPTR(mag_ItemHook(static_cast<struct WinContext *>(object), static_cast<struct ItemHookMsg *>(message)));
}

// The hook is set up on the first call and shared by later dialogs. That works because it carries
// no data of its own: what belongs to one dialog is reached through the requester.
struct Hook *itemHookOnce() {
    static struct Hook hook = [] {
        struct Hook h;
        ops_init(&h, itemHook, nullptr);
        return h;
    }();
    return &hook;
}

}  // namespace

// Turns the level into its percentage, for example 20 into "100", and hands it to the display.
// Without the data block or the display it does nothing.
void mag_ShowPercent(struct WinContext *req, LONG level) {
    MagData *d = dataOf(req);
    struct RequesterObject *display = object(req, kSlot_Display);
    if (!d || !display) return;
    std::snprintf(d->md_Text, sizeof d->md_Text, "%ld", long(level * 5));
    SetDisplayText(display, d->md_Text, 4);
}

void mag_SliderMoved(struct RequesterObject *slider, LONG level) { mag_ShowPercent(OBJECT_REQUESTER(slider), level); }

// Writes the slider's level straight into the application's zoom, which is why mag_Dialog keeps
// the old value for a cancel. If the slider is missing or can't be asked, the default of 100 % is
// taken. The highest level, 77, fits the UBYTE.
void mag_ReadSlider(struct WinContext *req) {
    MagData *d = dataOf(req);
    if (!d || !d->md_Ad) return;
    IPTR level = 0;
    struct RequesterObject *slider = object(req, kSlot_Slider);
    if (!slider || !GetGuiAttr(slider, GUIA_Top, &level)) level = kDefaultLevel;
    d->md_Ad->ad_Zoom = UBYTE(level);
}

LONG mag_ItemHook(struct WinContext *req, struct ItemHookMsg *msg) {
    MagData *d = dataOf(req);
    if (!d || !d->md_Ad) return 0;
    switch (msg->ihm_Event) {
    case ITEMEV_BEFORE:
        if (msg->ihm_Slot == kSlot_Slider && msg->ihm_Entry) {
            struct TemplateEntry &e = *msg->ihm_Entry;
            e.te_W1 = kMaxLevel;
            e.te_W2 = UWORD(fontHeight(req));
            e.te_W6 = 4;
            e.te_Aux1 = kMinLevel;
            e.te_Aux2 = kMaxLevel;
            e.te_Value = d->md_Ad->ad_Zoom;
            msg->ihm_Value = d->md_Ad->ad_Zoom;
        }
        return 0;
    case ITEMEV_MADE:
        if (msg->ihm_Slot == kSlot_Display && msg->ihm_Object) {
            // ResizeObject takes a change in width, not a width. With characters 8 pixels wide the
            // target is 40, so a display 32 wide gets 8 more.
            const LONG want = 5 * GetRequesterCharWidth(req);
            ResizeObject(msg->ihm_Object, want - msg->ihm_Object->ro_Width, 0, RSZ_RIGHT);
        }
        return 0;
    case ITEMEV_PLACED:
        if (msg->ihm_Slot == kSlot_Display && msg->ihm_Object) {
            struct RequesterObject *slider = object(req, kSlot_Slider);
            struct RequesterObject *o = msg->ihm_Object;
            // Centres the display on the slider's height. A slider at top 20 with height 14 and a
            // display of height 10 give 20 + (14 - 10) / 2 = 22.
            if (slider) MoveObject(o, o->ro_Left, slider->ro_Top + (slider->ro_Height - o->ro_Height) / 2);
        }
        return 0;
    case ITEMEV_ALLMADE: {
        // The move function and the first percentage wait for this event because they need both
        // objects to exist.
        if (struct RequesterObject *slider = object(req, kSlot_Slider)) {
            const struct TagItem t[2] = {{GUIA_SliderMoveFunc, IPTR(mag_SliderMoved)}, {TAG_END, 0}};
            SetGuiAttrsA(slider, t);
        }
        mag_ShowPercent(req, d->md_Ad->ad_Zoom);
        return 0;
    }
    default: return 0;
    }
}

UWORD mag_InitHook(struct WinContext *req, struct RequesterLayout *layout, APTR) {
    MagData *d = dataOf(req);
    if (!d) return 0;
    // Must come before SetupPopupObject, as the item hook returns at once while md_Ad is null.
    d->md_Ad = static_cast<struct CTAppData *>(layout->rl_UserData);
    static const WORD kLayout[5] = {5, 0, 1, 1, 4};
    return SetupPopupObject(req, kTemplate, 3, itemHookOnce(), nullptr, mag_ReadSlider, kLayout) ? 1 : 0;
}

// Runs the dialog modally: mag_InitHook builds the objects, mag_ItemHook fits them to font and
// zoom, mag_SliderMoved keeps the percentage in step and mag_ReadSlider stores the level. Returns
// -1 on cancel or without application data, otherwise the requester's result.
LONG mag_Dialog(struct WinContext *wc) {
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    if (!ad) return -1;
    struct RequesterDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.rd_StringTable = const_cast<CONST_STRPTR const *>(MagStrings);
    desc.rd_Section = "T";
    desc.rd_TitleIndex = 0;
    desc.rd_InitHook = reinterpret_cast<APTR>(mag_InitHook);
    desc.rd_DataSize = sizeof(MagData);
    desc.rd_UserData = ad;
    const UBYTE before = ad->ad_Zoom;
    const UWORD result = com_DoModal(wc, &desc);
    if (result == REQ_CANCEL) {
        // whatever the value hook read, a cancelled dialog changes nothing
        ad->ad_Zoom = before;
        return -1;
    }
    // The view change is deferred as a command rather than made here, and carries the level that
    // mag_ReadSlider stored.
    cmd_Defer(wc, kCmdView, ad->ad_Zoom, 0, 0);
    return LONG(result);
}
