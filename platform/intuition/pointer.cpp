// Window pointers: images set with SetPointer, the busy pointer, and the normal one.
#include "intuition/internal.h"

using namespace rt::intui;

// Keeps each window's pointer state: an image with its size and offsets in the Window, and a busy
// flag in its WinRec. Setting or clearing an image also drops the busy flag, and rt_PointerKind
// reads the result back as 1 for busy, 2 for an image and 0 for the normal pointer. Changes and
// reads happen under the intuition lock, and a window without a WinRec is left alone.
extern "C" void SetPointer(struct Window *window, UWORD *pointer, LONG height, LONG width, LONG xOffset,
                           LONG yOffset) {
    WinRec *wr = RecOf(window);
    if (!wr) return;
    Guard g(Lock());
    window->Pointer = pointer;
    window->PtrHeight = BYTE(height);
    window->PtrWidth = BYTE(width > 16 ? 16 : width);
    window->XOffset = BYTE(xOffset);
    window->YOffset = BYTE(yOffset);
    wr->busyPointer = false;
}

extern "C" void ClearPointer(struct Window *window) {
    WinRec *wr = RecOf(window);
    if (!wr) return;
    Guard g(Lock());
    window->Pointer = nullptr;
    window->PtrHeight = window->PtrWidth = 0;
    window->XOffset = window->YOffset = 0;
    wr->busyPointer = false;
}

extern "C" void SetWindowPointerA(struct Window *window, const struct TagItem *taglist) {
    WinRec *wr = RecOf(window);
    if (!wr) return;
    Guard g(Lock());
    bool busy = false;
    struct TagItem *state = const_cast<struct TagItem *>(taglist);
    while (struct TagItem *ti = NextTagItem(&state)) {
        // The last WA_BusyPointer in the list wins; a list without one, or one with zero data,
        // ends the busy state.
        if (ti->ti_Tag == WA_BusyPointer) busy = ti->ti_Data != 0;
        if (ti->ti_Tag == WA_Pointer) window->Pointer = nullptr;   // pointer objects: the normal pointer
    }
    window->Pointer = nullptr;
    wr->busyPointer = busy;
}

extern "C" ULONG rt_PointerKind(const struct Window *window) {
    WinRec *wr = RecOf(window);
    if (!wr) return 0;
    Guard g(Lock());
    if (wr->busyPointer) return 1;
    return window->Pointer ? 2 : 0;
}
