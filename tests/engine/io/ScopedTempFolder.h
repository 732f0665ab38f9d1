#pragma once

#include <filesystem>
#include <string_view>

namespace engine
{

// A fresh folder under the system temp folder, deleted with everything in it on destruction.
class ScopedTempFolder final
{
public:
    ScopedTempFolder();
    ~ScopedTempFolder();
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(std::string_view relative) const { return path / relative; }

private:
    std::filesystem::path path;
};

} // namespace engine
