#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace test
{

std::filesystem::path SourceDir()
{
    // The environment wins (ctest sets it); else the tree this build was configured from, so a
    // test run from any folder finds its fixtures.
    const char* source = std::getenv("PELLUVIA_SOURCE_DIR");
    return source && *source ? std::filesystem::path(source)
                             : std::filesystem::path(PELLUVIA_TEST_SOURCE_DIR);
}

std::filesystem::path FixturePath(std::string_view folder, std::string_view name)
{
    return SourceDir() / "tests/fixtures" / folder / name;
}

std::string FixtureText(std::string_view folder, std::string_view name)
{
    std::ifstream stream(FixturePath(folder, name), std::ios::binary);
    EXPECT_TRUE(stream.good()) << "missing fixture " << folder << "/" << name;
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::string ResourceText(std::string_view path)
{
    std::ifstream stream(SourceDir() / "resources" / path, std::ios::binary);
    EXPECT_TRUE(stream.good()) << "missing resource " << path;
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

} // namespace test
