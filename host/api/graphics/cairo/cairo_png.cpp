// PNG output of pictures through cairo's PNG writer. The file appears
// whole or not at all: the PNG goes to a temporary file in the same folder,
// which is renamed over the target only after a complete write. Any thread.
#include "api/hostra_host.h"

#include <cairo.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace hostra {
namespace {

cairo_status_t write_to_file(void *closure, const unsigned char *data, unsigned int length)
{
    FILE *f = static_cast<FILE *>(closure);
    return fwrite(data, 1, length, f) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

bool fail(std::string *error, const std::string &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// Error texts: "empty picture", "bad picture layout", "cannot create
// PATH: REASON", "cannot write PATH: REASON".
bool picture_write_png(const Picture &pic, const std::string &path, std::string *error)
{
    if (pic.width <= 0 || pic.height <= 0)
        return fail(error, "empty picture");
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pic.width);
    if (stride < 0 || pic.stride != stride ||
        pic.pixels.size() < (size_t)pic.stride * (size_t)pic.height)
        return fail(error, "bad picture layout");
    if (path.empty())
        return fail(error, "cannot create \"\": empty path");

    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return fail(error, "cannot create " + path + ": " + strerror(errno));
    FILE *f = fdopen(fd, "wb");
    if (!f) {
        int e = errno;
        close(fd);
        unlink(temp.c_str());
        return fail(error, "cannot create " + path + ": " + strerror(e));
    }
    // cairo only reads the pixels; the cast drops const for its signature.
    cairo_surface_t *surface =
        cairo_image_surface_create_for_data(const_cast<unsigned char *>(pic.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, pic.width, pic.height, pic.stride);
    cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png_stream(surface, write_to_file, f);
    cairo_surface_destroy(surface);
    bool written = status == CAIRO_STATUS_SUCCESS;
    std::string reason = written ? "" : cairo_status_to_string(status);
    if (fflush(f) != 0 || ferror(f)) {
        if (written)
            reason = strerror(errno);
        written = false;
    }
    if (fclose(f) != 0 && written) {
        reason = strerror(errno);
        written = false;
    }
    if (written) {
        // mkstemp makes the file private; a picture is an ordinary file.
        mode_t mask = umask(0);
        umask(mask);
        chmod(temp.c_str(), 0666 & ~mask);
        if (rename(temp.c_str(), path.c_str()) != 0) {
            reason = strerror(errno);
            written = false;
        }
    }
    if (!written) {
        unlink(temp.c_str());
        return fail(error, "cannot write " + path + ": " + reason);
    }
    return true;
}

} // namespace hostra
