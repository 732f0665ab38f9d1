#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test
{

// The source tree: $PELLUVIA_SOURCE_DIR (CTest sets it), else the tree this build was
// configured from.
std::filesystem::path SourceDir();

// A committed fixture: tests/fixtures/<folder>/<name> of the source tree.
std::filesystem::path FixturePath(std::string_view folder, std::string_view name);

// The bytes of a committed fixture; a missing one fails the test and reads as "".
std::string FixtureText(std::string_view folder, std::string_view name);

// The bytes of resources/<path> of the source tree (the app's own pictures and skeletons);
// a missing file fails the test and reads as "".
std::string ResourceText(std::string_view path);

} // namespace test
