// PNG output for a host built without drawing: every write fails with one
// clear text and creates no file. Any thread.
#include "api/hostra_host.h"

namespace hostra {

bool picture_write_png(const Picture &pic, const std::string &path, std::string *error)
{
    (void)pic;
    (void)path;
    if (error)
        *error = "this host was built without drawing";
    return false;
}

} // namespace hostra
