// Stand-ins for the EPS pictures: no EPS picture loads, none is drawn or printed.
#pragma once
#include "plat/exec.h"
#include "plat/iffparse.h"
PLAT_EXTERN_C_BEGIN
struct PictureInstance;
struct ShellStream;
struct RastPort;
struct Rect32;
struct GeoPoint;
BOOL  eps_LoadFromFile(struct PictureInstance *pic, struct ShellStream *stream, LONG offset);  /* FALSE */
BOOL  eps_LoadFromDoc(struct PictureInstance *pic, struct IFFHandle *iff);                    /* FALSE */
BOOL  eps_Lock(struct PictureInstance *pic);                                                  /* FALSE */
void  eps_Unlock(struct PictureInstance *pic);                                                /* nothing */
BOOL  eps_Draw(struct PictureInstance *pic, struct RastPort *rp, const struct Rect32 *area,
               const struct GeoPoint *dest);                                                 /* FALSE */
BOOL  eps_ParseBoundingBox(struct PictureInstance *pic, CONST_STRPTR line);                   /* FALSE */
LONG  eps_PrintPicture(struct PictureInstance *pic, APTR job);                                /* 0, nothing */
PLAT_EXTERN_C_END
