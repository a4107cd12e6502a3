// The box symbol cache: host vocabulary symbols interned once by ext_main
// and compared by identity afterwards. Read-only after load; any thread.
// It stays apart from the module's own cache (envel_sym): the host's
// vocabulary is interned before the classes exist, the module's names after.
#pragma once

#include <hostra/hostra.h>

typedef struct envel_box_symbols {
    t_symbol *pd;         // "#PD": holds a value when the host runs in its legacy mode
    t_symbol *bgcolor;    // "bgcolor"
    t_symbol *textcolor;  // "textcolor"
    t_symbol *domain;     // "domain"
    t_symbol *range;      // "range"
    t_symbol *mode;       // "mode"
    t_symbol *getsustain; // "getsustain": tells getsustain from getfix
    t_symbol *sustain;    // "sustain": selector of the sustain report
    t_symbol *fix;        // "fix": selector of the fix report
} envel_box_symbols;

extern envel_box_symbols envel_boxsym;

// Fills envel_boxsym (ext_main, once).
void envel_box_symbols_init(void);
