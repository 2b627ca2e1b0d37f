/* The About box: a tabbed dialog of six text pages (command 285). */
#ifndef SB_APP_ABOUT_H
#define SB_APP_ABOUT_H

#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct TabPage;
struct Locale;

enum { AB_PAGE_ABOUT, AB_PAGE_SUPPORT, AB_PAGE_SPELLER, AB_PAGE_HYPHENATION, AB_PAGE_PROGRAMMERS, AB_PAGE_LICENSING,
       AB_PAGES };

/* The dialog's result (0 OK, 0xFFFF cancelled), 0xFFFF when it cannot be made. */
UWORD ab_ShowAbout(struct WinContext *wc);

/* The page callbacks: each sets its page up (its table filled on the first call) and answers 1. */
ULONG ab_PageAbout(struct TabPage *page);
ULONG ab_PageSupport(struct TabPage *page);
ULONG ab_PageSpeller(struct TabPage *page);
ULONG ab_PageHyphenation(struct TabPage *page);
ULONG ab_PageProgrammers(struct TabPage *page);
ULONG ab_PageOpenSource(struct TabPage *page);

/* Appends the locale's language name ("english.language" -> "English") to text, within size bytes. */
void ab_AppendBaseName(STRPTR text, ULONG size, const struct Locale *locale);

/* A page's table {"T", lines..., NULL} once it was filled (NULL before), its line count in *lines. */
CONST_STRPTR const *ab_PageTable(WORD page, WORD *lines);

/* Forgets the pages' tables (tests: they are otherwise kept for the run). */
void ab_ForgetTables(void);

PLAT_EXTERN_C_END

#endif
