// Linked into every test program: what a test writes without a data folder of its own (the
// preferences a fixture-less test's translation opens, the web view's compiled page rules,
// WebKit's and Mesa's caches) goes to a temporary folder of the program's own, never under the
// home folder. XDG_DATA_HOME and XDG_CACHE_HOME name it before any test runs; it is removed
// with everything in it when the program ends.
#include "tests/support/ScopedTempFolder.h"

#include <cstdlib>

namespace
{

class TestDataHome final
{
public:
    TestDataHome()
    {
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
    }

private:
    engine::ScopedTempFolder folder{"pelluvia-test-home"};
};

const TestDataHome testDataHome;

} // namespace
