// The app tests' host record; the module registers its classes once.
#include "app_env.h"

#include <gtest/gtest.h>

extern "C" void ext_main(void *r);

namespace app_test {

namespace {

hostra::Host *the_host = nullptr;

class HostEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        the_host = hostra::host_new();
        hostra::host_make_current(the_host);
        ext_main(nullptr);
    }
    void TearDown() override
    {
        hostra::host_quit(the_host);
        hostra::host_free(the_host);
        the_host = nullptr;
    }
};

const auto *const environment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);

} // namespace

hostra::Host *host() { return the_host; }

} // namespace app_test
