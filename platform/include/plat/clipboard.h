/* clipboard.device: units 0-255 shared by every program of the user (and between processes). A unit holds
 * one clip, usually an IFF form; iffparse reaches it through OpenClipboard/InitIFFasClip.
 *
 * Writing: CMD_WRITE with io_ClipID 0 starts a clip (the device answers its id in io_ClipID); further
 * CMD_WRITEs with that id write io_Length bytes of io_Data at io_Offset (gaps are zero-filled) and leave
 * io_Offset after them; CMD_UPDATE with the id makes the clip the unit's contents, whole, at once.
 * Reading: CMD_READ with io_ClipID 0 takes the unit's current clip (its id is answered in io_ClipID) and
 * reads io_Length bytes at io_Offset into io_Data (NULL skips); a read that answers io_Actual 0 ends the
 * reading. A clip being read stays readable whole until then, whatever is written meanwhile.
 * CBD_CURRENTREADID answers the id of the unit's clip, CBD_CURRENTWRITEID the id of the newest clip begun;
 * both are counted for all processes together. */
#ifndef PLAT_CLIPBOARD_H
#define PLAT_CLIPBOARD_H

#include "plat/exec.h"

#include <stddef.h>

#define CLIPBOARDNAME "clipboard.device"

#define PRIMARY_CLIP 0   /* the unit programs use for cut and paste */
#define CLIP_MAX_UNIT 255

#define CBD_POST           (CMD_NONSTD + 0)   /* not offered: answers IOERR_NOCMD */
#define CBD_CURRENTREADID  (CMD_NONSTD + 1)
#define CBD_CURRENTWRITEID (CMD_NONSTD + 2)
#define CBD_CHANGEHOOK     (CMD_NONSTD + 3)   /* not offered: answers IOERR_NOCMD */

#define CBERR_OBSOLETEID 1   /* the clip id is not (or no longer) the one the command needs */

/* What io_Unit points at: the unit number (the rest of the record is the device's). */
struct ClipboardUnitPartial {
    struct Node cu_Node;
    ULONG       cu_UnitNum;
};

/* IOStdReq's fields, then the clip id. */
struct IOClipReq {
    struct Message               io_Message;
    struct Device               *io_Device;
    struct ClipboardUnitPartial *io_Unit;
    UWORD                        io_Command;
    UBYTE                        io_Flags;
    BYTE                         io_Error;
    ULONG                        io_Actual;
    ULONG                        io_Length;
    STRPTR                       io_Data;
    ULONG                        io_Offset;
    LONG                         io_ClipID;
};

PLAT_STATIC_ASSERT(offsetof(struct IOClipReq, io_Actual) == offsetof(struct IOStdReq, io_Actual), "IOStdReq prefix");
PLAT_STATIC_ASSERT(offsetof(struct IOClipReq, io_Offset) == offsetof(struct IOStdReq, io_Offset), "IOStdReq prefix");
PLAT_STATIC_ASSERT(sizeof(struct IOClipReq) <= 120, "IOClipReq fits 120 bytes");

PLAT_EXTERN_C_BEGIN

/* The host's clipboard behind unit 0 (the SDL display registers one; headless there is none, and nothing of
 * this happens). hc_Offer gets the plain text of every clip written to unit 0 (UTF-8, the CHRS text of a FORM
 * FTXT; length 0 for a clip without text: the host's text is then older than the unit's clip). hc_Take answers
 * the host's text (UTF-8, at most `size` bytes into buffer) when another program took the host clipboard after
 * the last offer, else -1; a read of unit 0 then finds that text as a FORM FTXT clip first. */
struct rt_HostClipboard {
    void (*hc_Offer)(const char *utf8, ULONG length);
    LONG (*hc_Take)(char *buffer, ULONG size);
};
void rt_SetHostClipboard(const struct rt_HostClipboard *host);   /* NULL: none */

/* Host text is outside input: at most CLIP_HOSTTEXT_MAX bytes are taken. Text that is valid UTF-8 holding a
 * multi-byte sequence is read as UTF-8 (characters of ISO-8859-1 become their byte, any other a '?'); any
 * other text as ISO-8859-1 bytes. rt_HostTextToClip writes the FORM FTXT with one CHRS of it into out
 * (CLIP_HOSTCLIP_SIZE(length) bytes at most) and answers its size. rt_ClipTextToHost: the CHRS text of a
 * FORM FTXT clip as UTF-8 into out (twice the clip's size at most), its length; -1 for a clip of no text. */
#define CLIP_HOSTTEXT_MAX (1024UL * 1024UL)
#define CLIP_HOSTCLIP_SIZE(length) ((length) + 24UL)
ULONG rt_HostTextToClip(const UBYTE *text, ULONG length, UBYTE *out);
LONG  rt_ClipTextToHost(const UBYTE *clip, ULONG size, UBYTE *out);

PLAT_EXTERN_C_END

#endif
