// The instance record shared by envel and nx.envel, and the module-wide
// state written once by ext_main. Every handler takes the instance first.
// The record's fields are grouped by subsystem; each group says who may
// touch it and under which lock.
#pragma once

#include <hostra/hostra.h>

#include "model/curve_format.h"
#include "model/envelpair.h"

#define ENVEL_MAX_CHANS    64
// The least domain: the attribute clips to it and setdomain clamps to it.
#define ENVEL_DOMAIN_LEAST 0.01
#define ENVEL_LEGEND_SIZE  256
// The most colours nx.envel's candycane cycle has: linecolor, then
// candycane2 .. candycane8, the colour attributes there are.
#define ENVEL_CANDYCANE_MAX 8

// clicksustain: which click flips a point's sustain mark.
enum {
    ENVEL_CLICKSUSTAIN_OFF = 0,
    ENVEL_CLICKSUSTAIN_COMMAND = 1, // a press with the command modifier
    ENVEL_CLICKSUSTAIN_DOUBLE = 2   // a double click
};
// clickinactive (nx.envel): what a press on another channel's point or
// segment does: nothing, show that channel, or show it and take the point.
enum { ENVEL_CLICKINACTIVE_OFF = 0, ENVEL_CLICKINACTIVE_SELECT = 1, ENVEL_CLICKINACTIVE_EDIT = 2 };
// grid and snap2grid: the axes they apply to.
enum {
    ENVEL_AXES_OFF = 0,
    ENVEL_AXES_HORIZONTAL = 1, // along x: vertical grid lines, x snapped
    ENVEL_AXES_VERTICAL = 2,   // along y: horizontal grid lines, y snapped
    ENVEL_AXES_BOTH = 3
};
static inline int envel_axes_horizontal(char axes)
{
    return axes == ENVEL_AXES_HORIZONTAL || axes == ENVEL_AXES_BOTH;
}
static inline int envel_axes_vertical(char axes)
{
    return axes == ENVEL_AXES_VERTICAL || axes == ENVEL_AXES_BOTH;
}

typedef struct envel_box {
    t_jbox ob;
    t_outlet *bang_outlet;
    t_outlet *dump_outlet;
    t_outlet *list_outlet;
    t_outlet *float_outlet;
    t_outlet *channel_outlet; // nx.envel only; NULL in envel
    char multichannel;        // nx.envel; set by the constructor, read-only after
    t_systhread_mutex mutex;

    // The envelope: the channels and which one is shown. Under mutex;
    // displaychan is also read atomically without it
    // (envel_display_channel).
    struct {
        channel_slot *channels; // chans slots
        int32_t chans;
        int32_t displaychan; // 0-based
    } envelope;

    // The attribute fields, each placed by its row of the attribute table
    // (attr_table.cpp). The host and the setters (attr_setters.cpp) write
    // them; a field that list walkers read on other threads (lookup,
    // playback, paint) is written under mutex and read under it.
    struct {
        char mode;
        float range[2];
        double zoom_x[2];
        double zoom_y[2];
        float domain;
        char clickadd, clickmove, clicksustain, legend, outputmode, autosustain, mousereport,
            mousemode, grid, snap2grid;
        double gridstep_x, gridstep_y;
        t_jrgba bgcolor, linecolor, gridcolor, textcolor;
        t_jrgba candycane2, candycane3, candycane4, candycane5, candycane6, candycane7, candycane8;
        int32_t candycane;
        double cursor;
        double linethickness;
        double pointsize;
        double pointalign;
        char clickinactive;
        unsigned char classic_curve; // 255 while construction has not decided it
        char shadowactive;
        double shadowalpha;
        double shadowblend;
        double shadowproportion, shadowreflectionpoint;
        char shadowsigned, constrainpointchanges;
    } attr;

    // Mouse state, written by the gesture handlers (src/mouse) on the UI
    // thread. What editing handlers on other threads also read or drop (the
    // point references, dragging, notify_suppressed, the legend) is kept
    // under mutex; cursor_shape and deleted_on_press are the UI thread's
    // alone. grabbed_point (what a drag moves) and active_point (the point
    // or segment end the gesture works on) are references into the
    // displayed channel's list that describe one gesture: whatever
    // invalidates one of them drops both, through envel_drop_gesture.
    struct {
        envelpair *grabbed_point;
        envelpair *hover_point;
        int32_t cursor_shape;
        char dragging;
        char deleted_on_press;
        envelpair *active_point;
        char notify_suppressed; // the editing routines' notices held back
        double last_report_x, last_report_y;
        int32_t last_report_index; // -1: nothing reported yet
        int32_t hover_channel;     // the inactive channel highlighted, or -1
        // The point legend: the text the paint draws, the point it
        // describes (NULL when it is empty; its removal empties the legend)
        // and that point's index when it was described.
        char legend_text[ENVEL_LEGEND_SIZE];
        envelpair *legend_point;
        long legend_index;
    } mouse;

    // Preset lines being skipped for a channel the box does not have
    // (skipped_lines.cpp), kept by the editing handlers without mutex: a
    // recall's lines come in order on one thread, and other edits only end
    // the run.
    struct {
        char state;
        long lines, channels;
    } skip;

    // What the cached picture of the channels behind the displayed one was
    // drawn from (paint/channel_cache.h); user-interface thread only.
    struct {
        uint64_t channels_signature;
    } paint;

    // What the searches keep of the points between calls, under mutex:
    // where the displayed channel's points lie, for the hover
    // (mouse/point_columns.h), and a copy of a channel's x values for the
    // lookup by message (output/x_index.h).
    struct {
        struct point_columns *point_columns;
        struct x_index *x_index;
    } search;
} envel_box;

// Module-wide state, written only while ext_main runs. Every name the
// module compares or sends after setup is interned here once, by
// envel_symbols_init before the classes are made, and compared by identity
// afterwards; no handler interns a name of its own. Read-only after load;
// any thread.
typedef struct envel_symbols {
    t_symbol *pd; // "#PD": holds a value when the host runs in its legacy mode
    // Message and report selectors.
    t_symbol *getsustain, *sustain, *fix; // getsustain tells getsustain from getfix
    t_symbol *mouse, *mouseidle;
    // Attribute names.
    t_symbol *domain, *range, *mode, *bgcolor, *textcolor, *gridcolor, *legend;
    t_symbol *grid, *gridstep_x, *gridstep_y, *linecolor, *linethickness, *classic_curve;
    t_symbol *shadowsigned, *shadowreflectionpoint, *clickadd, *clickmove, *outputmode;
    t_symbol *candycane; // how many of the candycane colours the channels cycle through
    // Saved state: the box dictionary's point keys, the preset key and the
    // keys and messages of a preset line.
    t_symbol *preset; // "_preset"
    t_symbol *addpoints, *addpoints_with_curve;
    t_symbol *lines, *message, *args, *target, *clear, *add, *add_with_curve;
    t_symbol *curve, *linear; // the format word of a value list
    // Cached layers.
    t_symbol *point_layer, *grid_layer, *channels_layer;
} envel_symbols;

extern envel_symbols envel_sym;
// Fills envel_sym (ext_main, once, before the classes are made).
void envel_symbols_init(void);
extern t_common_symbols_table *envel_common;
extern t_class *envel_class_single;
extern t_class *envel_class_multi;
// The candycane colour attribute names, candycane2 first.
extern t_symbol *envel_candycane_names[ENVEL_CANDYCANE_MAX - 1];

// The displayed channel, read and written atomically: plain handlers read
// it without mutex to pick their channel while a mouse press or "target" on
// another thread may change it (under mutex). The handler then checks the
// index under mutex itself.
static inline int32_t envel_display_channel(const envel_box *x)
{
    return __atomic_load_n(&x->envelope.displaychan, __ATOMIC_RELAXED);
}
static inline void envel_set_display_channel(envel_box *x, long ch)
{
    __atomic_store_n(&x->envelope.displaychan, (int32_t)ch, __ATOMIC_RELAXED);
}

// Ends the current gesture: the next drag moves nothing and shapes nothing.
// Caller holds mutex (or owns x alone, as during free).
static inline void envel_drop_gesture(envel_box *x)
{
    x->mouse.grabbed_point = NULL;
    x->mouse.active_point = NULL;
}

// object_attr_touch for domain, range, mode.
void envel_touch_state(envel_box *x);
// The instance mutex; nothing while it does not exist yet (setters run by
// the constructor) or any more (during free).
void envel_lock(envel_box *x);
void envel_unlock(envel_box *x);
// Channel ch's list, and the channel itself; the caller holds mutex and has
// checked ch.
t_linklist *envel_points(envel_box *x, t_atom_long ch);
channel_slot *envel_channel(envel_box *x, t_atom_long ch);
// Non-zero when 0 <= ch < chans (caller holds mutex). Takes the host's
// long as it comes, so no index is narrowed before it is checked.
int envel_channel_valid(envel_box *x, t_atom_long ch);
// Non-zero when a holds a number (a long or a float): anything else would
// read as 0.
int envel_is_number(const t_atom *a);
// Sends ch + 1 on the channel outlet in nx.envel; nothing in envel.
void envel_output_channel(envel_box *x, long ch);
