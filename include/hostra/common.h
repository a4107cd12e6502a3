/* Basic types, export macros and error codes shared by every header of the
 * host interface. Plain C; included by the module and by the host alike.
 * Nothing here allocates or has state. */
#ifndef HOSTRA_COMMON_H
#define HOSTRA_COMMON_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define HOSTRA_EXTERN_C extern "C"
#define HOSTRA_BEGIN_C  extern "C" {
#define HOSTRA_END_C    }
#else
#define HOSTRA_EXTERN_C
#define HOSTRA_BEGIN_C
#define HOSTRA_END_C
#endif

/* HOSTRA_API marks functions of the HostraAPI library. */
#if defined(_WIN32)
#if defined(HOSTRA_BUILDING_API)
#define HOSTRA_API __declspec(dllexport)
#else
#define HOSTRA_API __declspec(dllimport)
#endif
#define HOSTRA_MODULE_EXPORT HOSTRA_EXTERN_C __declspec(dllexport)
#else
#define HOSTRA_API           __attribute__((visibility("default")))
#define HOSTRA_MODULE_EXPORT HOSTRA_EXTERN_C __attribute__((visibility("default")))
#endif

HOSTRA_BEGIN_C

/* Integer and float payloads of atoms: 64 bits on every platform. */
typedef int64_t t_atom_long;
typedef double t_atom_float;

/* Result of host calls that can fail: 0 is success, negative is an error.
 * On error nothing was changed unless the call says otherwise. */
typedef t_atom_long t_err;
enum {
    ERR_NONE = 0,
    ERR_GENERIC = -1,
    ERR_INVALID_PTR = -2,
    ERR_DUPLICATE = -3,
    ERR_OUT_OF_MEM = -4
};

/* A routine registered with the host. The host casts it back to the exact
 * signature that the message's argument kinds imply (see objects.h). */
typedef void *(*method)(void *, ...);
/* Casts a routine between its real signature and another routine type,
 * such as `method` for registration: through void (*)(void), which says to
 * the compiler that the change of type is meant. Whoever calls the result
 * casts it back to the routine's real signature first. */
#define HOSTRA_ROUTINE_CAST(type, fn) ((type)(void (*)(void))(fn))
/* A routine as the `method` the host registers. */
#define HOSTRA_METHOD(fn)             HOSTRA_ROUTINE_CAST(method, fn)

/* Geometry in pixels: doubles, origin top-left, y downwards. */
typedef struct t_pt {
    double x, y;
} t_pt;
typedef struct t_size {
    double width, height;
} t_size;
typedef struct t_rect {
    double x, y, width, height;
} t_rect;

/* A colour: four components from 0 to 1. */
typedef struct t_jrgba {
    double red, green, blue, alpha;
} t_jrgba;

HOSTRA_END_C

#endif
