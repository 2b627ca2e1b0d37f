/* Slot stubs of an outline font engine library (ftengine.library or any library an .otag names). The
 * engine base is passed explicitly: it is the library the caller opened by the .otag's OT_Engine name. */
#ifndef PLAT_STUBS_FONTENGINE_H
#define PLAT_STUBS_FONTENGINE_H

#include "plat/fontengine.h"
#include "plat/stubs/lvo.h"

static inline struct GlyphEngine *OpenEngine(struct Library *EngineBase) {
    return RT_LVO(struct GlyphEngine *(*)(struct Library *), EngineBase, OTE_SLOT_OPENENGINE)(EngineBase);
}

static inline void CloseEngine(struct GlyphEngine *ge, struct Library *EngineBase) {
    RT_LVO(void (*)(struct GlyphEngine *, struct Library *), EngineBase, OTE_SLOT_CLOSEENGINE)(ge, EngineBase);
}

static inline ULONG SetInfoA(struct GlyphEngine *ge, struct TagItem *tags, struct Library *EngineBase) {
    return RT_LVO(ULONG (*)(struct GlyphEngine *, struct TagItem *, struct Library *), EngineBase,
                  OTE_SLOT_SETINFOA)(ge, tags, EngineBase);
}

static inline ULONG ObtainInfoA(struct GlyphEngine *ge, struct TagItem *tags, struct Library *EngineBase) {
    return RT_LVO(ULONG (*)(struct GlyphEngine *, struct TagItem *, struct Library *), EngineBase,
                  OTE_SLOT_OBTAININFOA)(ge, tags, EngineBase);
}

static inline ULONG ReleaseInfoA(struct GlyphEngine *ge, struct TagItem *tags, struct Library *EngineBase) {
    return RT_LVO(ULONG (*)(struct GlyphEngine *, struct TagItem *, struct Library *), EngineBase,
                  OTE_SLOT_RELEASEINFOA)(ge, tags, EngineBase);
}

#endif
