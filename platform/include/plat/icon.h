/* icon: disk objects, the icons kept as "<name>.info" files in the classic big-endian .info layout
 * (readable by other tools), and their tool types. System library calls are plain C functions without a base.
 *
 * A disk object from GetDiskObject/GetDiskObjectNew belongs to the library: the caller may change its fields
 * (and put them back) but frees it only with FreeDiskObject, which frees what the library allocated,
 * whatever the fields point at then. PutDiskObject takes any disk object (the caller's own templates too). */
#ifndef PLAT_ICON_H
#define PLAT_ICON_H

#include "plat/exec.h"
#include "plat/intuition.h"

#define ICONNAME "icon.library"

#define WB_DISKMAGIC    0xE310
#define WB_DISKVERSION  1
#define WB_DISKREVISION 1   /* in do_Gadget.UserData: the drawer data has its extension */

/* do_Type */
#define WBDISK    1
#define WBDRAWER  2
#define WBTOOL    3
#define WBPROJECT 4
#define WBGARBAGE 5
#define WBDEVICE  6
#define WBKICK    7
#define WBAPPICON 8

#define NO_ICON_POSITION ((LONG)0x80000000)

/* The window of a drawer or disk icon: the fields of the stored window record that mean something on
 * disk (its pointer slots are never stored). */
struct DrawerWindow {
    WORD  LeftEdge, TopEdge, Width, Height;
    UBYTE DetailPen, BlockPen;
    ULONG IDCMPFlags;
    ULONG Flags;
    WORD  MinWidth, MinHeight;
    UWORD MaxWidth, MaxHeight;
    UWORD Type;
};

struct DrawerData {
    struct DrawerWindow dd_NewWindow;
    LONG  dd_CurrentX, dd_CurrentY;   /* the drawer's scroll position */
    ULONG dd_Flags;                   /* view options (revision 1) */
    UWORD dd_ViewModes;
};

struct DiskObject {
    UWORD              do_Magic;         /* WB_DISKMAGIC */
    UWORD              do_Version;       /* WB_DISKVERSION */
    struct Gadget      do_Gadget;        /* Width/Height; GadgetRender (and SelectRender with GFLG_GADGHIMAGE)
                                            point at Images */
    UBYTE              do_Type;
    STRPTR             do_DefaultTool;   /* NULL: none */
    STRPTR            *do_ToolTypes;     /* NULL-terminated, or NULL */
    LONG               do_CurrentX, do_CurrentY;   /* NO_ICON_POSITION: not placed */
    struct DrawerData *do_DrawerData;
    STRPTR             do_ToolWindow;
    LONG               do_StackSize;
};

PLAT_EXTERN_C_BEGIN

/* name without ".info" (a volume "Work:" has "Work:Disk.info"). NULL when there is no icon or its file is
 * not a well-formed .info (IoErr: ERROR_OBJECT_NOT_FOUND, ERROR_OBJECT_WRONG_TYPE). */
struct DiskObject *GetDiskObject(CONST_STRPTR name);
/* The icon, or else a built-in default icon for what name is: WBDISK for a volume, WBDRAWER for a
 * directory, WBTOOL for an executable file, WBPROJECT otherwise (also when name does not exist). */
struct DiskObject *GetDiskObjectNew(CONST_STRPTR name);
/* Writes "<name>.info" through a temporary file and rt_ReplaceFile (the old icon stays on failure). */
BOOL  PutDiskObject(CONST_STRPTR name, const struct DiskObject *diskobj);
void  FreeDiskObject(struct DiskObject *diskobj);
/* Deletes "<name>.info". */
BOOL  DeleteDiskObject(CONST_STRPTR name);

/* The value of the entry "KEY=value" whose key equals typeName ignoring case (ISO-8859-1), or "" for an
 * entry "KEY" alone; NULL when there is none. Entries in parentheses are switched off and never match. */
STRPTR FindToolType(CONST_STRPTR const *toolTypeArray, CONST_STRPTR typeName);
/* TRUE when value equals (ignoring case) one of the '|'-separated values of typeString. */
BOOL  MatchToolValue(CONST_STRPTR typeString, CONST_STRPTR value);

PLAT_EXTERN_C_END

#endif
