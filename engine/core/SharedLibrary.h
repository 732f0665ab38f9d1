#pragma once

#include <initializer_list>
#include <string>

namespace engine
{

// A shared library opened while the app runs (dlopen) rather than linked: the libraries only some
// screens need load when first asked for, so a run that never needs them never maps them. The
// library stays loaded for the rest of the process (those libraries register types and start
// threads that outlive any one user), so the functions taken from it stay valid.
//
// A library that is missing, or lacks a function asked for, leaves Error() saying which; the
// caller takes its own failure path with that text.
class SharedLibrary final
{
public:
    // Opens the first of `names` (file names such as "libfoo.so.1") that loads.
    explicit SharedLibrary(std::initializer_list<const char*> names);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Whether the library is open and every Bind so far found its function.
    bool Ok() const { return handle != nullptr && error.empty(); }
    // Why not Ok(); empty when it is.
    const std::string& Error() const { return error; }

    // Sets `function` to the library's function `name`; false (and Ok() false) when the library
    // is not open or has no such function. `Function` is the function's own type, so a call
    // through the pointer checks its arguments as a linked call would.
    template <class Function>
    bool Bind(Function*& function, const char* name)
    {
        function = reinterpret_cast<Function*>(Find(name));
        return function != nullptr;
    }

private:
    void* Find(const char* name);

    void* handle = nullptr;
    std::string fileName; // the name it was opened by
    std::string error;
};

} // namespace engine
