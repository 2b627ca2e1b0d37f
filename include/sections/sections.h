/* A document window's section list: creating, finding, selecting and deleting sections, each with its three
 * text edits (body, right master page, left master page), and the section text edits' caret and edit hooks. */
#ifndef SB_SECTIONS_SECTIONS_H
#define SB_SECTIONS_SECTIONS_H

#include "plat/exec.h"
#include "sections/section.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct te;

/* sect_Delete modes */
#define SECTDEL_ALL 0   /* every section (the window's teardown, a reset) */
#define SECTDEL_ONE 1   /* the section given */

/* Empties the list: no sections, no current section, no current section text edits. */
void sect_InitList(struct CTAppData *ad);
/* The section of that type (-1 any) and number (-1 any), or with an index of 0 or more the one at that place
 * of the list; NULL when there is none. */
struct Section *sect_Find(struct CTAppData *ad, WORD type, WORD number, WORD index);
/* Finds or makes the section of a type (0..8) and number with its three text edits (settings from the preset
 * or the document's section defaults, the type's name unless one is given), and makes it current. NULL when
 * the type is not one or the section or its text edits cannot be made (nothing is left of it then). */
struct Section *sect_Create(struct WinContext *wc, WORD type, WORD number, const struct SectionPrefs *preset,
                            CONST_STRPTR name);
/* Makes a section current (the one given, else sect_Find's) and takes its text edits into ad_TextEdits;
 * NULL, nothing changed, when there is none. */
struct Section *sect_Select(struct CTAppData *ad, WORD type, WORD number, struct Section *section, WORD index);
/* The style list (NewStyle payloads) of a kind of section: outline, contents, illustrations, endnotes,
 * bibliography and index have their own; every other kind takes the paragraph styles. */
struct PrefList;
struct PrefList *sect_StyleList(struct CTAppData *ad, WORD type);
/* Deletes every section (SECTDEL_ALL) or the one given, with its text edits. */
void sect_Delete(struct CTAppData *ad, WORD mode, struct Section *section);

/* The hooks of every section text edit (fieldhooks.cpp). A caret move: in a story the caret's frame becomes
 * current, the pending attributes are forgotten, the caret's paragraph becomes the window's current one (the
 * GUI refreshed for it), the status display follows the caret again, the tab strip, the status line and the
 * background speller start. An edit: the status display follows the caret again, the caret paragraph loses its
 * edited mark and the document is marked modified. */
void dtf_CaretHook(struct WinContext *wc, struct te *te);
void dtf_EditHook(struct WinContext *wc, struct te *te);
/* te_HasPageField: 1 when a run of any paragraph is a page-number field, else 0 */
void dtf_HasPageNumberField(struct te *te);

PLAT_EXTERN_C_END

#endif
