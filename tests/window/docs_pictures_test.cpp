// The pictures of the window's pages are what the window shows today: each
// replay of docs/window/ (and docs/window.events, docs/window-demo.events) played again gives a
// picture of the committed one's size that picture_compare finds the same.
// scripts/window-picture makes them anew.
#include "window_harness.h"

namespace {

using namespace window_test;

struct Page {
    std::string events, picture;
    std::vector<std::string> args;
};

std::vector<Page> pages()
{
    fs::path docs = fs::path(ENVEL_SOURCE_DIR) / "docs";
    fs::path demo = fs::path(ENVEL_SOURCE_DIR) / "examples" / "demo-patch.json";
    std::vector<Page> out{
        {(docs / "window-demo.events").string(), (docs / "window.png").string(), {demo.string()}},
        {(docs / "window.events").string(), (docs / "window" / "built.png").string(), {}}};
    for (const auto &entry : fs::directory_iterator(docs / "window"))
        if (entry.path().extension() == ".events") {
            fs::path png = entry.path();
            png.replace_extension(".png");
            out.push_back({entry.path().string(),
                           png.string(),
                           {(docs / "window" / "patch.hostra").string()}});
        }
    return out;
}

TEST_F(WindowTest, ThePicturesOfTheWindowPagesAreCurrent)
{
    std::string compare = std::string(ENVEL_BIN_DIR) + "/picture_compare";
    if (!fs::exists(compare))
        GTEST_SKIP() << "no picture_compare in this build";
    for (const Page &page : pages()) {
        SCOPED_TRACE(page.events);
        std::vector<std::string> args = page.args;
        args.insert(args.end(), {"--replay", page.events, "--screenshot", "shot.png"});
        RunResult run = run_window(dir_, args);
        ASSERT_EQ(run.status, 0) << run.err;
        std::string command =
            compare + " '" + page.picture + "' '" + (dir_ / "shot.png").string() + "' > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0)
            << page.picture << " is not what the window shows now: run scripts/window-picture";
    }
}

} // namespace
