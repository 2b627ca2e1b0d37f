// The GUI classes the library makes at init (gui/guiobjects.cpp walks this list).
#pragma once

#include "toolkit/guiobj.h"

#include <cstddef>

namespace qvs {

struct ClassDef {
    CONST_STRPTR id;
    size_t size;                      // the instance: a C++ object derived from GuiObject
    GuiObject *(*make)(void *memory); // placement-constructs it in the cleared block
    const GuiOps *ops;
};

extern const ClassDef kIconStripClass;   // gui/iconstrip.cpp
extern const ClassDef kPopupClass;       // gui/popup.cpp
extern const ClassDef kDragImageClass;   // gui/dragimage.cpp ("panelclass")
extern const ClassDef kFileReqClass;     // gui/filereq.cpp
extern const ClassDef kFontReqClass;

inline const ClassDef *const kClassDefs[] = {&kIconStripClass, &kPopupClass, &kDragImageClass, &kFileReqClass,
                                             &kFontReqClass};

template <class T> GuiObject *MakeInstance(void *memory) { return new (memory) T(); }

} // namespace qvs
