// The six settings kinds' default records of a document: where they are, their snapshot around the dialog and
// their way into the application's defaults and the preferences file.
#include "objects/obprefs.h"
#include "app/shared.h"
#include "app/window.h"
#include "prefs/area.h"
#include "prefs/prefs.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstddef>
#include <cstring>

// A page copies the settings record from its line colour on: the default records are that run of bytes.
PLAT_STATIC_ASSERT(sizeof(struct GarPrefs) == 54, "a graphics, box, oval or shape default record is 54 bytes");
PLAT_STATIC_ASSERT(sizeof(struct LinePrefs) == 56, "a line default record is 56 bytes");
// The records are copied as raw bytes, so a member that shifts the layout must stop the build
// here.
PLAT_STATIC_ASSERT(sizeof(struct TBlkPrefs) == 264, "a text block default record is 264 bytes");
PLAT_STATIC_ASSERT(offsetof(struct TBlkPrefs, tb_Type) == 56, "the block's type spec follows its 56 bytes");
PLAT_STATIC_ASSERT(offsetof(struct TBlkPrefs, tb_Text) == 224, "the block's text at 224");

namespace {

// Says where one kind's record lies in the document's preferences and in the snapshot, so that a
// single loop can save, restore, compare and store them.
struct KindPlace {
    size_t doc;    // offset in DocPrefsArea
    size_t snap;   // offset in ObprfSnapshot
    ULONG size;
    WORD part;
};

// Indexed by the OBK kind, so the rows have to keep the order of those constants.
const KindPlace kPlaces[OBK_KINDS] = {
    {offsetof(DocPrefsArea, dp_PicPrefs), offsetof(ObprfSnapshot, sn_Pict), sizeof(GarPrefs), PP_PICT},
    {offsetof(DocPrefsArea, dp_LinePrefs), offsetof(ObprfSnapshot, sn_Line), sizeof(LinePrefs), PP_LINE},
    {offsetof(DocPrefsArea, dp_BoxPrefs), offsetof(ObprfSnapshot, sn_Box), sizeof(GarPrefs), PP_BOX},
    {offsetof(DocPrefsArea, dp_OvalPrefs), offsetof(ObprfSnapshot, sn_Oval), sizeof(GarPrefs), PP_OVAL},
    {offsetof(DocPrefsArea, dp_ShapePrefs), offsetof(ObprfSnapshot, sn_Shape), sizeof(GarPrefs), PP_SHAPE},
    {offsetof(DocPrefsArea, dp_TBlkPrefs), offsetof(ObprfSnapshot, sn_TBlk), sizeof(TBlkPrefs), PP_TEXTBLOCK},
};

bool known(WORD kind) { return kind >= 0 && kind < OBK_KINDS; }

} // namespace

// Hands out a pointer into the document's live preferences, not a copy: writing through it changes
// the defaults at once. For an unknown kind the result is null and size is left unwritten.
extern "C" APTR obprf_DefaultRecord(struct CTAppData *ad, WORD kind, ULONG *size) {
    if (!ad || !known(kind)) return nullptr;
    if (size) *size = kPlaces[kind].size;
    return reinterpret_cast<UBYTE *>(&ad->ad_Prefs) + kPlaces[kind].doc;
}

extern "C" APTR obprf_SnapshotRecord(struct ObprfSnapshot *snap, WORD kind) {
    if (!snap || !known(kind)) return nullptr;
    return reinterpret_cast<UBYTE *>(snap) + kPlaces[kind].snap;
}

extern "C" WORD obprf_PrefPart(WORD kind) { return known(kind) ? kPlaces[kind].part : WORD(-1); }

// Kinds outside the mask leave their part of the snapshot untouched.
extern "C" void obprf_SaveDefaults(struct CTAppData *ad, struct ObprfSnapshot *snap, UWORD mask) {
    if (!ad || !snap) return;
    for (WORD k = 0; k < OBK_KINDS; k++)
        if (mask & OBPRF_MASK(k)) std::memcpy(obprf_SnapshotRecord(snap, k), obprf_DefaultRecord(ad, k, nullptr),
                                              kPlaces[k].size);
}

// The mask may name only kinds that were saved before; for others, whatever the snapshot happens
// to hold would overwrite the document's record.
extern "C" void obprf_RestoreDefaults(struct CTAppData *ad, const struct ObprfSnapshot *snap, UWORD mask) {
    if (!ad || !snap) return;
    // The const is dropped only because obprf_SnapshotRecord takes a plain pointer; the snapshot
    // is just read.
    auto *s = const_cast<struct ObprfSnapshot *>(snap);
    for (WORD k = 0; k < OBK_KINDS; k++)
        if (mask & OBPRF_MASK(k)) std::memcpy(obprf_DefaultRecord(ad, k, nullptr), obprf_SnapshotRecord(s, k),
                                              kPlaces[k].size);
}

// Compares the bytes as they are now, so a value that was changed and then set back does not
// count. The result has one bit per changed kind.
extern "C" UWORD obprf_ChangedDefaults(struct CTAppData *ad, const struct ObprfSnapshot *snap, UWORD mask) {
    if (!ad || !snap) return 0;
    auto *s = const_cast<struct ObprfSnapshot *>(snap);
    UWORD changed = 0;
    for (WORD k = 0; k < OBK_KINDS; k++)
        if ((mask & OBPRF_MASK(k)) && std::memcmp(obprf_DefaultRecord(ad, k, nullptr), obprf_SnapshotRecord(s, k),
                                                  kPlaces[k].size))
            changed |= UWORD(OBPRF_MASK(k));
    return changed;
}

// Returns -1 when the window has no application or shared data, otherwise what prf_EndPrefsSave
// reports.
extern "C" LONG obprf_StoreDefaults(struct WinContext *wc, struct CTAppData *ad, UWORD mask) {
    struct ShellApp *app = wc ? wc->wc_App : nullptr;
    if (!ad || !app || !app->sa_Shared) return -1;
    auto *shared = static_cast<struct AppShared *>(app->sa_Shared);
    struct PrefsSave save;
    // The copying and the start of the save happen under one lock, so the saved state holds all
    // the kinds of this call together. The lock is released before the save is finished, which
    // then needs only the local record.
    LockShellApp(app);
    for (WORD k = 0; k < OBK_KINDS; k++)
        if (mask & OBPRF_MASK(k)) prf_CopyPrefsToShared(shared, &ad->ad_Prefs, kPlaces[k].part);
    prf_BeginPrefsSave(shared, &save);
    UnlockShellApp(app);
    return prf_EndPrefsSave(&save);
}
