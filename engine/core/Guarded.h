#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <string>
#include <type_traits>

namespace engine
{

// Runs `fn`, an engine callback named by `name` ("OnEnable", "Tween callback", ...): a string,
// or a function giving one, called only on failure so that a name which costs a string (an
// object's) costs nothing while nothing throws. Whatever `fn` throws is logged as an exception
// ("<name> failed: <what>") and swallowed, so the caller's frame goes on. True when `fn`
// returned normally.
template <class Name, class Fn>
bool Guarded(const Name& name, Fn&& fn)
{
    const auto named = [&name]
    {
        if constexpr (std::is_invocable_v<const Name&>)
            return std::string(name());
        else
            return std::string(name);
    };
    try
    {
        fn();
        return true;
    }
    catch (const std::exception& e)
    {
        Log::Write(LogLevel::Exception, named() + " failed: " + e.what());
    }
    catch (...)
    {
        Log::Write(LogLevel::Exception, named() + " failed with an unknown exception");
    }
    return false;
}

} // namespace engine
