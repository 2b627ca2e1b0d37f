// What the Object Settings dialog's files share: the page data of a tabbed page, the current page's data of a
// requester, a field's text against the text it was shown with.
#pragma once

#include "objects/obprefs.h"
#include "objects/settings.h"

#include "gui/tabpages.h"

namespace obdlg {

// The window pool's block of a page's data (cleared), and its free.
APTR AllocPageData(struct TabPage *page, ULONG size);
void FreePageData(struct TabPage *page, APTR data);
// The hook data of the page a requester shows (a tabbed page's), NULL for another requester.
APTR CurrentPageData(struct WinContext *requester);

// The window's document edit: the body's page height, 0 when there is none.
LONG PageHeight(struct CTAppData *ad);

// A field's text; "" when it cannot be read.
const char *FieldText(struct RequesterObject *object);
// A measurement shown in a field, with the text it was shown as.
struct Shown {
    LONG value;
    char text[40];
};
void ShowMeasure(struct RequesterObject *object, LONG value, WORD flags, Shown *shown);
// A measurement field's value at the leave step: the shown value while its text is as shown and the value
// lies within [minimum, maximum]; else the field's entry through the amount check (its limits hook). FALSE
// when the entry was refused (the field is active again).
bool ReadMeasure(struct RequesterObject *object, const Shown &shown, LONG minimum, LONG maximum, LONG *value);

// Title editable: one object selected while the body of a Main section is edited.
bool TitleEditable(struct CTAppData *ad, const struct ObjectSettings &os);

} // namespace obdlg
