/* A document window's section list: the sections in type-then-number order, each with its three text edits
 * (body, right master page, left master page); making, finding, showing, regenerating and deleting them, the
 * page numbering, the chooser and name lists, the style list of a section's type, and the section text edits'
 * caret and edit hooks. */
#ifndef SB_SECTIONS_SECTIONS_H
#define SB_SECTIONS_SECTIONS_H

#include "plat/exec.h"
#include "sections/section.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct te;
struct PrefList;
struct NewStyle;

/* sect_Delete modes */
#define SECTDEL_ALL   0   /* every section (the window's teardown) */
#define SECTDEL_ONE   1   /* the section given */
#define SECTDEL_RESET 2   /* every section but main section 0 (a reset document) */

/* the generated types (outline, contents, illustrations, endnotes, bibliography, index) as bits by type */
#define SECT_GENERATED_SET 0x1d9
#define SECT_IS_GENERATED(type) ((type) >= 0 && (type) <= 8 && ((SECT_GENERATED_SET >> (type)) & 1))

/* sect_GoTo places for a new main section (any other value: before the current one) */
#define SECTPOS_AFTER 2
#define SECTPOS_END   3

/* Empties the list: no sections, no current section, no current section text edits. */
void sect_InitList(struct CTAppData *ad);
/* With an index of 0 or more: the section at that place (NULL past the end). With index -1: the section of
 * that type and number, where -1 for either matches any; with both given the walk stops at the first section
 * that sorts after them. stop (may be NULL) gets the node the walk ended at (the node a new section of that
 * key goes in front of; the list's tail when none) and at (may be NULL) its place. */
struct Section *sect_Find(struct CTAppData *ad, WORD type, WORD number, WORD index, struct Node **stop, WORD *at);
/* Makes a section current (the one given, else by type and number, else by index) with its place and its
 * text edits; NULL, nothing changed, when there is none. */
struct Section *sect_Select(struct CTAppData *ad, WORD type, WORD number, struct Section *section, WORD index);
/* Finds or makes the section of a type (0..8) and number at its sorted place and makes it current. Its
 * settings become the preset, else the document's defaults for the type; its name the one given, else the
 * type's. A new section made without a preset starts each text edit with one empty paragraph; an existing
 * one keeps its texts (a text edit without a paragraph gets one). NULL when it cannot be made (a section this
 * call made is removed again). */
struct Section *sect_Create(struct WinContext *wc, WORD type, WORD number, const struct SectionPrefs *preset,
                            CONST_STRPTR name);
/* Deletes every section (SECTDEL_ALL), the one given (SECTDEL_ONE) or all but main section 0
 * (SECTDEL_RESET), with their objects and text edits. */
void sect_Delete(struct CTAppData *ad, WORD mode, struct Section *section);
/* Adds delta to the number of every section of the type numbered from `from` on (unsigned), and to their
 * objects' page codes. */
void sect_ShiftNumbers(struct CTAppData *ad, WORD type, WORD from, WORD delta);

/* Goes to the section of a type, made when missing (a main section: a new one, placed by `position` next to
 * the current main section); mode 1 or 2 regenerates a generated one. Non-zero on success; failures are
 * shown when report is set. */
LONG sect_GoTo(struct WinContext *wc, struct CTAppData *ad, WORD type, WORD mode, WORD report, CONST_STRPTR name,
               WORD position);
/* Commands 149..154: outline, contents, illustrations, endnotes, bibliography, index, made and regenerated. */
LONG sect_GoToGenerated(struct WinContext *wc, struct CTAppData *ad, ULONG command);
/* Shows a section (given, else by type and number, else by index); mode 1 or 2 regenerates a generated one.
 * The sixth argument is not used. */
LONG sect_Show(struct WinContext *wc, struct Section *section, WORD type, WORD number, WORD index, WORD unused,
               WORD mode, WORD report);
/* Rebuilds the current section's body from its generator; the old body is put back when that fails. */
LONG sect_Regenerate(struct WinContext *wc, struct CTAppData *ad, WORD report);
/* Deletes the section at a place of the delete chooser's list (-1: the chooser asks), asking first unless
 * quiet; the only main section is never deleted. Non-zero when one was deleted. */
LONG sect_DeleteCmd(struct WinContext *wc, struct CTAppData *ad, LONG index, WORD quiet);
/* The section chooser: mode 43 go to, 54 delete (the only main section left out). 1 with the chosen row. */
LONG sect_ChooserDialog(struct WinContext *wc, WORD mode, WORD *index);
LONG sect_ChooseDialog(struct WinContext *wc, WORD *index);
/* The print dialog's section names: entry (first - 1) of the section strings first when first is not 0, then
 * each section's name, each cut to 141 pixels in the window's font. 0 when memory ran out (the list holds
 * what was made). */
LONG sect_BuildNameList(struct WinContext *wc, struct CTAppData *ad, struct List *list, WORD first);

/* Page numbers: every section's first page and its text edits', through the document (numbering by document
 * only). A section's page count is the pages its body's last line reaches (an empty body or one without a
 * page height counts one). */
void sect_NumberPages(struct CTAppData *ad);
WORD sect_PageCount(struct Section *section);
/* The first and last page of the section at a place (-1: the whole document); last may be NULL. */
void sect_PageRange(struct CTAppData *ad, WORD index, WORD *first, WORD *last);
/* The macro table's page size: the document's page width and height, 1. */
WORD mft_GetPageSize(struct WinContext *wc, WORD *width, WORD *height);

/* The style list (NewStyle payloads) of a kind of section: outline, contents, illustrations, endnotes,
 * bibliography and index have their own; every other kind takes the paragraph styles. */
struct PrefList *sect_StyleList(struct CTAppData *ad, WORD type);
APTR sect_CurrentStyleList(struct CTAppData *ad);
/* The 1-based place of a style id for the current section's type; 0 for id 0; the count + 1 when not there. */
WORD sect_StyleIndex(struct CTAppData *ad, APTR list, WORD styleId);
/* Non-zero when a style kind belongs to the section type in the record's first byte. */
LONG sect_IsStyleKindOfSection(const void *record, WORD kind);
/* The style of a list with that number (ns_Number), NULL when there is none. */
struct NewStyle *sect_StyleByNumber(struct PrefList *list, UBYTE number);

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
