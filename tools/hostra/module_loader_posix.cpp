// The module loader on POSIX systems (dlopen); module_loader_windows.cpp
// is its Windows twin.
#ifndef _WIN32

#include "module_loader.h"

#include "boxes/boxes.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace hostra::tool {

std::string module_file(const std::string &dir) { return dir + "/envel.so"; }

std::string executable_dir()
{
    char path[PATH_MAX];
    // readlink writes no terminating zero, so exe is built from the returned length n, not from
    // path as a C string.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    std::string exe(path, static_cast<size_t>(n));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

bool load_module(const std::string &dir, std::string *error)
{
    std::string file = module_file(dir);
    // RTLD_NOW resolves undefined functions in this call, so a missing one fails here with a
    // message and not midway through a script.
    void *library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror clears its message once read, so it is called once and the pointer kept.
        const char *why = dlerror();
        // dlerror's text already names the file.
        *error = std::string("cannot load the module: ") + (why ? why : file.c_str());
        return false;
    }
    using entry_point = void (*)(void *);
    void *symbol = dlsym(library, "ext_main");
    if (!symbol) {
        *error = "module " + file + " has no ext_main";
        dlclose(library);
        return false;
    }
    reinterpret_cast<entry_point>(symbol)(nullptr);
    boxes_setup();
    return true;
}

} // namespace hostra::tool

#endif
