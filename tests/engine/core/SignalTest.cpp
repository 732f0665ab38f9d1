/*
 * Checks that a signal calls its subscribers in order and copes with changes made while it is
 * being raised. A subscription is tied to an owner object and ends with it, so the tests create
 * owners in the fixture's world and destroy some of them. Handlers write to calls, which shows
 * both who ran and in what order.
 */
#include "engine/core/Signal.h"

#include "engine/core/World.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using engine::Object;
using engine::Signal;

class SignalTest : public ::testing::Test
{
protected:
    test::FrameDriver driver;
    std::vector<std::string> calls;
};

TEST_F(SignalTest, SubscribersAreCalledInOrderUntilTheirOwnerIsDestroyed)
{
    Signal<int> signal;
    Object& first = driver.world.CreateObject("first");
    Object& second = driver.world.CreateObject("second");
    signal.Subscribe(first, [this](int v) { calls.push_back("first " + std::to_string(v)); });
    signal.Subscribe(second, [this](int v) { calls.push_back("second " + std::to_string(v)); });

    signal.Raise(1);
    driver.world.Destroy(first);
    driver.Step();
    signal.Raise(2);

    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second 2"}));
    EXPECT_EQ(signal.SubscriberCount(), 1u);
}

TEST_F(SignalTest, AHandlerMayChangeTheSubscriptionsDuringARaise)
{
    Signal<> signal;
    Object& owner = driver.world.CreateObject("owner");
    engine::SubscriptionId second = 0;
    // Captures second by reference: the id is still 0 here and is filled in by the next Subscribe,
    // before the first raise.
    signal.Subscribe(owner, [&] {
        calls.push_back("first");
        signal.Unsubscribe(second);
        signal.Subscribe(owner, [&] { calls.push_back("added"); });
    });
    second = signal.Subscribe(owner, [&] { calls.push_back("second"); });

    signal.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "removed during the raise: not called; added: next raise";
    calls.clear();
    // This raise calls the handler that the first one added. It also adds another, which waits for
    // a third raise, so "added" shows up once.
    signal.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(SignalTest, AHandlerMayDestroyTheSignalOrItsOwner)
{
    auto signal = std::make_unique<Signal<>>();
    Object& owner = driver.world.CreateObject("owner");
    signal->Subscribe(owner, [&] {
        calls.push_back("destroys");
        // Frees the signal while its Raise is still running, so Raise has to return without
        // calling the second handler.
        signal.reset();
    });
    signal->Subscribe(owner, [&] { calls.push_back("never"); });
    signal->Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"destroys"}));

    Signal<> other;
    other.Subscribe(owner, [&] { driver.world.DestroyImmediate(owner); });
    other.Subscribe(owner, [&] { calls.push_back("after owner gone"); });
    other.Raise();
    // The single entry is still "destroys" from the first half of the test.
    EXPECT_EQ(calls.size(), 1u) << "a subscription whose owner died during the raise is skipped";
    EXPECT_EQ(other.SubscriberCount(), 0u);
}

TEST_F(SignalTest, AThrowingHandlerIsLoggedAndTheRestStillRun)
{
    engine::LogCapture log;
    Signal<> signal;
    Object& owner = driver.world.CreateObject("owner");
    signal.Subscribe(owner, [] { throw std::runtime_error("boom"); });
    // Subscribed after the throwing handler, so its entry shows that the raise went on past the
    // exception.
    signal.Subscribe(owner, [&] { calls.push_back("second"); });
    signal.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_TRUE(log.Mentions("Signal handler failed: boom"));
}

TEST_F(SignalTest, UnsubscribeAllEndsOnlyThatOwnersSubscriptions)
{
    Signal<> signal;
    Object& a = driver.world.CreateObject("a");
    Object& b = driver.world.CreateObject("b");
    signal.Subscribe(a, [&] { calls.push_back("a"); });
    signal.Subscribe(b, [&] { calls.push_back("b"); });
    // Placed on the far side of b's subscription, so the removal must pick entries by owner and
    // not just cut the first one.
    signal.Subscribe(a, [&] { calls.push_back("a2"); });
    signal.UnsubscribeAll(a);
    signal.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

} // namespace
