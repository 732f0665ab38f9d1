#pragma once

#include <optional>
#include <string>

namespace pelluvia
{

// Version-control facts of a developer build; none in a built app.
class GitUtil final
{
public:
    GitUtil() = delete;
    static std::optional<std::string> GetLatestCommitHash() { return std::nullopt; }
    static std::optional<std::string> GetCurrentBranchName() { return std::nullopt; }
};

} // namespace pelluvia
