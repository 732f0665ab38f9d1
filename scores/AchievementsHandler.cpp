/*
 * Tracks the badges, saves them in the preferences, pays their reward points and announces new
 * ones in a popup. The constructor rebuilds the list from the row table and the saved values;
 * later changes come in through Earn, TaskDone, UnlockAchievement and SetAchievementProgress. An
 * unlock passes through Unlocked, which saves it and then either pays at once (quiet) or puts it
 * in popupQueue. Update takes one queued badge at a time, and EndPopup pays its points when the
 * popup has gone, so a reward is paid by one of the two paths, not both.
 */
#include "scores/AchievementsHandler.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/tasks/Task.h"
#include "platform/TimeUtils.h"
#include "scores/AchievementsTable.h"
#include "scores/PlayGamesScript.h"
#include "scores/ScorePanel.h"
#include "scores/Scores.h"
#include "scores/StarScorePanel.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/SoftShadow.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/render/Canvas.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{
namespace
{

using Ids = AchievementsIds;

// The key does several jobs: it is the preference name of the progress, the stem of the date's
// name, the sprite name of the popup icon and the tail of the text key. Changing one therefore
// loses the saved state of that badge. The array size has to follow the number of rows, because
// missing rows would be filled with empty ones.
constexpr std::array<AchievementsHandler::Row, 31> rows = {{
    {Ids::FirstHintUsed, "hintUsed", 5},
    {Ids::PieceOfCake, "pieceOfCake", 5},
    {Ids::Rookie, "rookie", 10},
    {Ids::Pro, "professional", 15},
    {Ids::Expert, "expert", 20},
    {Ids::AlarmClock, "alarmClock", 5},
    {Ids::Stars500, "500stars", 10},
    {Ids::Diamonds3000, "3000diamonds", 10},
    {Ids::ReadBible, "readBible", 20},
    {Ids::Painter, "painter", 10},
    {Ids::SectionIntro, "sectionIntro", 30},
    {Ids::SectionEaster, "sectionEaster", 30},
    {Ids::SectionChristmas, "sectionChristmas", 30},
    {Ids::ShareApp, "goodFriend", 20},
    {Ids::View3AnimCams, "viewer", 5},
    {Ids::View10AnimCams, "seriesViewer", 10},
    {Ids::CrosswordMaster, "crosswordMaster", 20},
    {Ids::AnotherSong, "anotherSong", 10},
    {Ids::GoodMusicList, "goodMusicList", 15},
    {Ids::MusicLover, "musicLover", 20},
    {Ids::AnotherStory, "audioStory", 10},
    {Ids::GoodListener, "goodListener", 20},
    {Ids::StoryCollection, "storyCollection", 50},
    {Ids::TwoInRow, "twoInRow", 5},
    {Ids::ThreeInRow, "threeInRow", 10},
    {Ids::WeekInRow, "weekInRow", 40},
    {Ids::RepeatLesson, "replayLesson", 20},
    {Ids::Level1Done, "completeLevel1", 40},
    {Ids::Level2Done, "completeLevel2", 45},
    {Ids::Level3Done, "completeLevel3", 50},
    {Ids::Level4Done, "completeLevel4", 60},
}};

// Appended to the row key: "rookie" holds the progress and "rookieUnlockDate" the date.
constexpr std::string_view unlockDateSuffix = "UnlockDate";
// A cream panel with a gold rim, and a gold ring around the badge, so the popup reads as a reward.
constexpr engine::Color popupPanelColor{1.0f, 0.973f, 0.882f, 1.0f};
constexpr engine::Color popupRimColor{0.949f, 0.702f, 0.239f, 1.0f};

// Shifts the epoch seconds by the local offset, giving the wall-clock form Achievement stores; an
// offset of 120 minutes adds 7200. The cast comes before the multiplication so that it is done in
// 64 bits.
Achievement::LocalSeconds LocalNow()
{
    return TimeUtils::EpochSeconds() + static_cast<std::int64_t>(TimeUtils::LocalOffsetMinutes()) * 60;
}

// The title: the text before the first "|" of the achievement's text, English when the
// language has none.
std::string Title(std::string_view key)
{
    const std::string textKey = "achevements_" + std::string(key);
    // Without a bar find returns npos, and substr then keeps the whole text. A text that starts
    // with a bar gives an empty title and so falls through to English.
    const auto before = [](const std::string& text) { return text.substr(0, text.find('|')); };
    std::string title = before(Localization::Translate(textKey));
    if (title.empty()) title = before(Localization::Translate(textKey, "en"));
    return title;
}

} // namespace

const std::array<AchievementsHandler::Row, 31>& AchievementsHandler::Rows()
{
    return rows;
}

// Lock, Progress and Unknown have no row and get fixed names here. Any other id without a row
// gives an empty key, which the unlock and progress methods ignore.
std::string_view AchievementsHandler::KeyOf(AchievementsIds id)
{
    switch (id)
    {
    case Ids::Lock:
        return "lock";
    case Ids::Progress:
        return "progress";
    case Ids::Unknown:
        return "back";
    default:
        break;
    }
    for (const Row& row : rows)
        if (row.id == id) return row.key;
    return {};
}

const std::map<std::string, std::vector<std::pair<int, AchievementsIds>>, std::less<>>&
AchievementsHandler::TypeThresholds()
{
    // The numbers here decide when a badge is earned, not the ids' names: View3AnimCams comes at 5
    // animated stories and View10AnimCams at 20.
    static const std::map<std::string, std::vector<std::pair<int, AchievementsIds>>, std::less<>> thresholds =
        {
            {"animated_story", {{5, Ids::View3AnimCams}, {20, Ids::View10AnimCams}}},
            {"crossword", {{20, Ids::CrosswordMaster}}},
        };
    return thresholds;
}

AchievementsHandler::AchievementsHandler()
{
    engine::Preferences* store = Settings::Store();
    for (const Row& row : rows)
    {
        // Without a store each badge starts at progress 0 with an empty date text, which ParseDate
        // reads as unset.
        const float progress = store ? store->GetFloat(row.key, 0.0f) : 0.0f;
        const std::string date =
            store ? store->GetString(std::string(row.key) + std::string(unlockDateSuffix)) : "";
        Achievement achievement(std::string(row.key), PlayGamesScript::GamesId(row.id), progress, row.reward,
                                Achievement::ParseDate(date));
        // No separate flag is saved: a stored progress of 100 is what marks a badge as unlocked.
        // Unlock keeps the date just parsed and takes the current time only when there was none;
        // the Store call below then writes that date back, so the next start reads the same one.
        if (progress >= 100.0f)
        {
            achievement.Unlock(LocalNow());
            // Adds to whatever total Scores holds, so each constructed handler adds these points
            // again. The score panel is left alone here; InitAchievements sets its text once after
            // all rows are in.
            Scores::SetRewardScores(Scores::RewardScores() + row.reward);
        }
        achievemetsList.push_back(std::move(achievement));
        Store(achievemetsList.back());
    }
}

void AchievementsHandler::Awake()
{
    // Until this has run table is empty, which is why the methods that use it test it first.
    table = &GetObject().AddComponent<AchievementsTable>();
}

void AchievementsHandler::ShowAchievements()
{
    if (table) table->ShowAchievements(achievemetsList);
}

void AchievementsHandler::HideAndDestroyAchievementsTable()
{
    if (table) table->HideAndDestroyAchievementsTable();
}

bool AchievementsHandler::IsShown() const
{
    return table && table->IsShown();
}

AchievementsHandler* AchievementsHandler::InitAchievements()
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    auto& handler = world->CreateObject("Achievements").AddComponent<AchievementsHandler>();
    // Has to follow AddComponent, since constructing the handler is what adds the saved rewards to
    // the scores.
    if (StarScorePanel::IsInstance()) StarScorePanel::Instance()->SetScoreText(Scores::TotalScores(), false);
    return &handler;
}

void AchievementsHandler::Store(const Achievement& achievement) const
{
    engine::Preferences* store = Settings::Store();
    if (!store) return;
    // The cap keeps a larger value read from the store from being written back. An unset date is
    // saved as the minimum date, which ParseDate turns into unset again.
    store->SetFloat(achievement.Id(), std::min(achievement.Progress(), 100.0f));
    store->SetString(achievement.Id() + std::string(unlockDateSuffix),
                     Achievement::FormatDate(achievement.UnlockDate()));
}

// Saving comes first, so a badge still waiting in the queue when the app closes is already stored
// at 100; the constructor of the next start then adds its points without a popup.
void AchievementsHandler::Unlocked(Achievement& achievement, bool quiet)
{
    Store(achievement);
    if (quiet)
        AddReward(achievement.Reward());
    else
        popupQueue.push_back(achievement);
}

void AchievementsHandler::UnlockAchievement(AchievementsIds id, bool quiet)
{
    UnlockAchievement(KeyOf(id), quiet, std::nullopt);
}

void AchievementsHandler::UnlockAchievement(std::string_view GPGSid, bool quiet,
                                            std::optional<Achievement::LocalSeconds> unlockDate)
{
    // An empty id must be turned away before the loop, because it would match each badge whose
    // games id is empty.
    if (!AppConfig::EnableAchievements || GPGSid.empty()) return;
    for (Achievement& achievement : achievemetsList)
    {
        // The id may be the row key or the games id. The loop does not stop at a match, so badges
        // that share an id are all unlocked; those already unlocked are skipped and do not pay
        // twice.
        if (achievement.State() || (achievement.Id() != GPGSid && achievement.GoogleId() != GPGSid)) continue;
        // Must come before Unlock: both fill only an unset date, so in this order a date passed by
        // the caller wins over the current time.
        achievement.SetUnlockDate(unlockDate);
        achievement.Unlock(LocalNow());
        Unlocked(achievement, quiet);
    }
}

void AchievementsHandler::SetAchievementProgress(AchievementsIds id, float progress, bool quiet)
{
    SetAchievementProgress(KeyOf(id), progress, quiet);
}

// Only a rise counts, and reaching 100 becomes a full unlock. From a saved 40, a call with 40 does
// nothing, 60 is stored without a popup or points, and 120 unlocks the badge and is stored as 100.
// A locked badge is thus below 100 at all times, as the constructor unlocks those loaded at 100 or
// more.
void AchievementsHandler::SetAchievementProgress(std::string_view GPGSid, float progress, bool quiet)
{
    if (!AppConfig::EnableAchievements || GPGSid.empty()) return;
    for (Achievement& achievement : achievemetsList)
    {
        if (achievement.State() || (achievement.Id() != GPGSid && achievement.GoogleId() != GPGSid) ||
            achievement.Progress() >= progress)
            continue;
        if (progress >= 100.0f)
        {
            achievement.Unlock(LocalNow());
            Unlocked(achievement, quiet);
        }
        else
        {
            achievement.SetProgress(progress);
            Store(achievement);
        }
    }
}

void AchievementsHandler::SetGoogleReward(std::string_view GPGSid, int reward)
{
    for (Achievement& achievement : achievemetsList)
        if (achievement.Id() == GPGSid || achievement.GoogleId() == GPGSid)
            achievement.SetGoogleReward(reward);
}

// Goes one way: it reports the unlocked badges to the service and changes nothing here.
void AchievementsHandler::SyncGoogleWithUs() const
{
    for (const Achievement& achievement : achievemetsList)
        if (achievement.State()) PlayGamesScript::UnlockAchievement(achievement.GoogleId());
}

void AchievementsHandler::AddReward(int increment)
{
    // The new reward sum has to be set before TotalScores is read for the panel.
    Scores::SetRewardScores(Scores::RewardScores() + increment);
    if (StarScorePanel::IsInstance()) StarScorePanel::Instance()->SetScoreText(Scores::TotalScores(), true);
}

// Reads the session's counter for the task's type but does not raise it, so the finished task must
// already be counted when this is called. Types without thresholds, or without a counter yet, earn
// nothing.
void AchievementsHandler::TaskDone(const Task& task)
{
    const auto thresholds = TypeThresholds().find(task.type);
    if (thresholds == TypeThresholds().end()) return;
    const auto done = AppRoot::session.totalTaskTypeDone.find(task.type);
    if (done == AppRoot::session.totalTaskTypeDone.end()) return;
    // With animated_story at 5 this earns View3AnimCams, from 6 to 19 nothing, and at 20
    // View10AnimCams. The IsUnlocked test stops a repeated call at the same count from earning the
    // badge again.
    for (const auto& [count, id] : thresholds->second)
    {
        // Equality: a counter already past a threshold when the handler first sees it leaves that
        // badge locked.
        if (done->second != count || IsUnlocked(id)) continue;
        Dbg::Log("Achievement unlock for taskType=" + task.type + " cnt=" + std::to_string(count), Dbg::Green,
                 false);
        Earn(id);
    }
}

bool AchievementsHandler::IsUnlocked(AchievementsIds id) const
{
    const Achievement* achievement = Find(id);
    return achievement && achievement->State();
}

// Looks up by row key only, not by games id. The result points into the handler's own list, so it
// must not be kept longer than the handler; it is null for an id without a row.
const Achievement* AchievementsHandler::Find(AchievementsIds id) const
{
    const std::string_view key = KeyOf(id);
    for (const Achievement& achievement : achievemetsList)
        if (achievement.Id() == key) return &achievement;
    return nullptr;
}

void AchievementsHandler::Earn(AchievementsIds id)
{
    // Read once, so that the report to the service and the choice of a quiet unlock below rest on
    // the same answer.
    const bool signedIn = PlayGamesScript::state.signedIn;
    AchievementsHandler* handler = PelluviaController::achievementHandler.Get();
    // Also for a row unlocked here before: the service may not have it (unlocked while signed
    // out), and it does not count a report of what it already has.
    if (signedIn)
    {
        const std::string gamesId = PlayGamesScript::GamesId(id);
        if (!gamesId.empty()) PlayGamesScript::UnlockAchievement(gamesId);
    }
    // The sign-in state is passed as quiet: signed in, the points are paid at once without a popup
    // here; signed out, the popup is queued and the points follow it. Without a handler the report
    // above still goes out, but nothing is unlocked locally.
    if (handler) handler->UnlockAchievement(id, signedIn);
}

std::optional<AchievementsIds> AchievementsHandler::ListeningAchievement(bool isStory, int listened,
                                                                         int total)
{
    // Without a list (the music scene never wrote one) nothing was collected.
    if (total <= 0) return std::nullopt;
    // Each test is for an exact count, so 6 of 12 earns nothing. The fixed counts come before the
    // total and win a tie: the fifth story of a list of five gives GoodListener, not
    // StoryCollection.
    if (listened == 5) return isStory ? Ids::GoodListener : Ids::GoodMusicList;
    if (listened == 1) return isStory ? Ids::AnotherStory : Ids::AnotherSong;
    if (listened == total) return isStory ? Ids::StoryCollection : Ids::MusicLover;
    return std::nullopt;
}

// ==== popups ====

void AchievementsHandler::Update()
{
    // In movie mode badges stay queued, and their points wait with them. The flag is read again on
    // the next line because ShowAchievementPopup clears it when no panel could be made.
    if (!popupQueue.empty() && !popupIsShown && !PelluviaController::IsMovieMode) ShowAchievementPopup();
    if (popupIsShown && PopupTapped()) DismissPopup();
    if (table) table->Step();
}

bool AchievementsHandler::DismissPopup()
{
    // The start of the slide out on the sequence's timeline: 0.3 s of slide in plus the resting
    // time. The 0.3 must match the first tween in ShowAchievementPopup.
    constexpr float slideOutAt = popupShownigTime + 0.3f;
    if (!popupIsShown || !popupAnimSeq.IsPlaying() || popupAnimSeq.Elapsed() >= slideOutAt) return false;
    // Jumps forward instead of killing the sequence, so the slide out and its closing callback
    // still run and the reward is paid. A second tap finds the time already at or past this point
    // and returns false.
    popupAnimSeq.Goto(slideOutAt, true);
    return true;
}

// A tap counts when the ray from the pointer hits an object whose name contains popupName; a tap
// elsewhere leaves the popup to its own timing.
bool AchievementsHandler::PopupTapped() const
{
    if (!InputS::GetMouseButtonDown(0)) return false;
    engine::Camera* camera = PelluviaController::mainCamera.Get();
    engine::World* world = engine::World::Current();
    if (!camera || !world) return false;
    const engine::Vec3 pointer = InputS::mousePosition();
    const auto hit = world->GetOrAddSystem<engine::Physics>().Raycast(
        camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
    return hit && hit->object && hit->object->Name().find(popupName) != std::string::npos;
}

float AchievementsHandler::PopupBandHeight()
{
    // A top bar height of 0 counts as not known yet, and 0.9 of the navigation bar stands in for
    // it. The clamp applies to both sources.
    const float bar = ScorePanel::shared.topbarHightBase > 0.0f
                          ? ScorePanel::shared.topbarHightBase
                          : 0.9f * PelluviaController::GetNaviBarHeight();
    return std::clamp(bar, minPopupBand, maxPopupBand);
}

bool AchievementsHandler::PopupBadgeHasRing()
{
    // The ring is 50 + 2 popupRim across. Requiring 50 + 4 popupRim leaves at least one popupRim
    // free above and below it when it is centred in the band.
    return PopupBandHeight() >= 50.0f + 4.0f * popupRim;
}

void AchievementsHandler::ShowAchievementPopup()
{
    popupIsShown = true;
    // Taken by value because pop_front destroys the queued element, while the id and reward are
    // needed further down.
    const Achievement achievement = popupQueue.front();
    popupQueue.pop_front();

    const float screenW = PelluviaController::ScreenWidth;
    const float screenH = PelluviaController::ScreenHeight;
    const float width = 0.7f * screenW;
    PelSprite* panel = PelSprite::CreateSpriteFromCollection(
        std::string(popupName), &GetObject(), {width, 150.0f}, "ButtonIconCollection", "circleR40", true,
        false, 0.5f, 1.0f, engine::Anchor::MiddleCenter);
    // The badge has already left the queue, so EndPopup must still run: it pays the points and
    // clears popupIsShown, without which no later popup could start.
    if (!panel)
    {
        EndPopup(achievement.Reward());
        return;
    }
    panel->SetColor(popupPanelColor);
    engine::Object& popup = panel->GetObject();
    if (PelSprite* rim = PelSprite::CreateSpriteFromCollection(
            "Rim", &popup, {width + 2.0f * popupRim, 150.0f + 2.0f * popupRim}, "ButtonIconCollection",
            "circleR40", false, false, 0.5f, 1.0f, engine::Anchor::MiddleCenter))
    {
        rim->SetColor(popupRimColor);
        // Local z sets the layers: shadow 0.5, rim 0.25, panel 0, ring -0.5, then icon and caption
        // at -1. The rim is larger than the panel by popupRim on each side, so only its edge
        // shows.
        rim->GetObject().SetLocalPosition({0.0f, 0.0f, 0.25f});
    }
    // 75 is half the panel's height of 150, so its lower edge lies exactly on the top of the
    // screen.
    const float hiddenY = screenH / 2.0f + 75.0f;
    // At rest it shows only as much as the top bar is high (the star and diamond counts, which
    // wait a few seconds), so the task's title and work under the bar stay in sight; its icon
    // and caption are centred in that band.
    const float band = PopupBandHeight();
    // Lowers the panel by just the band. With a screen 800 high and a band of 60, hiddenY is 475
    // and restY 415; the panel then spans 340 to 490, of which 340 to 400 is on screen. contentY
    // is -45, putting the icon at 370, the middle of that strip.
    const float restY = hiddenY - band;
    const float contentY = band / 2.0f - 75.0f;
    popup.SetLocalPosition({0.0f, hiddenY, PelluviaController::messagePosZ});
    // It passes over the task's title, whose bubble has a sorting canvas of its own: the popup
    // sorts among such canvases by its message depth, in front of them.
    popup.AddComponent<engine::Canvas>().overrideSorting = true;
    popupPanelObj = &popup;
    // Its soft shadow sets it apart from the white title bubble it lies on.
    SoftShadow::Create(popup, "Shadow", 0.9f * width)
        .SetLocalPosition({0.0f, -75.0f - popupRim - SoftShadow::Height() / 2.0f, 0.5f});

    // (50 - width) / 2 lines up the left edges of the 50 unit icon and the panel, and padding then
    // moves the icon inward.
    const engine::Vec3 iconAt{(50.0f - width) / 2.0f + PelluviaController::padding, contentY, -1.0f};
    PelSprite* ring =
        PopupBadgeHasRing()
            ? PelSprite::CreateSpriteFromCollection("IconRing", &popup, engine::Vec2{50.0f + 2.0f * popupRim},
                                                    "ButtonIconCollection", "circleR40", false, false, 0.5f,
                                                    1.0f, engine::Anchor::MiddleCenter)
            : nullptr;
    if (ring)
    {
        ring->SetColor(popupRimColor);
        ring->GetObject().SetLocalPosition({iconAt.x, iconAt.y, -0.5f});
    }
    // Icon, ring and caption are each optional: if one cannot be made, the popup runs without it.
    if (PelSprite* icon = PelSprite::CreateSpriteFromCollection(
            "Icon", &popup, {50.0f, 50.0f}, "AchievementsIcon", achievement.Id(), false, false, 0.0f, 1.0f,
            engine::Anchor::MiddleCenter))
        icon->GetObject().SetLocalPosition(iconAt);

    if (IPelText* caption = UTextCreate::CreateUiTextGO(&popup, "Caption", true))
    {
        caption->SetTextContainerSize({0.75f * width, band - 6.0f});
        caption->SetCanvasOverrideSorting(true);
        caption->FontSize(25.0f, 10.0f);
        // Bold: the thin regular face at 25 units reads faintly on a phone.
        caption->SetFontStyle(engine::FontStyle::Bold);
        // The lookup is tested first because at() throws when the palette has no Black entry.
        caption->SetColor(ColorUtils::pelluviaColors.count(PelluviaColors::Black) > 0
                              ? ColorUtils::pelluviaColors.at(PelluviaColors::Black)
                              : engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
        caption->SetAlignment(3); // middle left
        const std::string unlocked = Localization::Translate("achevements_unlocked");
        const std::string title = Title(achievement.Id());
        // Without a title the caption is the unlocked text alone, with no colon left hanging.
        caption->SetText(title.empty() ? unlocked : unlocked + ": " + title);
        caption->Object().SetLocalPosition({0.1f * width, contentY, -1.0f});
    }

    auto& tweens = engine::World::Current()->GetOrAddSystem<engine::TweenManager>();
    const int reward = achievement.Reward();
    // Runs for 0.3 s, the resting time and 0.25 s. The callback captures the reward by value, as
    // the local achievement is gone by the time it fires.
    popupAnimSeq = tweens.Sequence(*this)
                       .Append(tweens.LocalMoveY(popup, restY, 0.3f).SetEase(engine::Ease::OutSine))
                       .AppendInterval(popupShownigTime)
                       .Append(tweens.LocalMoveY(popup, hiddenY, 0.25f))
                       .AppendCallback([this, reward] { EndPopup(reward); });
}

// The end of each popup, shown or failed. The object may already be gone, so the handle is checked
// before destroying it. Clearing popupIsShown lets Update take the next badge from the queue.
void AchievementsHandler::EndPopup(int reward)
{
    if (engine::Object* popup = popupPanelObj.Get()) popup->GetWorld().Destroy(*popup);
    popupPanelObj = nullptr;
    popupIsShown = false;
    AddReward(reward);
}

} // namespace pelluvia
