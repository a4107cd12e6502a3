// PNG output: a painted picture written and read back, and failed writes
// that leave no file behind.
#include "graphics_env.h"

#include <hostra/graphics.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Writes pictures as PNG files into a scratch folder and checks the pixels read back, the error
// texts and what is left on disk. The folder name carries the process id, so test processes
// running side by side do not share it. Both tests use the same folder within one process, and
// each removes it when it reaches its end.
fs::path temp_dir()
{
    fs::path dir = fs::temp_directory_path() / ("graphics_png_" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

TEST(Png, WrittenPictureReadsBackWithItsPixels)
{
    t_object *box = gfx::box_new(30, 20);
    gfx::set_paint([](t_object *, t_object *view) {
        t_jgraphics *g = patcherview_get_jgraphics(view);
        jgraphics_set_source_rgba(g, 0, 0, 1, 1);
        jgraphics_rectangle_fill_fast(g, 0, 0, 30, 20);
        jgraphics_set_source_rgba(g, 1, 0, 0, 0.5);
        jgraphics_rectangle_fill_fast(g, 0, 0, 10, 10);
    });
    hostra::Picture pic = gfx::paint_once(box);
    gfx::set_paint(nullptr);
    object_free(box);

    fs::path file = temp_dir() / "picture.png";
    std::string error;
    ASSERT_TRUE(hostra::picture_write_png(pic, file.string(), &error)) << error;

    cairo_surface_t *back = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back), 30);
    EXPECT_EQ(cairo_image_surface_get_height(back), 20);
    auto at = [back](int x, int y) {
        const unsigned char *data = cairo_image_surface_get_data(back);
        // Rows lie a stride apart and a pixel takes 4 bytes. Read as a native 32-bit number it is
        // alpha, red, green, blue from the top byte down, so opaque blue is 0xff0000ff.
        return *reinterpret_cast<const uint32_t *>(data + y * cairo_image_surface_get_stride(back) +
                                                   4 * x);
    };
    EXPECT_EQ(at(20, 15), 0xff0000ffu);
    // Half red over blue: 0.5·255 red and 0.5·255 blue, rounding either way.
    uint32_t mixed = at(5, 5);
    EXPECT_EQ(mixed >> 24, 0xffu);
    EXPECT_NEAR((int)((mixed >> 16) & 255), 128, 1);
    EXPECT_EQ((mixed >> 8) & 255, 0u);
    EXPECT_NEAR((int)(mixed & 255), 127, 1);
    cairo_surface_destroy(back);

    // No temporary file is left beside it.
    int files = 0;
    // Searching backwards from position 0 can match only at the start, so this counts names
    // beginning with picture.png. The written file accounts for 1, and a leftover with a suffix
    // would make it 2.
    for (const auto &entry : fs::directory_iterator(file.parent_path()))
        files += entry.path().filename().string().rfind("picture.png", 0) == 0;
    EXPECT_EQ(files, 1);
    fs::remove_all(file.parent_path());
}

TEST(Png, FailedWritesSayWhyAndLeaveNothing)
{
    hostra::Picture pic;
    std::string error;
    fs::path dir = temp_dir();
    EXPECT_FALSE(hostra::picture_write_png(pic, (dir / "empty.png").string(), &error));
    EXPECT_EQ(error, "empty picture");

    pic.width = 4;
    pic.height = 2;
    // 4 pixels of 4 bytes each make a row of 16 bytes.
    pic.stride = 16;
    pic.pixels.assign(8, 0); // too few for 2 rows of 16 bytes
    EXPECT_FALSE(hostra::picture_write_png(pic, (dir / "short.png").string(), &error));
    EXPECT_EQ(error, "bad picture layout");

    // Now 2 rows of 16 bytes are present, so the layout is valid and the missing folder is what
    // makes the write fail.
    pic.pixels.assign(32, 0);
    fs::path missing = dir / "no_such_folder" / "x.png";
    EXPECT_FALSE(hostra::picture_write_png(pic, missing.string(), &error));
    // Only the start of the message is compared; the reason after the colon is left open.
    EXPECT_EQ(error.rfind("cannot create " + missing.string() + ": ", 0), 0u) << error;
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(fs::exists(dir / "empty.png"));
    EXPECT_FALSE(fs::exists(dir / "short.png"));
    fs::remove_all(dir);
}

} // namespace
