// GUI objects ("iconstripclass", "popupclass", "filereqclass", "fontreqclass", "panelclass") and the window
// scrollers as attribute targets: what their classes share, and what the window loop calls.
#pragma once

#include "core/internal.h"

#include <vector>

namespace qvs {

struct GuiObject;

// What a class does beyond making and freeing its instance.
struct GuiOps {
    void (*init)(GuiObject *o);                                  // after the common words were read
    void (*destroy)(GuiObject *o);
    void (*render)(GuiObject *o);                                // attached only
    bool (*input)(GuiObject *o, struct IntuiMessage *im);        // true: the message was the object's
    bool (*set)(GuiObject *o, Tag tag, IPTR value);              // false: not one of its attributes
    bool (*get)(GuiObject *o, Tag tag, IPTR *store);
    IPTR (*method)(GuiObject *o, const struct ShellMsg *msg);    // methods other than OM_*
};

// The instance of every GUI object starts with this; the class's own fields follow (C++ objects built in
// the cleared block the root class allocates).
struct GuiObject {
    const GuiOps *ops = nullptr;
    APTR self = nullptr;   // the object pointer the program holds
    struct QvShellBase *base = nullptr;
    struct WinContext *wc = nullptr;
    LONG left = 0, top = 0, width = 0, height = 0;
    bool attached = false;
    virtual ~GuiObject() = default;
};

// The library's GUI classes: made at init, freed at expunge.
bool InitGuiClasses(struct QvShellBase *base);
void FreeGuiClasses(struct QvShellBase *base);

// A GUI object of ours (or NULL for anything else): the classes are known, so no guessing at headers.
GuiObject *AsGuiObject(struct QvShellBase *base, APTR object);
// Attribute access for the objects above and the window scrollers; false: the target is none of them.
bool GuiSetAttrs(struct QvShellBase *base, APTR target, const struct TagItem *tags);
bool GuiGetAttr(struct QvShellBase *base, APTR target, Tag id, IPTR *store, BOOL *read);

// The window loop: attached objects and shell gadget records see input before the event hook. True: the
// message was theirs (replied by the caller, not passed on).
bool GuiInput(struct WinContext *wc, struct IntuiMessage *im);
// A window is closing: its objects are detached (the program disposes of them).
void ForgetGuiWindow(struct WinContext *wc);
// Redraws the attached objects of a window (after a refresh).
void RenderGuiObjects(struct WinContext *wc);

// Window scrollers are shell objects of a private class, so DoShellMethodA reaches them.
struct ShellScroller *NewScrollerObject(struct QvShellBase *base);
void FreeScrollerObject(struct QvShellBase *base, struct ShellScroller *s);

// The tag list's value for tag, or def.
IPTR TagValue(const struct TagItem *tags, Tag tag, IPTR def);

// Drawing helpers shared by the classes.
struct Pens {
    ULONG back, text, shine, shadow, fill, fillText;
};
Pens PensOf(struct WinContext *wc);
void Bevel(struct RastPort *rp, LONG l, LONG t, LONG w, LONG h, ULONG light, ULONG dark);

} // namespace qvs
