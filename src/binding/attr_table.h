// The attribute table of the envel and nx.envel box classes as data: one
// row per attribute, walked by the class-setup routine on the main thread
// while ext_main runs, and by the constructor for a new box's defaults. The
// rows are read-only and may be read from anywhere.
#pragma once

#include "binding/envel_box.h"

// Version text of the host that first offered a marked item.
#define ENVEL_INTRODUCED_IN "1.0.0"

// Marks of a row: stored with the patch, a change repaints the box, shown
// in the inspector's basic view.
enum { ENVEL_ATTR_SAVE = 1, ENVEL_ATTR_PAINT = 2, ENVEL_ATTR_BASIC = 4 };

// A clip filter the host applies to every value set; none when neither
// bound is used.
typedef struct envel_attr_clip {
    double low, high;
    char use_low, use_high;
} envel_attr_clip;

typedef struct envel_attr_row {
    const char *name = NULL;
    const char *kind = NULL;     // "char", "long", "float32", "float64"
    long count = 1;              // elements of an array
    long offset = 0;             // the field in envel_box
    int nx_only = 0;             // registered for nx.envel only
    const char *category = NULL; // NULL: none
    const char *label = NULL;
    const char *first_style = NULL;  // registered before style, then replaced by it
    const char *style = NULL;        // "onoff", "enumindex", "rgba"; NULL: none
    const char *const *items = NULL; // translated menu items, NULL-terminated
    const char *enumvals = NULL;     // menu items as one untranslated text
    const char *default_text = NULL; // "default", parsed in the attribute's kind
    int marks = 0;                   // ENVEL_ATTR_SAVE | ENVEL_ATTR_PAINT | ENVEL_ATTR_BASIC
    envel_attr_clip clip = {};       // no bound used: no filter
    method setter = NULL;            // NULL: the host stores the value itself
    method getter = NULL;            // NULL: the host's own getter
    // Colours.
    int style_attr = 0;               // part of the box style (class_attr_setstyle)
    const char *legacydefault = NULL; // entered in the class's "legacydefaults" table
    const char *defaultname = NULL;   // a default registered by name
    const char *preview = NULL;
    const char *stylemap = NULL;
    const char *alias = NULL; // a second, invisible name old patches use
    const char *order = NULL; // position among the colours
    // The attribute whose setter enables and disables this one in the
    // inspector; NULL when it is always enabled.
    const char *enabled_by = NULL;
} envel_attr_row;

// Categories Behavior, Shadow, Appearance and Color, then the host box
// attributes the class adjusts. multichannel selects the nx.envel rows
// (shadowactive, candycane colours) and the patching_rect height.
void envel_register_attributes(t_class *c, int multichannel);
// nx.envel only, after the table above: chans, displaychan, clickinactive.
void envel_register_nx_attributes(t_class *c);
// Constructor step, main thread, before attr_dictionary_process (which
// gives the attributes the dictionary leaves out their defaults): sets each
// attribute that d holds a value for to its registered default, through the
// attribute, so that a value its setter refuses leaves the default in place.
void envel_apply_attr_defaults(envel_box *x, t_dictionary *d);
