/* timer.device and the clock service behind DateStamp, CurrentTime, Delay and INTUITICKS. */
#ifndef PLAT_TIMER_H
#define PLAT_TIMER_H

#include "plat/exec.h"

/* The platform's time value. (Named TimeVal so that it never meets the host's struct timeval.) */
struct TimeVal {
    ULONG tv_secs;
    ULONG tv_micro;
};

struct TimeRequest {
    struct IORequest tr_node;
    struct TimeVal   tr_time;
};

#define UNIT_MICROHZ  0
#define UNIT_VBLANK   1
#define UNIT_ECLOCK   2
#define UNIT_WAITUNTIL 3
#define UNIT_WAITECLOCK 4

#define TR_ADDREQUEST (CMD_NONSTD)
#define TR_GETSYSTIME (CMD_NONSTD + 1)
#define TR_SETSYSTIME (CMD_NONSTD + 2)

#define TIMERNAME "timer.device"

PLAT_EXTERN_C_BEGIN

/* Seconds and microseconds since 1 January 1978 (local time), from the clock service. */
void  GetSysTime(struct TimeVal *dest);
void  AddTime(struct TimeVal *dest, const struct TimeVal *src);
void  SubTime(struct TimeVal *dest, const struct TimeVal *src);
/* 0 when equal, -1 when dest is later than src, 1 when it is earlier. SubTime stops at 0. */
LONG  CmpTime(const struct TimeVal *dest, const struct TimeVal *src);

/* The clock service. Real by default; a test can freeze it and move it on by hand. */
void  rt_ClockFreeze(ULONG secondsSince1978, ULONG micros);
void  rt_ClockAdvance(ULONG seconds, ULONG micros);
void  rt_ClockThaw(void);
BOOL  rt_ClockIsFrozen(void);
void  rt_ClockNow(struct TimeVal *dest);           /* what GetSysTime answers */
/* The layer's own time-outs use a real monotonic clock, also when the clock is frozen. */
UQUAD rt_MonotonicMicros(void);

PLAT_EXTERN_C_END

#endif
