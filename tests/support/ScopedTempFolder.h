#pragma once

#include <filesystem>
#include <string_view>

namespace engine
{

// A fresh folder "<prefix>-XXXXXX" under `base` (the system temp folder when empty), deleted
// with everything in it on destruction. Throws std::runtime_error when it cannot be made.
class ScopedTempFolder final
{
public:
    explicit ScopedTempFolder(std::string_view prefix = "pelluvia-test",
                              const std::filesystem::path& base = {});
    ~ScopedTempFolder();
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(std::string_view relative) const { return path / relative; }

private:
    std::filesystem::path path;
};

} // namespace engine
