#pragma once

#include <filesystem>

namespace test
{

// The source tree: $PELLUVIA_SOURCE_DIR (CTest sets it), else the working folder.
std::filesystem::path SourceDir();

} // namespace test
