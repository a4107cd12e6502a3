// PNG output of pictures through GDI+'s PNG encoder (Windows). The file
// appears whole or not at all: the PNG goes to a temporary file in the same
// folder, which replaces the target only after a complete write. Any
// thread.
#include "api/graphics/gdiplus/gdiplus_context.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace hostra {
namespace {

bool fail(std::string *error, const std::string &text)
{
    if (error)
        *error = text;
    return false;
}

// The reason for the last failed system call, in the words other systems
// use for a missing folder or a refused write.
std::string last_reason()
{
    DWORD code = GetLastError();
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return strerror(EACCES);
    default:
        return std::system_category().message((int)code);
    }
}

bool png_encoder(CLSID *out)
{
    UINT count = 0, bytes = 0;
    if (GdipGetImageEncodersSize(&count, &bytes) != Ok || bytes == 0)
        return false;
    std::vector<unsigned char> buffer(bytes);
    auto *codecs = reinterpret_cast<ImageCodecInfo *>(buffer.data());
    if (GdipGetImageEncoders(count, bytes, codecs) != Ok)
        return false;
    for (UINT i = 0; i < count; i++) {
        if (codecs[i].MimeType && wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            *out = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

} // namespace

// Error texts: "empty picture", "bad picture layout", "cannot create
// PATH: REASON", "cannot write PATH: REASON".
bool picture_write_png(const Picture &pic, const std::string &path, std::string *error)
{
    if (pic.width <= 0 || pic.height <= 0)
        return fail(error, "empty picture");
    if (pic.stride != pic.width * 4 || pic.pixels.size() < (size_t)pic.stride * (size_t)pic.height)
        return fail(error, "bad picture layout");
    if (path.empty())
        return fail(error, "cannot create \"\": empty path");
    std::wstring target = backend::widen(path, true);
    if (target.empty())
        return fail(error, "cannot create " + path + ": the name is not valid UTF-8");
    CLSID png;
    if (!backend::gdiplus_ready() || !png_encoder(&png))
        return fail(error, "cannot write " + path + ": no PNG encoder");

    // A name no other write uses at the same time: process id and a counter.
    static std::atomic<unsigned long> counter{0};
    std::wstring temp = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(counter++) + L".tmp";
    HANDLE probe = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return fail(error, "cannot create " + path + ": " + last_reason());
    CloseHandle(probe);

    // The encoder reads the pixels only; the copy keeps pic const.
    std::vector<unsigned char> pixels(pic.pixels.begin(),
                                      pic.pixels.begin() + (size_t)pic.stride * pic.height);
    GpBitmap *bitmap = nullptr;
    GpStatus status = GdipCreateBitmapFromScan0(pic.width, pic.height, pic.stride,
                                                PixelFormat32bppPARGB, pixels.data(), &bitmap);
    if (status == Ok) {
        status = GdipSaveImageToFile(bitmap, temp.c_str(), &png, nullptr);
        GdipDisposeImage(bitmap);
    }
    std::string reason;
    bool written = status == Ok;
    if (!written)
        reason = "the PNG encoder failed (GDI+ status " + std::to_string((int)status) + ")";
    else if (!MoveFileExW(temp.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        reason = last_reason();
        written = false;
    }
    if (!written) {
        DeleteFileW(temp.c_str());
        return fail(error, "cannot write " + path + ": " + reason);
    }
    return true;
}

} // namespace hostra
