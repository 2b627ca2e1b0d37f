/* The blank page of a tabbed dialog: what every page shows until its builder gives it objects. */
#ifndef SB_GUI_TABBLANK_H
#define SB_GUI_TABBLANK_H

#include "gui/tabpages.h"

PLAT_EXTERN_C_BEGIN

/* The two-entry page table of nothing (a placeholder and an empty display); made once, shared read-only. */
const struct TemplateEntry *tpg_BlankTemplate(void);
/* Pages 0..count-1 of tp show the blank table (count 2, first and main object 1); builders are left alone. */
void tpg_BlankPages(struct TabbedPages *tp, WORD count);

PLAT_EXTERN_C_END

#endif
