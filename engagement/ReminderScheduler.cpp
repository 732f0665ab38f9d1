/*
 * Turns the settings, feature flags and clock into a series of local notifications and hands it to
 * the platform. ScheduleNotification starts a routine that waits for the app's main start, then
 * CurrentInputs takes a snapshot, MakePlan does the time arithmetic on that snapshot alone, and
 * Apply replaces what was scheduled before. InitNotifications clears the notifications and resets
 * the stored times without scheduling new ones.
 */
#include "engagement/ReminderScheduler.h"

#include "engagement/PersonalizedMessage.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/PlatformAPIs.h"
#include "platform/TimeUtils.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"

#include <string>

namespace pelluvia
{

ReminderScheduler::Inputs ReminderScheduler::CurrentInputs()
{
    Inputs inputs;
    inputs.minute = Settings::UserNotifyMinute();
    inputs.noColdNotifications = Features::HasFlag("noColdNotifications");
    inputs.hotPeriodHours = Features::GetInt("hotNotifPeriod", 24);
    inputs.coldPeriodHours = Features::GetInt("coldNotifPeriod", 48);
    inputs.test = Settings::DeveloperMode() && !Settings::ProductionServer();
    inputs.nowUtcMilliseconds = TimeUtils::UtcMilliseconds();
    inputs.localOffsetMinutes = TimeUtils::LocalOffsetMinutes();
    return inputs;
}

ReminderScheduler::Plan ReminderScheduler::MakePlan(const Inputs& in)
{
    constexpr std::int64_t minuteMs = 60000;
    Plan plan;
    plan.periodHours = in.hotPeriodHours;
    plan.repeatMilliseconds = in.test ? testRepeatMilliseconds : repeatMilliseconds;
    const std::int64_t now = in.nowUtcMilliseconds;
    // noColdNotifications sends an unset minute down this branch too, so the cold series below is
    // never reached with that flag on.
    if (in.minute != Settings::UserNotifyTimeNotYetSet || in.noColdNotifications)
    {
        if (in.minute < 0) return plan;
        plan.count = dailyCount;
        if (in.test)
        {
            const std::int64_t step = static_cast<std::int64_t>(in.minute / 60 - 10) * minuteMs;
            plan.firstUtcMilliseconds = now + step;
            plan.stepMilliseconds = step;
            return plan;
        }
        // Midnight is found in local time and the offset is taken off again at the end: with
        // minute 600 and an offset of 120, the first alert is 10:00 local, stored as 08:00 UTC.
        const std::int64_t offset = static_cast<std::int64_t>(in.localOffsetMinutes) * minuteMs;
        const std::int64_t local = now + offset;
        std::int64_t midnight = local - local % dayMilliseconds;
        // The remainder of a negative number is negative or zero in C++, so the subtraction above
        // would land on the following midnight; this steps back to the one before.
        if (local % dayMilliseconds < 0) midnight -= dayMilliseconds;
        std::int64_t first = midnight + in.minute * minuteMs;
        // A time already past, or closer than minLeadMinutes, moves to the next day.
        if (local - midnight >= (in.minute - minLeadMinutes) * minuteMs) first += dayMilliseconds;
        plan.firstUtcMilliseconds = first - offset;
        // The step is the hot period, not a day: 24 keeps the chosen hour, while 36 would
        // alternate between 10:00 and 22:00.
        plan.stepMilliseconds = in.hotPeriodHours * hourMilliseconds;
        return plan;
    }
    plan.periodHours = in.coldPeriodHours;
    plan.count = coldCount;
    plan.firstUtcMilliseconds = in.test ? now + 600 * 1000 : now + in.coldPeriodHours * hourMilliseconds;
    plan.stepMilliseconds = in.test ? 0 : in.coldPeriodHours * hourMilliseconds;
    return plan;
}

void ReminderScheduler::Apply(const Plan& plan)
{
    PlatformAPIs::CheckNotifications();
    const std::int64_t firstEpochSeconds = plan.firstUtcMilliseconds / 1000;
    // Clearing comes before scheduling so that a repeated run does not pile up alerts, and it also
    // happens when the plan holds none.
    PlatformAPIs::ClearAllNotifications();
    if (plan.count > 0)
    {
        Dbg::Log("Local_Notification: " + std::to_string(plan.count) + " notification alerts " +
                 std::to_string(plan.periodHours) + "h apart scheduled for " +
                 TimeUtils::FormatUtc(plan.firstUtcMilliseconds, "%Y-%m-%d %H:%M:%S"));
        std::int64_t time = plan.firstUtcMilliseconds;
        for (int i = 0; i < plan.count; ++i)
        {
            PlatformAPIs::ScheduleNotification(PersonalizedMessage::Compose(i), time,
                                               plan.repeatMilliseconds);
            time += plan.stepMilliseconds;
        }
        Settings::SetNotifyCount(plan.count);
        Settings::SetUserNotifyTimeActuallySetSecUtc(firstEpochSeconds);
    }
    CheckLangNotifications();
}

void ReminderScheduler::CheckLangNotifications()
{
    PlatformAPIs::CheckLangNotifications(Localization::GetAvailableLangShortCodes(),
                                         Localization::GetAvailableTranslatedLangNames(),
                                         Localization::Translate("NotificationAboutNewLang"));
}

void ReminderScheduler::ScheduleNotification()
{
    if (AppRoot* root = AppRoot::GetInstance()) root->StartRoutine(ScheduleRoutine(*root));
}

engine::Routine ReminderScheduler::ScheduleRoutine(AppRoot& root)
{
    // Settings and clock are read only after this wait, so the plan counts from the moment it is
    // applied.
    while (!root.didMainStartCompleted)
        co_await engine::WaitRealSeconds(0.2f);
    Apply(MakePlan(CurrentInputs()));
}

void ReminderScheduler::InitNotifications()
{
    PlatformAPIs::ClearAllNotifications();
    Settings::SetUserNotifyMinute(Settings::UserNotifyTimeNotYetSet);
    Settings::SetUserNotifyTimeActuallySetSecUtc(-1);
    Settings::SetWelcomeShownTimeSecUtc(-1);
    Settings::SetWelcomeRewardAcceptedTimeSecUtc(-1);
}

} // namespace pelluvia
