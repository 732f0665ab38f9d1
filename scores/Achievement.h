#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

// One badge's state. The unlock date is local wall-clock time in whole seconds since
// 1970-01-01 00:00 (nullopt = unset, stored as the minimum date); progress is 0..100 and
// only ever rises.
class Achievement final
{
public:
    using LocalSeconds = std::int64_t;

    // Starts locked, with games reward 0.
    Achievement(std::string key, std::string gamesId, float progress, int reward,
                std::optional<LocalSeconds> unlockDate);

    // Unlocked, progress 100; an unset date becomes `now`.
    void Unlock(LocalSeconds now);
    bool State() const { return unlocked; }
    const std::string& Id() const { return achievement_id; }
    const std::string& GoogleId() const { return achievement_google_id; }
    float Progress() const { return achivement_progress; }
    // A lower value is ignored.
    void SetProgress(float value);
    const std::optional<LocalSeconds>& UnlockDate() const { return unlockDate; }
    // Fills only an unset date.
    void SetUnlockDate(std::optional<LocalSeconds> value);
    int Reward() const { return reward; }
    int GoogleReward() const { return google_reward; }
    void SetGoogleReward(int value) { google_reward = value; }

    // The stored form "MM/dd/yyyy HH:mm:ss"; the minimum date "01/01/0001 00:00:00" for unset.
    static std::string FormatDate(std::optional<LocalSeconds> date);
    // nullopt for the minimum date and for anything that does not read in the stored form.
    static std::optional<LocalSeconds> ParseDate(std::string_view text);

private:
    std::string achievement_id;
    std::string achievement_google_id;
    float achivement_progress = 0.0f;
    bool unlocked = false;
    int reward = 0;
    int google_reward = 0;
    std::optional<LocalSeconds> unlockDate;
};

} // namespace pelluvia
