/*
 * Checks when reminders fall due and how they reach the notification scheduler. The plan test
 * needs no fixture: it feeds hand-built inputs to MakePlan and compares count, first time, step
 * and repeat. The fixture tests mostly go through CurrentInputs, MakePlan and Apply in that order,
 * then look at what is pending in the current NotificationScheduler and at what was written to
 * Settings. The last two build further schedulers in the same world to stand for later starts, so
 * they depend on the schedule being kept in the data folder and not just in memory.
 */
#include "tests/app/AppTestFixture.h"

#include "engagement/PersonalizedMessage.h"
#include "engagement/ReminderScheduler.h"

#include "app/AppRoot.h"
#include "platform/NotificationScheduler.h"
#include "settings/AppTextsFormat.h"

#include <cstdint>
#include <vector>

namespace pelluvia::test
{
namespace
{

using Inputs = ReminderScheduler::Inputs;
using Plan = ReminderScheduler::Plan;

constexpr std::int64_t minuteMs = 60000;
constexpr std::int64_t hourMs = 60 * minuteMs;
constexpr std::int64_t dayMs = 24 * hourMs;
// 2026-01-01 00:00 UTC, the fake clock's start.
constexpr std::int64_t day0 = 1767225600000;

// The minute counts from local midnight, so 1140 is 19:00; the tests also pass -1 for no choice
// and -2 for never. The offset is what local time is ahead of UTC: 120 for UTC+2, -300 for UTC-5.
// Fields not set here keep their defaults.
Inputs At(int minute, std::int64_t nowUtc, int offsetMinutes = 0)
{
    Inputs inputs;
    inputs.minute = minute;
    inputs.nowUtcMilliseconds = nowUtc;
    inputs.localOffsetMinutes = offsetMinutes;
    return inputs;
}

// A chosen time counts for today only if it is more than 12 minutes ahead: at 18:40 there are 20
// minutes left and 19:00 today holds, while at 18:48 exactly 12 are left and the first reminder
// moves to tomorrow. Without a chosen minute the first one comes a full cold period after now,
// whatever the time of day.
TEST(ReminderPlanTest, TimesFollowTheChosenMinuteOrTheColdPeriod)
{
    struct Case
    {
        const char* name;
        Inputs inputs;
        // Rows with count 0 leave the three times below uncompared, so the values given there
        // carry no meaning.
        int count;
        std::int64_t first;
        std::int64_t step;
        std::int64_t repeat;
    };
    const std::int64_t at1850 = day0 + 18 * hourMs + 50 * minuteMs;
    const std::int64_t at1840 = day0 + 18 * hourMs + 40 * minuteMs;
    Inputs noCold = At(-1, at1840);
    noCold.noColdNotifications = true;
    // The server's period changes the step, not the first time: 19:00 today stays, and the second
    // reminder falls at 07:00 tomorrow.
    Inputs hot12 = At(1140, at1840);
    hot12.hotPeriodHours = 12;
    Inputs cold24 = At(-1, at1840);
    cold24.coldPeriodHours = 24;
    // Test timing ignores the chosen 19:00: from 18:50 the daily reminders come 9 minutes apart,
    // the first at 18:59. The cold ones have step 0, so all three share one time, 19:00, ten
    // minutes after now.
    Inputs testDaily = At(1140, at1850);
    testDaily.test = true;
    Inputs testCold = At(-1, at1850);
    testCold.test = true;
    const std::int64_t repeat = 21 * dayMs;
    // The UTC-5 row in numbers: local midnight is day0 + 5 h, so today's 19:00 is day0 + 24 h.
    // That is only 10 minutes after 23:50 UTC, so the plan starts a day later, at day0 + 48 h.
    const Case cases[] = {
        {"19:00 chosen, 18:50 now: tomorrow", At(1140, at1850), 5, day0 + dayMs + 19 * hourMs, dayMs, repeat},
        {"19:00 chosen, 18:40 now: today", At(1140, at1840), 5, day0 + 19 * hourMs, dayMs, repeat},
        {"19:00 chosen, 18:48 now: exactly 12 minutes is tomorrow",
         At(1140, day0 + 18 * hourMs + 48 * minuteMs), 5, day0 + dayMs + 19 * hourMs, dayMs, repeat},
        {"19:00 chosen, 20:00 now: tomorrow", At(1140, day0 + 20 * hourMs), 5, day0 + dayMs + 19 * hourMs,
         dayMs, repeat},
        // Local 18:40 at UTC+2 is 16:40 UTC; local 19:00 is 17:00 UTC.
        {"local time decides", At(1140, day0 + 16 * hourMs + 40 * minuteMs, 120), 5, day0 + 17 * hourMs,
         dayMs, repeat},
        // Local 18:50 at UTC-5 is 23:50 UTC; the local day began at 05:00 UTC.
        {"local day before the UTC one", At(1140, day0 + 23 * hourMs + 50 * minuteMs, -300), 5,
         day0 + dayMs + 5 * hourMs + 19 * hourMs, dayMs, repeat},
        {"daily period from the server", hot12, 5, day0 + 19 * hourMs, 12 * hourMs, repeat},
        {"no minute: three cold reminders", At(-1, at1840), 3, at1840 + 48 * hourMs, 48 * hourMs, repeat},
        {"cold period from the server", cold24, 3, at1840 + 24 * hourMs, 24 * hourMs, repeat},
        {"never", At(-2, at1840), 0, 0, 0, repeat},
        {"no minute and no cold reminders", noCold, 0, 0, 0, repeat},
        {"test timing, daily", testDaily, 5, at1850 + 9 * minuteMs, 9 * minuteMs, hourMs},
        {"test timing, cold", testCold, 3, at1850 + 600 * 1000, 0, hourMs},
    };
    for (const Case& c : cases)
    {
        const Plan plan = ReminderScheduler::MakePlan(c.inputs);
        EXPECT_EQ(plan.count, c.count) << c.name;
        if (c.count == 0) continue;
        EXPECT_EQ(plan.firstUtcMilliseconds, c.first) << c.name;
        EXPECT_EQ(plan.stepMilliseconds, c.step) << c.name;
        EXPECT_EQ(plan.repeatMilliseconds, c.repeat) << c.name;
    }
}

class ReminderSchedulerTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Cleared both before and after each test, so that no message state passes from one test
        // to the next.
        PersonalizedMessage::ResetForTests();
        Localization::translations = AppTextsFormat::Tables{
            {"en", {{"pn_universal_0", "Come back"}, {"pn_universal_1", "We miss you"}}}};
        scheduler = NotificationScheduler::Current();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(scheduler, nullptr);
    }
    void TearDown() override
    {
        PersonalizedMessage::ResetForTests();
        AppTest::TearDown();
    }

    // Keeps the order of Pending(), and the daily test compares the list in that order.
    std::vector<std::int64_t> FireTimes() const
    {
        std::vector<std::int64_t> times;
        for (const auto& n : scheduler->Pending())
            times.push_back(n.fireUtcMilliseconds);
        return times;
    }

    NotificationScheduler* scheduler = nullptr;
};

// The reminder placed five minutes ahead must be gone after Apply: the whole pending list is
// compared, so a leftover sixth entry would fail.
TEST_F(ReminderSchedulerTest, DailyRemindersReplaceEveryEarlierOne)
{
    scheduler->ScheduleSingle(5 * minuteMs, "b2xk", 0);
    Settings::SetUserNotifyMinute(1140);
    ReminderScheduler::Apply(ReminderScheduler::MakePlan(ReminderScheduler::CurrentInputs()));

    // The clock stands at midnight, 19 hours before the chosen minute, so the first reminder is
    // today's.
    const std::int64_t first = day0 + 19 * hourMs;
    EXPECT_EQ(FireTimes(), (std::vector<std::int64_t>{first, first + dayMs, first + 2 * dayMs,
                                                      first + 3 * dayMs, first + 4 * dayMs}));
    for (const auto& n : scheduler->Pending())
    {
        EXPECT_EQ(n.repeatMilliseconds, ReminderScheduler::repeatMilliseconds);
        EXPECT_FALSE(n.text.empty());
    }
    EXPECT_EQ(Settings::NotifyCount(), 5);
    // The setting holds seconds, the schedule milliseconds.
    EXPECT_EQ(Settings::UserNotifyTimeActuallySetSecUtc(), first / 1000);
}

TEST_F(ReminderSchedulerTest, NeverCancelsEverythingAndWritesNoCount)
{
    scheduler->ScheduleSingle(5 * minuteMs, "b2xk", 0);
    // A value that Apply would not write by itself here: reading 3 again shows that an empty plan
    // leaves the count alone, though it does cancel what was pending.
    Settings::SetNotifyCount(3);
    Settings::SetUserNotifyMinute(Settings::UserNotifyTimeSetToNever);
    ReminderScheduler::Apply(ReminderScheduler::MakePlan(ReminderScheduler::CurrentInputs()));
    EXPECT_TRUE(scheduler->Pending().empty());
    EXPECT_EQ(Settings::NotifyCount(), 3);
}

TEST_F(ReminderSchedulerTest, TheRoutineWaitsForTheStartToComplete)
{
    auto& appRoot = driver.world.CreateObject("Main").AddComponent<AppRoot>();
    PelluviaController::mainScript = &appRoot;
    driver.Step();
    ReminderScheduler::ScheduleNotification();
    // Three seconds of frames with the flag still down: the routine must keep waiting, not give
    // up, since the same call has to schedule once the flag rises.
    driver.Steps(30, 0.1);
    EXPECT_TRUE(scheduler->Pending().empty());

    appRoot.didMainStartCompleted = true;
    driver.Steps(5, 0.1);
    EXPECT_EQ(scheduler->Pending().size(), 3u) << "no minute chosen: three cold reminders";
}

TEST_F(ReminderSchedulerTest, InitNotificationsForgetsTheTimes)
{
    scheduler->ScheduleSingle(5 * minuteMs, "b2xk", 0);
    // Each setting first gets a value other than -1, so that finding -1 afterwards proves it was
    // reset.
    Settings::SetUserNotifyMinute(600);
    Settings::SetUserNotifyTimeActuallySetSecUtc(1000);
    Settings::SetWelcomeShownTimeSecUtc(1000);
    Settings::SetWelcomeRewardAcceptedTimeSecUtc(1000);
    ReminderScheduler::InitNotifications();
    EXPECT_TRUE(scheduler->Pending().empty());
    EXPECT_EQ(Settings::UserNotifyMinute(), -1);
    EXPECT_EQ(Settings::UserNotifyTimeActuallySetSecUtc(), -1);
    EXPECT_EQ(Settings::WelcomeShownTimeSecUtc(), -1);
    EXPECT_EQ(Settings::WelcomeRewardAcceptedTimeSecUtc(), -1);
}

TEST_F(ReminderSchedulerTest, ALaterStartFindsTheRemindersAndWhatFellDue)
{
    Settings::SetUserNotifyMinute(1140);
    ReminderScheduler::Apply(ReminderScheduler::MakePlan(ReminderScheduler::CurrentInputs()));
    // Copied before the clock moves, because the times are needed to work out how far to move it.
    // The second is 43 hours after day0, so with the extra minute the clock advances 154860
    // seconds.
    const std::vector<std::int64_t> scheduled = FireTimes();
    ASSERT_EQ(scheduled.size(), 5u);

    // The app is closed until the second reminder's time has passed.
    driver.clock.Advance((scheduled[1] - day0) / 1000.0 + 60.0);
    // Built while the first scheduler still exists; it has to find the five reminders in the kept
    // schedule.
    NotificationScheduler later(driver.world);
    ASSERT_EQ(later.Pending().size(), 5u);
    EXPECT_EQ(later.Pending().front().text, scheduler->Pending().front().text);
    // Only the first two have passed, at 19 h and 43 h; the third is due at 67 h.
    EXPECT_EQ(later.FireDue(), 2);
    EXPECT_EQ(later.Shown().size(), 2u);
    EXPECT_EQ(later.Pending().size(), 5u) << "repeating reminders are armed again";

    // Both results of FireDue must have been kept as well: the shown list is read back, and the
    // two fired reminders do not fire again.
    NotificationScheduler third(driver.world);
    EXPECT_EQ(third.Shown().size(), 2u);
    EXPECT_EQ(third.FireDue(), 0);
}

TEST_F(ReminderSchedulerTest, AnUnreadableKeptScheduleStartsEmpty)
{
    ASSERT_TRUE(engine::FileSystem::WriteText(
        engine::FileSystem::DataFolder() / std::string(NotificationScheduler::storeFileName), "{not json"));
    NotificationScheduler later(driver.world);
    EXPECT_TRUE(later.Pending().empty());
    // The broken store must not block new reminders either: the first one scheduled gets 1.
    EXPECT_EQ(later.ScheduleSingle(minuteMs, "b2xk", 0), 1);
}

} // namespace
} // namespace pelluvia::test
