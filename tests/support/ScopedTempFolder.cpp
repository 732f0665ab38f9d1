/*
 * Creates a uniquely named folder and removes its whole tree on destruction.
 */
#include "tests/support/ScopedTempFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace engine
{

ScopedTempFolder::ScopedTempFolder(std::string_view prefix, const std::filesystem::path& base)
{
    const std::filesystem::path parent = base.empty() ? std::filesystem::temp_directory_path() : base;
    std::string pattern = (parent / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so pattern holds the real name only after this call.
    // The parent must already exist.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temp folder");
    path = pattern;
}

ScopedTempFolder::~ScopedTempFolder()
{
    // Takes the failure of a removal, which would otherwise throw out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

} // namespace engine
