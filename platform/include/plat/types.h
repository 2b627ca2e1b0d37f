/* Base types of the platform interface, as the program uses them.
 * LONG/ULONG are always 32 bits; IPTR is pointer-sized (tag data and slot arguments are 64-bit). */
#ifndef PLAT_TYPES_H
#define PLAT_TYPES_H

#include <stddef.h>
#include <stdint.h>

typedef int8_t    BYTE;
typedef uint8_t   UBYTE;
typedef int16_t   WORD;
typedef uint16_t  UWORD;
typedef int32_t   LONG;
typedef uint32_t  ULONG;
typedef int64_t   QUAD;
typedef uint64_t  UQUAD;
typedef uintptr_t IPTR;
typedef intptr_t  SIPTR;
typedef void     *APTR;
typedef const void *CONST_APTR;
typedef char      TEXT;
typedef char     *STRPTR;          /* ISO-8859-1 text; index tables with (UBYTE)c */
typedef const char *CONST_STRPTR;
typedef int16_t   BOOL;
typedef UBYTE    *PLANEPTR;
typedef float     FLOAT;
typedef double    DOUBLE;
typedef void      VOID;

/* Opaque pointer-sized handle: locks and file handles are distinct records behind it; 0 is none. */
typedef IPTR BPTR;
typedef IPTR BSTR;

#define BADDR(x)  ((APTR)(IPTR)(x))
#define MKBADDR(x) ((BPTR)(IPTR)(x))

#ifndef TRUE
#define TRUE  1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#ifdef __cplusplus
#define PLAT_EXTERN_C_BEGIN extern "C" {
#define PLAT_EXTERN_C_END }
#else
#define PLAT_EXTERN_C_BEGIN
#define PLAT_EXTERN_C_END
#endif

#ifdef __cplusplus
#define PLAT_STATIC_ASSERT(c, m) static_assert(c, m)
#else
#define PLAT_STATIC_ASSERT(c, m) _Static_assert(c, m)
#endif

PLAT_STATIC_ASSERT(sizeof(LONG) == 4 && sizeof(ULONG) == 4, "LONG is 32 bits");
PLAT_STATIC_ASSERT(sizeof(IPTR) == sizeof(void *), "IPTR is pointer-sized");
PLAT_STATIC_ASSERT(sizeof(BOOL) == 2, "BOOL is 16 bits");

#endif
