/*
 * Reads the old value before overwriting it, and keeps a variable that was set to "" apart from
 * one that was unset.
 */
#include "tests/support/ScopedEnvironment.h"

#include <cstdlib>
#include <utility>

namespace test
{

ScopedEnvironment::ScopedEnvironment(std::string variable, const char* value) : name(std::move(variable))
{
    if (const char* old = std::getenv(name.c_str())) previous = old;
    setenv(name.c_str(), value, 1);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (previous)
        setenv(name.c_str(), previous->c_str(), 1);
    else
        unsetenv(name.c_str());
}

} // namespace test
