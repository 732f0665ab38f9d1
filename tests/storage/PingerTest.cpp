/*
 * Checks that with the network guard on, a ping to an outside address is refused at once and
 * logged, while a loopback address is still tried. The guard is set before either pinger is built,
 * because the first one is examined straight after construction.
 */
#include "storage/Pinger.h"

#include "engine/net/NetworkGuard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace pelluvia
{
namespace
{

bool SettlesWithinSeconds(Pinger& ping, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Settled is tested before the clock, so a ping that is already done passes even with zero
    // seconds to spare.
    while (!ping.IsSettled())
    {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(PingerTest, UnderTheNetworkGuardOnlyLoopbackIsAsked)
{
    const ::test::ScopedEnvironment guard(engine::NetworkGuard::variable, "1");
    engine::LogCapture log;
    ::test::TestServer server;
    const std::string refusing = server.AddRefusingHost();

    // An address from a range reserved for documentation.
    Pinger outside("203.0.113.9:443");
    EXPECT_TRUE(outside.IsSettled()) << "refused before any connection is tried";
    EXPECT_FALSE(outside.IsFinished());
    const auto lines = log.Containing(engine::NetworkGuard::refusedLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("203.0.113.9"), std::string::npos) << lines[0];

    // A refused loopback port answers, as a ping would.
    Pinger loopback(refusing);
    ASSERT_TRUE(SettlesWithinSeconds(loopback, 5.0));
    EXPECT_TRUE(loopback.IsFinished());
    EXPECT_GE(loopback.TimeMs(), 0);
    // Still the one line from the outside address: loopback added none.
    EXPECT_EQ(log.Containing(engine::NetworkGuard::refusedLine).size(), 1u);
}

} // namespace
} // namespace pelluvia
