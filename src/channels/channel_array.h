// Resizing the channel array of a box: the chans setter and the
// constructor's restore of saved channels use it. Caller holds mutex; no
// notice, invalidation or redraw happens here.
#pragma once

#include "binding/envel_box.h"

// Makes the array hold n channels (1 to ENVEL_MAX_CHANS) and sets chans to n.
// Growing gives each new channel a new empty list and resume_index 0;
// shrinking empties and frees the lists of channels n to chans - 1 (clearing
// every mouse reference into them), moves displaychan to n - 1 when it was
// one of them and drops a hover_channel among them. Existing channels keep
// their points. Returns 0 on success; non-zero when n is out of range or
// memory runs out, and then chans, the channels and their points are as
// they were.
int envel_channels_resize(envel_box *x, long n);
