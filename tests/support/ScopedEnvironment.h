#pragma once

#include <optional>
#include <string>

namespace test
{

// Sets one environment variable for the life of the object and puts back the value it had
// (or its absence) afterwards. Tests only: setenv is not safe beside threads reading it.
class ScopedEnvironment final
{
public:
    ScopedEnvironment(std::string name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};

} // namespace test
