// The program-wide host record of test_perf, with the module loaded once.
#include <gtest/gtest.h>

#include <hostra/hostra.h>

#include "api/hostra_host.h"

extern "C" void ext_main(void *r);

namespace {

class ModuleEnvironment : public ::testing::Environment {
  public:
    void SetUp() override
    {
        host_ = hostra::host_new();
        hostra::host_make_current(host_);
        ext_main(nullptr);
    }
    void TearDown() override
    {
        hostra::host_quit(host_);
        hostra::host_free(host_);
    }

  private:
    hostra::Host *host_ = nullptr;
};

const ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);

} // namespace
