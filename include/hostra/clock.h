/* Clocks: a routine the host calls once, on the main thread, when the
 * host's time reaches the moment the clock was set for. The host's time runs
 * in milliseconds; a window advances it in real time, a script by its `wait`
 * command, so a script sees the same times on every run. */
#ifndef HOSTRA_CLOCK_H
#define HOSTRA_CLOCK_H

#include "common.h"

HOSTRA_BEGIN_C

typedef struct t_clock t_clock;

/* A new clock that calls fn as void fn(void *owner) when it fires. It starts
 * unset. NULL when memory runs out. The caller frees it with clock_free. */
HOSTRA_API t_clock *clock_new(void *owner, method fn);
/* Sets the clock to fire ms milliseconds from the host's present time (a
 * negative or NaN delay counts as 0), replacing any earlier setting. Clocks
 * due at the same moment fire in the order they were set. NULL is ignored. */
HOSTRA_API void clock_delay(t_clock *c, double ms);
/* Cancels the clock's pending firing, if any. NULL is ignored. */
HOSTRA_API void clock_unset(t_clock *c);
/* Cancels and releases the clock. NULL is ignored. */
HOSTRA_API void clock_free(t_clock *c);
/* The host's present time in milliseconds (0 when the host starts; while a
 * clock fires, the moment it was set for). */
HOSTRA_API double scheduler_gettime(void);

HOSTRA_END_C

#endif
