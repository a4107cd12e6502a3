// The channel array's size. Growth makes every new list before chans
// changes, so a failure part way leaves the box with its old channels; the
// array may then be larger than chans, which is harmless.
#include "channels/channel_array.h"

static int grow(envel_box *x, long n)
{
    channel_slot *grown =
        (channel_slot *)sysmem_resizeptr(x->envelope.channels, (size_t)n * sizeof(channel_slot));
    if (!grown)
        return 1;
    x->envelope.channels = grown;
    for (long ch = x->envelope.chans; ch < n; ch++) {
        channel_slot_init(grown + ch, linklist_new());
        if (!grown[ch].points) {
            for (long made = x->envelope.chans; made < ch; made++) {
                object_free(grown[made].points);
                grown[made].points = NULL;
            }
            return 1;
        }
    }
    x->envelope.chans = (int32_t)n;
    return 0;
}

static void shrink(envel_box *x, long n)
{
    for (long ch = n; ch < x->envelope.chans; ch++) {
        if (!x->envelope.channels[ch].points)
            continue;
        channel_empty(x, ch);
        object_free(x->envelope.channels[ch].points);
        x->envelope.channels[ch].points = NULL;
    }
    // A smaller block never needs to move; if the host refuses anyway the
    // old, larger block stays in use.
    channel_slot *shrunk =
        (channel_slot *)sysmem_resizeptr(x->envelope.channels, (size_t)n * sizeof(channel_slot));
    if (shrunk)
        x->envelope.channels = shrunk;
    x->envelope.chans = (int32_t)n;
    if (envel_display_channel(x) >= n)
        envel_set_display_channel(x, (int32_t)(n - 1));
    if (x->mouse.hover_channel >= n)
        x->mouse.hover_channel = -1;
}

int envel_channels_resize(envel_box *x, long n)
{
    if (n < 1 || n > ENVEL_MAX_CHANS || !x->envelope.channels)
        return 1;
    if (n > x->envelope.chans)
        return grow(x, n);
    if (n < x->envelope.chans)
        shrink(x, n);
    return 0;
}
