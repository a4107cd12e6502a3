// Boxes of a host-app patch for the test programs that build patches:
// a message sent by name to a patch box, as a script line sends it. Main
// thread only.
#pragma once

#include "app/patch.h"
#include "support/boxes.h"

namespace support {

inline t_err send(hostra::app::PatchBox *box, const char *selector, const Atoms &atoms = {})
{
    return send(box->object, selector, atoms);
}

} // namespace support
