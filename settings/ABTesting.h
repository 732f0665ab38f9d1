#pragma once

#include "settings/ABexperiment.h"

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The state of ABTesting, with its values before any assignment.
struct ABTestingState
{
    bool isNaviModeChanged = false;
    std::vector<ABexperiment> expirements;
    std::string abExpBucket;
    std::string abExpExposure;
    std::string abExpNewNav;
    engine::RoutineHandle SetABtestingExperimentsCo;
    engine::RoutineHandle SetNavModeFromExpCo;
};

// A/B experiments: the user joins one group of every experiment of the feature document
// ("ab_experiments"), derived from the back-end session key, so the same account lands in the
// same group on every device and after a reinstall. The groups go to the analytics user
// properties; the experiment "NewNavEx" chooses the navigation style ("test" the new one, any
// other group the old one) and the home screen is rebuilt in it.
//
// The bucket rule: H is the sum of the key's characters read as hexadecimal digits, and the
// bucket is H AND (total weight - 1), a bitwise AND (a remainder only for power-of-two totals).
// Only H is taken from the key, which is neither stored, logged nor kept here. A key with a
// character that is not a hexadecimal digit puts the user in bucket 0 (the first group) of every
// experiment, with a warning. Static, main thread only; the routines run on the root component.
class ABTesting final
{
public:
    ABTesting() = delete;

    // Raised when the navigation style changes while no lesson is open, with `rebuilt` false: a
    // subscriber that rebuilds the home screen in the new style (PelluviaController::InitNewNav
    // between tearing down and showing it again) sets it true; otherwise the style is only
    // switched.
    static inline engine::Signal<bool&> navigationStyleSwitching;

private:
    static inline ABTestingState state;

public:
    // The last assignment changed the stored navigation-style flag.
    static inline bool& isNaviModeChanged = state.isNaviModeChanged;
    // The experiments of the last assignment, in document order.
    static inline std::vector<ABexperiment>& expirements = state.expirements;
    // Summaries for the analytics user properties: "1/2, 3/4" and "exp_group, other_group".
    static inline std::string& abExpBucket = state.abExpBucket;
    static inline std::string& abExpExposure = state.abExpExposure;
    // The user's group in "NewNavEx" ("" for "free" or none).
    static inline std::string& abExpNewNav = state.abExpNewNav;
    static inline engine::RoutineHandle& SetABtestingExperimentsCo = state.SetABtestingExperimentsCo;
    static inline engine::RoutineHandle& SetNavModeFromExpCo = state.SetNavModeFromExpCo;

    // Starts the assignment routine unless the edition disables A/B tests or it runs: it waits
    // (at most 300 frames) for both a session key and the experiments, then assigns with the
    // key as it is at that moment.
    static void SetABtestingExperiments();
    // The assignment itself; uId is the session key. Nothing happens for an empty key.
    static void SetABExperiments(std::string_view uId);
    // Starts the navigation-switch routine unless it runs: when the style was changed, rebuilds
    // the home screen in the stored style (not while a lesson is open).
    static void TrySetNavModeFromExp();

    // H of a key; nullopt when a character is not a hexadecimal digit.
    static std::optional<int> KeyHash(std::string_view uId);

    static void ResetForTests();

private:
    static engine::Routine AssignmentRoutine();
    static engine::Routine NavigationSwitchRoutine();
};

} // namespace pelluvia
