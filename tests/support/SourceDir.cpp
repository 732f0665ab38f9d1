#include "tests/support/SourceDir.h"

#include <cstdlib>

namespace test
{

std::filesystem::path SourceDir()
{
    const char* source = std::getenv("PELLUVIA_SOURCE_DIR");
    return source && *source ? std::filesystem::path(source) : std::filesystem::current_path();
}

} // namespace test
