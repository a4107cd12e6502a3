// The program-wide host record of test_boxes: the module's classes and the
// host boxes, registered as the host does at start.
#include "support/module_env.h"

#include "boxes/boxes.h"

static auto *const environment =
    support::add_module_environment({[] { boxes_setup(); }, nullptr, false, true});
