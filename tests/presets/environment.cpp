// The preset tests' host record; the module registers its classes once.
#include "presets_env.h"

extern "C" void ext_main(void *r);

namespace presets_test {

namespace {

hostra::Host *the_host = nullptr;
hostra::app::Patch *the_patch = nullptr;

class HostEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        the_host = hostra::host_new();
        hostra::host_make_current(the_host);
        hostra::Observer obs;
        obs.console = [](const char *kind, t_object *, const std::string &text) {
            std::string body = text;
            while (!body.empty() && body.back() == '\n')
                body.pop_back();
            console().push_back(std::string(kind ? kind : "post") + ' ' + body);
        };
        hostra::host_set_observer(the_host, obs);
        ext_main(nullptr);
        the_patch = new hostra::app::Patch();
    }
    void TearDown() override
    {
        delete the_patch;
        the_patch = nullptr;
        hostra::host_quit(the_host);
        hostra::host_free(the_host);
        the_host = nullptr;
    }
};

const auto *const environment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);

} // namespace

hostra::app::Patch &patch() { return *the_patch; }

std::vector<std::string> &console()
{
    static std::vector<std::string> lines;
    return lines;
}

} // namespace presets_test
