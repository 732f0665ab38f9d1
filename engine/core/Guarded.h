#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <string>

namespace engine
{

// Runs `fn`, an engine callback named `hook` ("OnEnable", "Tween callback", ...). Whatever it
// throws is logged as an exception ("<hook> failed: <what>") and swallowed, so the caller's
// frame goes on.
template <class Fn>
void Guarded(const char* hook, Fn&& fn)
{
    try
    {
        fn();
    }
    catch (const std::exception& e)
    {
        Log::Write(LogLevel::Exception, std::string(hook) + " failed: " + e.what());
    }
    catch (...)
    {
        Log::Write(LogLevel::Exception, std::string(hook) + " failed with an unknown exception");
    }
}

} // namespace engine
