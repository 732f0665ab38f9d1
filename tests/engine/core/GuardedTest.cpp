/*
 * Checks that Guarded runs a callable, returns true when it comes back normally, and turns a
 * thrown value of either kind into one log entry and a false result. The first argument names the
 * work in that entry, as text or as a callable that makes the text.
 */
#include "engine/core/Guarded.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace
{

TEST(GuardedTest, AFailureIsLoggedUnderItsNameAndReported)
{
    const struct
    {
        const char* name;
        std::function<void()> fn;
        bool returned;
        const char* logged; // nullptr: nothing
    } cases[] = {
        {"returns", [] {}, true, nullptr},
        {"throws an exception", [] { throw std::runtime_error("boom"); }, false, "Awake failed: boom"},
        {"throws something else", [] { throw 7; }, false, "Awake failed with an unknown exception"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so the count of one below cannot include an entry from
        // the case before.
        const engine::LogCapture log;
        EXPECT_EQ(engine::Guarded("Awake", c.fn), c.returned);
        if (c.logged)
        {
            EXPECT_EQ(log.Count(engine::LogLevel::Exception), 1);
            EXPECT_TRUE(log.Mentions(c.logged));
        }
        else
        {
            EXPECT_TRUE(log.Problems().empty());
        }
    }
}

TEST(GuardedTest, TheNameIsMadeOnlyOnFailure)
{
    const engine::LogCapture log;
    int named = 0;
    // Counts its own calls: a success must not pay for building the text, and a failure builds it
    // once.
    auto describe = [&named]
    {
        ++named;
        return std::string("Drawing \"box\"");
    };
    EXPECT_TRUE(engine::Guarded(describe, [] {}));
    EXPECT_EQ(named, 0);
    EXPECT_FALSE(engine::Guarded(describe, [] { throw std::runtime_error("no mesh"); }));
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(log.Mentions("Drawing \"box\" failed: no mesh"));
}

} // namespace
