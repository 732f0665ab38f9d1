/*
 * Assigns the user to experiment groups and applies the group that concerns navigation. One
 * routine waits for the session key and the experiment list, then SetABExperiments hashes the key,
 * reads each group list and stores the results and their text summaries. A second routine carries
 * a changed style to the screen. The two meet through isNaviModeChanged, which the assignment sets
 * and the switch clears, and through the stored NaviNewMode flag.
 */
#include "settings/ABTesting.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "settings/Features.h"
#include "settings/Settings.h"

#include "engine/text/Culture.h"

#include <algorithm>

namespace pelluvia
{
namespace
{

constexpr std::string_view navigationExperiment = "NewNavEx";

// Reads a list of name.weight entries and finds the group whose range holds the user's bucket. For
// "free.2,old.1,test.1" the total is 4, and a hash of 7 gives 7 AND 3 = 3; free covers 0 and 1,
// old 2 and test 3, so the exposure is "test".
ABexperiment ReadExperiment(const std::string& name, const std::string& groupList, int hash)
{
    ABexperiment experiment;
    experiment.name = name;
    std::size_t start = 0;
    // The comparison includes the end of the text, so an empty list or a trailing comma still
    // yields one last group with an empty name.
    while (start <= groupList.size())
    {
        const std::size_t comma = std::min(groupList.find(',', start), groupList.size());
        const std::string entry = groupList.substr(start, comma - start);
        ExpGroup group;
        const std::size_t dot = entry.find('.');
        group.name = entry.substr(0, dot);
        // An entry without a weight counts 0 buckets.
        if (dot != std::string::npos)
            group.bucketsCount = engine::Culture::ParseInt(entry.substr(dot + 1)).value_or(0);
        experiment.bucketsTotal += group.bucketsCount;
        experiment.groups.push_back(std::move(group));
        start = comma + 1;
    }
    // If the weights add up to 0, the mask is -1 and the bucket equals the hash; no range matches
    // then, and the exposure stays unset.
    experiment.userBucketNum = hash & (experiment.bucketsTotal - 1);
    int from = 0;
    for (const ExpGroup& group : experiment.groups)
    {
        if (experiment.userBucketNum >= from && experiment.userBucketNum < from + group.bucketsCount)
        {
            experiment.exposure = group.name;
            break;
        }
        from += group.bucketsCount;
    }
    return experiment;
}

} // namespace

// Adds up digit values, so upper and lower case count alike and order has no effect: "1aF" gives 1
// + 10 + 15 = 26. An empty key gives 0.
std::optional<int> ABTesting::KeyHash(std::string_view uId)
{
    int hash = 0;
    for (char c : uId)
    {
        if (c >= '0' && c <= '9')
            hash += c - '0';
        else if (c >= 'a' && c <= 'f')
            hash += c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            hash += c - 'A' + 10;
        else
            return std::nullopt;
    }
    return hash;
}

void ABTesting::SetABtestingExperiments()
{
    if (AppConfig::disableABtest || SetABtestingExperimentsCo.IsRunning()) return;
    AppRoot* main = AppRoot::GetInstance();
    if (!main)
    {
        Dbg::LogWarning("A/B experiments need the root component");
        return;
    }
    SetABtestingExperimentsCo = main->StartRoutine(AssignmentRoutine());
}

engine::Routine ABTesting::AssignmentRoutine()
{
    // Checked anew on every frame, because the key and the experiments can become available at
    // different times.
    const auto ready = []
    {
        const std::optional<std::string> key = Settings::SessionKey();
        return key && !key->empty() && Features::tABexperiment.has_value();
    };
    int counter = 1;
    while (!ready() && counter <= 300)
    {
        co_await engine::NextFrame();
        ++counter;
    }
    if (ready() && counter <= 299) SetABExperiments(Settings::SessionKey().value_or(""));
    SetABtestingExperimentsCo = {};
}

void ABTesting::SetABExperiments(std::string_view uId)
{
    // Leaves here before anything is cleared, so the previous assignment stays in place.
    if (uId.empty() || !Features::tABexperiment) return;
    const auto keyHash = KeyHash(uId);
    if (!keyHash)
        Dbg::LogWarning("A/B experiments: the session key is not hexadecimal; every group is the first");
    const int hash = keyHash.value_or(0);
    const bool forced = PelluviaController::isForceNewNav;

    expirements.clear();
    for (const auto& [name, groupList] : *Features::tABexperiment)
    {
        ABexperiment experiment = ReadExperiment(name, groupList, hash);
        // With a forced style the navigation experiment is still read and listed, but it changes
        // neither the stored flag nor the summaries.
        if (name == navigationExperiment && !forced)
        {
            const std::string exposure = experiment.exposure.value_or("");
            Dbg::Log("ABexp:" + name + " (" + groupList + ") user bucketNum:" +
                         std::to_string(experiment.userBucketNum) + " exposure: " + exposure,
                     engine::Color{1.0f, 1.0f, 1.0f, 1.0f}, false);
            const bool wantNew = exposure == "test";
            // A style marked by NaviModeDevSetted outranks the experiment. Otherwise the wanted
            // style is compared with the one in use, and the flag is written only when they
            // differ.
            if (!Settings::HasFlag(Settings::NaviModeDevSetted) && wantNew != PelluviaController::IsNewNavi)
            {
                isNaviModeChanged = true;
                Settings::SetFlag(Settings::NaviNewMode, wantNew);
            }
            abExpNewNav = exposure == "free" ? std::string() : exposure;
        }
        expirements.push_back(std::move(experiment));
    }

    abExpBucket.clear();
    abExpExposure.clear();
    for (const ABexperiment& experiment : expirements)
    {
        // Users in a "free" group take no part, so that experiment is left out of both summaries.
        if ((experiment.name == navigationExperiment && forced) || experiment.exposure == "free") continue;
        // The slash and the comma belong to the searched text, so a total of 4 is not mistaken for
        // part of 40 or 64.
        const std::string total = "/" + std::to_string(experiment.bucketsTotal) + ", ";
        // The bucket depends only on the total, so each total is listed once.
        if (abExpBucket.find(total) == std::string::npos)
            abExpBucket += std::to_string(experiment.userBucketNum) + total;
        abExpExposure += experiment.name + "_" + experiment.exposure.value_or("") + ", ";
    }
    // Cuts the ", " left after the last entry of each summary.
    if (abExpBucket.size() > 1)
    {
        abExpBucket.resize(abExpBucket.size() - 2);
        abExpExposure.resize(abExpExposure.size() >= 2 ? abExpExposure.size() - 2 : 0);
    }
    AppRoot::HideLoadingIndicatorSimple();
}

void ABTesting::TrySetNavModeFromExp()
{
    if (SetNavModeFromExpCo.IsRunning()) return;
    AppRoot* main = AppRoot::GetInstance();
    if (!main)
    {
        Dbg::LogWarning("The navigation experiment needs the root component");
        return;
    }
    SetNavModeFromExpCo = main->StartRoutine(NavigationSwitchRoutine());
}

engine::Routine ABTesting::NavigationSwitchRoutine()
{
    const auto styleDiffers = []
    { return PelluviaController::IsNewNavi != Settings::HasFlag(Settings::NaviNewMode); };
    // Taken once: a change made earlier by this class that has not been applied yet.
    const bool changedBefore = styleDiffers();
    int counter = 1;
    // Waits for the assignment to report a change, but skips the wait when the stored style
    // already differs from the one in use.
    while (!changedBefore && !isNaviModeChanged && counter <= 100)
    {
        co_await engine::NextFrame();
        ++counter;
    }
    // Whether a lesson is open, read without the scene's type, which lives in a higher layer.
    const bool lessonOpen = engine::Instance::Resolve(PelluviaController::_LessonScene.RawSlot()) != nullptr;
    // The style is compared again after the wait. While a lesson is open nothing is switched and
    // isNaviModeChanged stays set, so a later call can still apply the change.
    if (counter <= 99 && styleDiffers() && !lessonOpen)
    {
        bool rebuilt = false;
        navigationStyleSwitching.Raise(rebuilt);
        if (!rebuilt) PelluviaController::InitNewNav();
        isNaviModeChanged = false;
    }
    SetNavModeFromExpCo = {};
}

void ABTesting::ResetForTests()
{
    // Assigns into the same object, so the public references bound to its members stay valid and
    // show the reset values.
    state = ABTestingState{};
}

} // namespace pelluvia
