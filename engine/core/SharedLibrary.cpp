/*
 * Opens the first library that loads from a list of names, looks functions up in it, and keeps the
 * first failure's text for the caller.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine
{

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        // RTLD_LOCAL: the library's names do not resolve anything else loaded later.
        handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle)
        {
            fileName = name;
            // Failures of earlier names do not count once one loads; otherwise Ok() would stay
            // false.
            error.clear();
            return;
        }
        const char* reason = dlerror();
        if (error.empty()) error = reason ? reason : std::string(name) + " could not be loaded";
    }
    if (error.empty()) error = "no library named";
}

void* SharedLibrary::Find(const char* name)
{
    if (!handle) return nullptr;
    dlerror();
    void* found = dlsym(handle, name);
    if (!found && error.empty()) error = fileName + " has no function " + name;
    return found;
}

} // namespace engine
