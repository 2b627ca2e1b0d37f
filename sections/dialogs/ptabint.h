// What the tab strip's files share: its drawing.
#pragma once
#include "sections/ptab.h"

// the whole strip: background, page frame, both rows
void ptab_DrawStrip(struct PageTabs *tabs);
// the page-tab rows (cleared first when clear is set); 0 when nothing was drawn
LONG ptab_DrawPageRows(struct PageTabs *tabs, WORD clear);
void ptab_DrawSectionRow(struct PageTabs *tabs);
void ptab_DrawPageTab(struct PageTabs *tabs, WORD index);
void ptab_DrawSectionTab(struct PageTabs *tabs, WORD index);
// the label of a section tab as the row's mode shows it
void ptab_SectionLabel(struct PageTabs *tabs, WORD index, char *out, LONG size);
