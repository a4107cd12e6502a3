/* System services: memory, mutexes, the console, event contexts, quit
 * tasks and formatted text. All may be called from any thread. */
#ifndef HOSTRA_SYSTEM_H
#define HOSTRA_SYSTEM_H

#include "atoms.h"

HOSTRA_BEGIN_C

/* ---- memory: NULL on failure; free accepts NULL. ---- */
HOSTRA_API void *sysmem_newptr(size_t size);
HOSTRA_API void *sysmem_newptrclear(size_t size);
/* May move the block; on failure returns NULL and the old block stays. */
HOSTRA_API void *sysmem_resizeptr(void *p, size_t size);
HOSTRA_API void sysmem_freeptr(void *p);

/* ---- mutexes ----
 * Plain, non-recursive. In debug builds the host checks use: locking a mutex
 * the thread already holds, unlocking one it does not hold, and making an
 * outlet call, object_notify or jbox_redraw while holding one are reported
 * on the console. */
typedef struct t_systhread_mutex_impl *t_systhread_mutex;
HOSTRA_API t_err systhread_mutex_new(t_systhread_mutex *out, long flags);
HOSTRA_API t_err systhread_mutex_lock(t_systhread_mutex m);
HOSTRA_API t_err systhread_mutex_unlock(t_systhread_mutex m);
HOSTRA_API t_err systhread_mutex_free(t_systhread_mutex m);

/* ---- console: one line per call, blamed on the object x ---- */
HOSTRA_API void object_error(void *x, const char *fmt, ...);
HOSTRA_API void object_warn(void *x, const char *fmt, ...);
HOSTRA_API void object_post(void *x, const char *fmt, ...);
/* Appends text to the console; a line is complete at its "\n". */
HOSTRA_API void cpost(const char *fmt, ...);

/* ---- event contexts: bracket a burst of output from one box ---- */
typedef struct t_eventcontext t_eventcontext;
HOSTRA_API t_eventcontext *eventcontext_begin(long kind, long flags, long value, void *box);
HOSTRA_API void eventcontext_end_checked(t_eventcontext *e);

/* ---- quit tasks: run once, in installation order, when the host quits ---- */
HOSTRA_API void quittask_install(method m, void *arg);

/* snprintf that always ends the text with a zero inside size bytes. Returns
 * the number of bytes written, without the zero. */
HOSTRA_API int snprintf_zero(char *buf, size_t size, const char *fmt, ...);

HOSTRA_END_C

#endif
