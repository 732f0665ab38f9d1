/*
 * Loads the system maths library by name, looks up functions in it and checks how failure is
 * reported. The constructor takes a list of names and uses the first that loads; Bind then fills a
 * function pointer. A failed load or lookup leaves the library not Ok, with the missing name in
 * Error.
 */
#include "engine/core/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(SharedLibraryTest, TheFirstNameThatLoadsGivesFunctionsThatWork)
{
    engine::SharedLibrary math({"libpelluvia-missing.so.9", "libm.so.6"});
    double (*cosine)(double) = nullptr;
    // ASSERT, so that a failed lookup ends the test before a null pointer is called.
    ASSERT_TRUE(math.Bind(cosine, "cos"));
    EXPECT_TRUE(math.Ok());
    EXPECT_TRUE(math.Error().empty());
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(SharedLibraryTest, AMissingLibraryOrFunctionIsNamedNotCalled)
{
    struct Case
    {
        const char* library;
        const char* function;
        const char* named; // a text the error must hold
    };
    const Case cases[] = {
        {"libpelluvia-missing.so.9", "cos", "libpelluvia-missing.so.9"},
        {"libm.so.6", "pelluvia_no_such_function", "pelluvia_no_such_function"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.library);
        engine::SharedLibrary library({c.library});
        // Set to a real function beforehand, so the null check below proves that a failed Bind
        // clears the pointer.
        double (*function)(double) = &std::cos;
        EXPECT_FALSE(library.Bind(function, c.function));
        EXPECT_EQ(function, nullptr);
        EXPECT_FALSE(library.Ok());
        EXPECT_NE(library.Error().find(c.named), std::string::npos) << library.Error();
    }
}

TEST(SharedLibraryTest, OneMissingFunctionKeepsTheLibraryUnusable)
{
    engine::SharedLibrary math({"libm.so.6"});
    double (*missing)(double) = nullptr;
    double (*cosine)(double) = nullptr;
    EXPECT_FALSE(math.Bind(missing, "pelluvia_no_such_function"));
    // A later success does not wipe out the earlier failure: Bind returns true here, yet Ok stays
    // false.
    EXPECT_TRUE(math.Bind(cosine, "cos"));
    // The caller checks once, after binding all it needs.
    EXPECT_FALSE(math.Ok());
    EXPECT_NE(math.Error().find("pelluvia_no_such_function"), std::string::npos);
}

} // namespace
