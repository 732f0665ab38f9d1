#pragma once

#include "app/AchievementsIds.h"
#include "scores/Achievement.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/SequenceHandle.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class AchievementsTable;
class Task;

// The app's 31 achievements: the table with its reward points, the stored state of each badge
// (preference k = progress 0..100 as float, k + "UnlockDate" = the stored date form), the
// unlock and progress rules, and the queue of popups that announce unlocks.
//
// Unlocking while signed in to the games service (quiet) adds the reward at once; otherwise a
// popup slides in from the top, stays popupShownigTime seconds and adds the reward when it
// has left. Popups are shown one after another, a tap on one makes it leave at once; none is
// shown in the developer movie mode. Nothing is unlocked or progressed while
// AppConfig::EnableAchievements is off (the table still loads).
//
// The table loads from the preferences when the component is created; every unlocked badge
// adds its reward to Scores::RewardScores then. One handler lives for the process
// (PelluviaController::achievementHandler). Main thread only.
class AchievementsHandler final : public engine::Component
{
public:
    struct Row
    {
        AchievementsIds id;
        std::string_view key;
        int reward;
    };
    // The 31 achievements in their table order (the order they load and are first shown).
    static const std::array<Row, 31>& Rows();
    // The key of an achievement or of an icon entry (Lock "lock", Progress "progress",
    // Unknown "back"); "" for ImproveTask, which has none.
    static std::string_view KeyOf(AchievementsIds id);
    static constexpr float popupShownigTime = 3.0f;
    // The popup's visible band at rest, from the window's top edge: the top bar's height, kept
    // between a band its 50-unit icon fits in and the popup's 110-unit content box.
    static constexpr float minPopupBand = 56.0f;
    static constexpr float maxPopupBand = 110.0f;
    static float PopupBandHeight();
    static constexpr std::string_view popupName = "AchievementPopup";
    // The popup's gold rim around its cream panel and around its badge, scene units. The badge's
    // ring shows only where the band leaves it a rim's room above and below: cut by the window's
    // edge or fused with the panel's rim it would look broken.
    static constexpr float popupRim = 3.0f;
    static bool PopupBadgeHasRing();

    AchievementsHandler();
    void Awake() override;

    // Creates the handler on a root object "Achievements" and shows the star total without
    // animation; returns it.
    static AchievementsHandler* InitAchievements();

    void UnlockAchievement(AchievementsIds id, bool quiet);
    // GPGSid is a key or a games-service id; every locked badge that matches is unlocked with
    // `unlockDate` (unset: now), stored, and its reward added (quiet) or queued for a popup.
    void UnlockAchievement(std::string_view GPGSid, bool quiet,
                           std::optional<Achievement::LocalSeconds> unlockDate);
    void SetAchievementProgress(AchievementsIds id, float progress, bool quiet);
    // Raises the progress of every matching locked badge below `progress`; 100 or more
    // unlocks it (stored as 100).
    void SetAchievementProgress(std::string_view GPGSid, float progress, bool quiet);
    void SetGoogleReward(std::string_view GPGSid, int reward);
    // Reports every unlocked badge to the games service.
    void SyncGoogleWithUs() const;
    // Scores::RewardScores += increment; the star counter counts to the new total.
    static void AddReward(int increment);
    // A task of a counted type was left done; unlocks each threshold of its type that
    // the count of different done tasks of the type has reached or passed.
    void TaskDone(const Task& task);

    bool IsUnlocked(AchievementsIds id) const;
    const Achievement* Find(AchievementsIds id) const;
    const std::vector<Achievement>& List() const { return achievemetsList; }
    bool PopupIsShown() const { return popupIsShown; }
    // What a tap on the popup does: a popup still at rest or sliding in slides out at once (and
    // adds its reward when it has left). False, changing nothing, when none is shown or it is
    // already on its way out.
    bool DismissPopup();
    std::size_t QueuedPopups() const { return popupQueue.size(); }
    // The popup on screen, or null.
    engine::Object* Popup() const { return popupPanelObj.Get(); }

    // The achievements table screen (the home screen's achievement button): opens it over the
    // list; nothing while one exists or is closing.
    void ShowAchievements();
    void HideAndDestroyAchievementsTable();
    // The table has slid in and is not closing.
    bool IsShown() const;
    AchievementsTable* TableScreen() const { return table; }

    // The unlock pattern of every unlock site: reports to the games service first when signed
    // in and the row has a games id, then unlocks in the app's handler (quiet when signed in);
    // nothing there without a handler.
    static void Earn(AchievementsIds id);
    // The one listening badge a new count earns (story list when isStory, else music): a count of
    // 5 the second, else 1 the first, else the list's length the third; so a list of one or of
    // five tracks never earns its third. None without a list.
    static std::optional<AchievementsIds> ListeningAchievement(bool isStory, int listened, int total);
    // The task-type thresholds: task type -> (count of different done tasks, achievement).
    static const std::map<std::string, std::vector<std::pair<int, AchievementsIds>>, std::less<>>&
    TypeThresholds();

protected:
    void Update() override;

private:
    void Store(const Achievement& achievement) const;
    void Unlocked(Achievement& achievement, bool quiet);
    void ShowAchievementPopup();
    void EndPopup(int reward);
    bool PopupTapped() const;

    std::vector<Achievement> achievemetsList;
    std::deque<Achievement> popupQueue;
    bool popupIsShown = false;
    engine::Handle<engine::Object> popupPanelObj;
    engine::SequenceHandle popupAnimSeq;
    AchievementsTable* table = nullptr;
};

} // namespace pelluvia
