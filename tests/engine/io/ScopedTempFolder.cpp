/*
 * Makes a uniquely named folder at construction and removes it at destruction.
 */
#include "tests/engine/io/ScopedTempFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace engine
{

ScopedTempFolder::ScopedTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pelluvia-io-test-XXXXXX").string();
    // mkdtemp replaces the X's inside `pattern`, which then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temp folder");
    path = pattern;
}

ScopedTempFolder::~ScopedTempFolder()
{
    // A failed removal is ignored, not thrown.
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

} // namespace engine
