// Test environment of the host app tests: the shared module environment,
// one host record current for the whole program with the module's classes
// registered once, and the box maker the tests share. Main thread.
#pragma once

#include "app/patch.h"
#include "support/module_env.h"
#include "support/patch_boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app_test {

inline hostra::Host *host() { return support::module_host(); }

// An envel box named name, made in patch as the runner makes one.
inline hostra::app::PatchBox *make(hostra::app::Patch &patch, const std::string &name,
                                   hostra::app::BoxSetup setup = {})
{
    hostra::app::PatchBox *box = nullptr;
    EXPECT_EQ(patch.create(name, gensym("envel"), setup, &box), hostra::app::CreateResult::ok);
    return box;
}

using support::send;

} // namespace app_test
