#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

// Shell commands are never run by the app.
class ShellUtil final
{
public:
    ShellUtil() = delete;
    // Runs nothing: logs a warning and returns none.
    static std::optional<std::string> Run(std::string_view cmd, std::string_view args);
};

} // namespace pelluvia
