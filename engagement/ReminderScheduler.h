#pragma once

#include "engine/core/Routine.h"

#include <cstdint>

namespace pelluvia
{

class AppRoot;

// The app's local reminders: five daily reminders at the minute the user chose on the reminder
// prompt, or, with no minute chosen, three reminders a cold period apart; each repeats every
// 21 days until the next scheduling replaces the set. Every scheduling first cancels all of
// the app's notifications (also the new-language one, which it schedules again last). Times
// are UTC milliseconds of the engine clock; the daily minute is local time. Static, main
// thread only.
class ReminderScheduler final
{
public:
    ReminderScheduler() = delete;

    struct Plan
    {
        // Reminders to schedule; 0 schedules none (every earlier one is still cancelled).
        int count = 0;
        std::int64_t firstUtcMilliseconds = 0;
        std::int64_t stepMilliseconds = 0;
        std::int64_t repeatMilliseconds = 0;
        // Hours between reminders, for the log.
        int periodHours = 0;
    };

    struct Inputs
    {
        // Settings::UserNotifyMinute: minute of the day, -1 none chosen, -2 never.
        int minute = -1;
        bool noColdNotifications = false;
        int hotPeriodHours = 24;
        int coldPeriodHours = 48;
        // Developer mode against a non-production server: minutes instead of days.
        bool test = false;
        std::int64_t nowUtcMilliseconds = 0;
        int localOffsetMinutes = 0;
    };

    // The inputs of now: preferences, server values and the engine clock.
    static Inputs CurrentInputs();
    static Plan MakePlan(const Inputs& inputs);
    // Cancels every notification and schedules the plan's reminders with their texts; stores
    // the count and the first time (epoch seconds) when any was scheduled.
    static void Apply(const Plan& plan);
    // Schedules the new-language notification when one is due.
    static void CheckLangNotifications();

    // Starts the scheduling routine on the root component (nothing without one).
    static void ScheduleNotification();
    // Waits for the start-up to complete (looking every 0.2 s), then plans and applies.
    static engine::Routine ScheduleRoutine(AppRoot& root);
    // Cancels every notification and forgets the reminder and welcome-back times.
    static void InitNotifications();

    static constexpr std::int64_t hourMilliseconds = 3600000;
    static constexpr std::int64_t dayMilliseconds = 24 * hourMilliseconds;
    static constexpr std::int64_t repeatMilliseconds = 21 * dayMilliseconds;
    static constexpr std::int64_t testRepeatMilliseconds = hourMilliseconds;
    static constexpr int dailyCount = 5;
    static constexpr int coldCount = 3;
    // A daily reminder less than this many minutes away starts tomorrow.
    static constexpr int minLeadMinutes = 12;
};

} // namespace pelluvia
