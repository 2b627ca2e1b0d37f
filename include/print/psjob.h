/* The PostScript job of a document window and its output channel: buffered writing to a file or into memory,
 * the number and string formats every PostScript writer uses, colours and grey levels, and the path operators
 * of the objects' outlines. */
#ifndef SB_PRINT_PSJOB_H
#define SB_PRINT_PSJOB_H

#include "plat/dos.h"
#include "plat/exec.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct WinContext;
struct dobPrintPS;

#define PSJF_ERROR          0x001   /* a write fell short or the user aborted: nothing more is written */
#define PSJF_COLOUR         0x002
#define PSJF_LANDSCAPE      0x004
#define PSJF_SMALLCAPS      0x008   /* strings are written in upper case */
#define PSJF_ALLCAPS        0x010
#define PSJF_ENDEOT         0x020
#define PSJF_DOWNLOADALWAYS 0x080
#define PSJF_CROPMARKS      0x100

#define PS_BUFSIZE 512

struct PSJob {
    struct CTAppData  *pj_Owner;
    struct WinContext *pj_Window;
    APTR               pj_Progress;      /* the print job's progress record, for its abort test */
    BPTR               pj_Output;
    struct MinList     pj_Fonts;         /* the document fonts */
    LONG               pj_NextFont;      /* from 1; 0 is the fall-back font */
    LONG               pj_CurFont;       /* -1 none */
    WORD               pj_CurSize, pj_CurScript, pj_CurWidth;
    BYTE               pj_CurOblique;
    UBYTE              pj_CurKind;
    ULONG              pj_Flags;         /* PSJF_ */
    LONG               pj_PageHeight, pj_PageWidth;   /* 1/720 inch */
    LONG               pj_Copies;
    LONG               pj_CurrentPage;   /* from 0 */
    LONG               pj_PaperHeight, pj_PaperWidth;
    LONG               pj_CellWidth, pj_CellHeight, pj_CellX, pj_CellY;
    UBYTE              pj_Columns, pj_Rows, pj_Column, pj_Row;
    LONG               pj_PagesPerSheet, pj_PagesOnSheet;
    LONG               pj_ScaledWidth;
    UBYTE             *pj_GreyMap;       /* 4096 grey levels, NULL until made */
    WORD               pj_BufCount;
    UBYTE              pj_Buffer[PS_BUFSIZE];
    /* the memory sink of a job without an output file: everything written, in order */
    UBYTE             *pj_Memory;
    ULONG              pj_MemLength, pj_MemSize;
    BOOL               pj_InMemory;
};

/* A job for the window data writing to file (which it closes at the end), or into memory when file is 0; it
 * becomes the window's job (ad_PSJob). NULL without memory. */
struct PSJob *ps_OpenJob(struct CTAppData *ad, BPTR file);
/* Closes the output, frees the job and clears the window's job. Bytes still buffered are dropped. */
void ps_Close(struct CTAppData *ad);
BOOL ps_IsOpen(const struct PSJob *job);
/* What a memory job holds once flushed (ps_Write with NULL); its length through length. */
CONST_STRPTR ps_MemoryText(struct PSJob *job, ULONG *length);

/* Buffered writing: the length written or -1; NULL flushes (0). */
LONG ps_Write(struct PSJob *job, CONST_APTR bytes, LONG length);
LONG ps_RawWrite(struct PSJob *job, CONST_APTR bytes, LONG length, BOOL check);
/* %ld/%lu/%lx/%lX (LONG arguments, width and 0 flag), %s, %c and %%; at most 511 characters. */
void ps_Printf(struct PSJob *job, CONST_STRPTR format, ...);
BOOL ps_Puts(struct PSJob *job, CONST_STRPTR string);
/* A string literal's body: \ ( ) escaped, bytes from 0x80 as three octal digits, upper case for capitals. */
LONG ps_PutString(struct PSJob *job, CONST_APTR bytes, LONG length);
void ps_PutNumber(struct PSJob *job, LONG value);
/* value / divisor with two decimals at most, then one blank: 7925 / 10 "792.50 ", -5 / 10 "-0.50 ", 60 "6 ". */
void ps_PutFixed(struct PSJob *job, LONG value, LONG divisor);
void ps_PutHex(struct PSJob *job, ULONG value, LONG digits);
void ps_PutOctal(struct PSJob *job, ULONG value, LONG digits);

/* A 12-bit colour 0xRGB: grey as "n 15 div sg" when the three are equal or the job prints without colour, else
 * the components in fifteenths and "srgb". */
void ps_SetColour(struct PSJob *job, ULONG colour);
/* 0 black .. 15 white. */
LONG ps_GreyLevel(struct PSJob *job, ULONG colour);
void ps_MakeGreyMap(struct PSJob *job);

/* Path operators, numbers in points from 1/720 inch: an outline path (its words, never past count) as "m",
 * "rl" and "rc" relative to the current point; and one move, line or curve. */
void psp_PutPath(struct PSJob *job, const UWORD *path, LONG count);
void psp_MoveTo(struct PSJob *job, LONG x, LONG y);
void psp_LineTo(struct PSJob *job, LONG dx, LONG dy);
void psp_CurveTo(struct PSJob *job, LONG dx1, LONG dy1, LONG dx2, LONG dy2, LONG dx3, LONG dy3);
/* An object's outline path (1/720 inch from its top-left corner) placed on the page of the message, filled
 * and stroked with the object's colours and weight (a line's outline filled in its colour). 0. */
LONG psp_DrawObject(APTR object, const struct dobPrintPS *msg, const UWORD *path, LONG count);

PLAT_EXTERN_C_END

#endif
