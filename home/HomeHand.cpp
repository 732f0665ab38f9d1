/*
 * Runs the home screen's pointing hand as a small state machine stepped by Update. A step first
 * looks for activity, then lets a shown hand time out, and only past those stages checks the
 * timers, picks a target and starts the animation. The chosen slot is cached in visIdxLast by
 * AnimHelperInit and used up by the next turn, which otherwise computes it anew. Timers belong to
 * the instance, while ranks and counters sit in the static pacing and outlive it. In the automatic
 * test the same steps run, but the choice of lesson also depends on signals the test answers.
 */
#include "home/HomeHand.h"

#include "app/Dbg.h"
#include "content/DownloadLessonAssetsController.h"
#include "content/Lesson.h"
#include "home/DifficultySelector.h"
#include "home/HomeRequests.h"
#include "home/HomeScene.h"
#include "home/LessonIconController.h"
#include "home/LessonsGroup.h"
#include "scores/AchievementsHandler.h"
#include "scores/Scores.h"
#include "settings/Settings.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/InputDialog.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"

#include <algorithm>
#include <string>

namespace pelluvia
{

namespace
{

// Null for an id outside the slots, negative ones included, and for a slot whose icon no longer
// exists, so callers must check the result.
ButtonS* SlotButton(const HomeScene& scene, int id)
{
    const auto& icons = scene.IconCtrls();
    if (id < 0 || id >= static_cast<int>(icons.size())) return nullptr;
    const LessonIconController* icon = icons[static_cast<std::size_t>(id)].Get();
    return icon ? icon->ButtonScrt() : nullptr;
}

// A key or a mouse button held down in this frame, not only pressed in it: a child holding a key
// is busy with the screen.
bool AnyKeyHeld(const engine::Input& input)
{
    for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k)
        if (input.GetKey(static_cast<engine::Key>(k))) return true;
    for (int button = 0; button < engine::Input::MouseButtons; ++button)
        if (input.GetMouseButton(button)) return true;
    return false;
}

// Without loaded scores every lesson counts as not done, so suggestions still work then.
bool IsDoneAtCurrentLevel(const Lesson& lesson)
{
    return Scores::currLangScores &&
           Scores::currLangScores->GetLessonScoresAndIsDoneForCurrLevel(lesson.number).isDone;
}

} // namespace

void HomeHand::Awake()
{
    timeSinceLastTouch = timeSinceLastHelper = Now();
}

double HomeHand::Now() const
{
    return GetWorld().GetTime().time;
}

HomeScene* HomeHand::Scene() const
{
    return HomeScene::InstanceOrNull();
}

// Both timers move together because a display needs the idle limit and the gap to have passed.
void HomeHand::ResetIdle()
{
    timeSinceLastHelper = timeSinceLastTouch = Now();
}

// Must hide first, which also restarts both timers. A remembered slot starts at -2 while "no
// suggestion" is -1, so the first call cannot match and begins at rank 0.
void HomeHand::AnimHelperInit()
{
    AnimHelperHide();
    visIdxLast = suggestedLessonVisibleIdx();
    pacing.helperShowDelaysIdx = visIdxLast == pacing.helperLastLessonId ? pacing.helperShowDelaysMinIdx : 0;
    pacing.helperScrolled = false;
    pacing.helperDidScrollOnce = false;
}

// The signal is raised before the other conditions are looked at, so the test also hears of
// lessons that are done, unpublished or not downloaded. mayTry starts as true and stays so when
// nobody answers.
bool HomeHand::AutoTestMayPlay(const Lesson& lesson, bool downloadedOnly)
{
    const bool done = IsDoneAtCurrentLevel(lesson);
    bool mayTry = true;
    autoTestLessonMet.Raise(lesson.number, done, mayTry);
    return !done && mayTry && lesson.published && !lesson.isSynthetic &&
           (!downloadedOnly || lesson.WasDownloaded());
}

// The group must have its groupedLessons set, as the list is read unchecked. Numbers that yield no
// lesson are skipped; null means nothing in the group can be played.
std::shared_ptr<Lesson> HomeHand::GroupLessonToPlay(const Lesson& group)
{
    std::vector<int> numbers{group.number};
    numbers.insert(numbers.end(), group.groupedLessons->begin(), group.groupedLessons->end());
    // Not only downloaded ones: a tap on the panel's icon downloads its lesson.
    for (const int number : numbers)
        if (std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(number);
            lesson && AutoTestMayPlay(*lesson, false))
            return lesson;
    return nullptr;
}

void HomeHand::AutoTestPanelTurn(LessonsGroup& panel)
{
    for (const auto& handle : panel.IconCtrls())
        if (const LessonIconController* icon = handle.Get();
            icon && icon->lesson && AutoTestMayPlay(*icon->lesson, false))
        {
            // While the first playable lesson downloads, the turn ends without a tap and the panel
            // stays open, instead of moving on to a later lesson.
            if (!icon->IsBeingDownloaded()) AnimHelperShowPanelIcon(*icon);
            return;
        }
    panel.HideAndDestroy();
}

int HomeHand::suggestedLessonVisibleIdx() const
{
    const HomeScene* scene = Scene();
    if (!scene) return -1;
    const auto& icons = scene->IconCtrls();
    if (Settings::AutoTest())
    {
        for (std::size_t k = 0; k < icons.size(); ++k)
        {
            const LessonIconController* icon = icons[k].Get();
            if (!icon || !icon->lesson) continue;
            Lesson& lesson = *icon->lesson;
            // A group's icon opens its panel, where its own lesson and its members are played.
            if (lesson.groupedLessons)
            {
                // Returns the group's own slot, not that of the member found. A group with nothing
                // left to play is passed over.
                if (GroupLessonToPlay(lesson)) return static_cast<int>(k);
                continue;
            }
            if (AutoTestMayPlay(lesson, true)) return static_cast<int>(k);
        }
        return -1;
    }
    // The catalogue index is matched against the icons, but the result is the slot position. This
    // lesson is suggested even when done; if it is unpublished or has no icon, the search below
    // decides.
    const int first = Lesson::catalogue.firstLessonIndex;
    if (first > 0)
        for (std::size_t k = 0; k < icons.size(); ++k)
            if (const LessonIconController* icon = icons[k].Get();
                icon && icon->lesson && icon->lesson->index == first && icon->lesson->published)
                return static_cast<int>(k);
    for (std::size_t k = 0; k < icons.size(); ++k)
    {
        const LessonIconController* icon = icons[k].Get();
        if (!icon || !icon->lesson || !icon->lesson->published) continue;
        if (!IsDoneAtCurrentLevel(*icon->lesson)) return static_cast<int>(k);
    }
    return -1;
}

// Uses up the cached slot. The cache is cleared whether or not the slot qualifies, so the
// following call searches again and sees lessons finished or downloaded meanwhile. A group
// qualifies without being downloaded itself, since its icon only opens the panel.
int HomeHand::LessonVisibleIdxForAnimHelper()
{
    if (visIdxLast == -1) visIdxLast = suggestedLessonVisibleIdx();
    int result = -1;
    if (const HomeScene* scene = Scene();
        scene && visIdxLast >= 0 && visIdxLast < static_cast<int>(scene->IconCtrls().size()))
        if (const LessonIconController* icon = scene->IconCtrls()[static_cast<std::size_t>(visIdxLast)].Get();
            icon && icon->lesson && (icon->lesson->WasDownloaded() || icon->lesson->groupedLessons))
            result = visIdxLast;
    visIdxLast = -1;
    return result;
}

void HomeHand::AnimHelperHide()
{
    helperShown = false;
    timeSinceLastHelper = timeSinceLastTouch = Now();
    if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(IsDemoMode);
}

void HomeHand::Update()
{
    AnimHelperUpdate();
}

void HomeHand::AnimHelperUpdate()
{
    if (IsDisableHandHelper) return;
    HomeScene* scene = Scene();
    if (!scene) return;
    const double now = Now();
    bool freshInstall = false;
    HomeRequests::freshInstallAsked.Raise(freshInstall);
    const engine::Input& input = GetWorld().GetInput();
    const bool touched = InputS::GetMouseButton(0);
    const bool scrolling = scene->IsScrolling();
    // Downloads do not count as activity on a fresh install, otherwise they would keep the hand
    // away during the first run.
    const bool downloading = DownloadLessonAssetsController::TotalConcurrentDownloads(
                                 DownloadLessonAssetsController::MinPriority) >= 1 &&
                             !freshInstall;
    if (touched || AnyKeyHeld(input) || scrolling || downloading)
    {
        timeSinceLastTouch = now;
        if (scrolling) timeSinceLastScroll = now;
        pacing.helperScrolled = false;
        if (helperShown)
        {
            AnimHelperHide();
            // Rank 1 makes a later AnimHelperInit with the same suggestion start at the 7 s gap
            // instead of 4 s. The current rank is left alone.
            pacing.helperShowDelaysMinIdx = 1;
        }
    }
    // The time-out is checked before leaving, so a shown hand still expires while the home screen
    // is hidden.
    if (helperShown || HomeScene::IsHidden() || touched)
    {
        if (helperShown && now > timeSinceLastHelper + shownTime)
        {
            AnimHelperHide();
            pacing.helperShowDelaysMinIdx = 1;
            // Raised only when the hand times out; hiding it by a touch leaves the first-run state
            // as it is.
            HomeRequests::freshInstallEnded.Raise();
        }
        return;
    }
    const bool quick = IsDemoMode || freshInstall;
    const float idleLimit = quick ? 0.5f : pacing.helperShowDelays[0];
    const float gap =
        quick ? 0.5f : pacing.helperShowDelays[static_cast<std::size_t>(pacing.helperShowDelaysIdx)];
    // Demonstration mode skips the idle test but still keeps the 0.5 s gap. Example at normal pace
    // with timers at 0: the hand shows just after 4 s and hides just after 8 s, which resets both
    // timers; with rank 1 the next display comes 7 s later, just after 15 s.
    if (!(now > timeSinceLastTouch + idleLimit || IsDemoMode) || !(now > timeSinceLastHelper + gap)) return;

    const bool autoTest = Settings::AutoTest();
    const int diamonds = Scores::TotalAdditionalScores();
    if (diamonds >= storeDiamonds) ++pacing.helperShownStore;
    // Counts 1, 3 and 5 go to the shop button; 2, 4 and everything from 6 on fall through to the
    // lesson. A missing or disabled shop button falls through too.
    if (!IsDemoMode && !autoTest && diamonds >= storeDiamonds && pacing.helperShownStore % 2 == 1 &&
        pacing.helperShownStore <= 5 && !pacing.helperScrolled)
        if (ButtonS_UI* shop = scene->GetBottomBarButton(ButtonTypes::Shop); shop && shop->Enabled())
        {
            helperShown = true;
            timeSinceLastHelper = now;
            AnimHelperShow(-1);
            return;
        }

    if (LessonsGroup* panel = autoTest ? LessonsGroup::InstanceOrNull() : nullptr)
    {
        // The panel takes taps once it has opened.
        if (!panel->IsShown()) return;
        helperShown = true;
        timeSinceLastHelper = now;
        AutoTestPanelTurn(*panel);
        return;
    }
    const int id = LessonVisibleIdxForAnimHelper();
    if (id < 0)
    {
        if (autoTest) AutoTestWithoutLesson(now);
        return;
    }
    // The test's hand taps for real: its lesson's card first comes whole out from under the bars,
    // so the tap lands on the card and not on a bar over it.
    if (autoTest && !pacing.helperScrolled && scene->IconNeedsScrollToShowWhole(id) &&
        now > timeSinceLastScroll + pacing.helperShowDelays[0] &&
        scene->ScrollToShowIconWhole(id, scrollTime))
    {
        pacing.helperDidScrollOnce = true;
        timeSinceLastHelperScroll = now;
    }
    // Icons take no taps while the grid moves: the test's hand waits until its scroll has ended.
    const bool shown = autoTest ? scene->AnimHelperIsIconVisible(id) && !scene->IsScrolling() &&
                                      !scene->IconNeedsScrollToShowWhole(id)
                                : scene->AnimHelperIsIconVisible(id);
    if ((!pacing.helperScrolled || now > timeSinceLastHelperScroll + scrollTime + 0.3f) && shown)
    {
        // Kept so that AnimHelperInit can tell a repeated suggestion from a new one.
        pacing.helperLastLessonId = id;
        // The turn counts as taken whatever AnimHelperShow returns: with an overlay open nothing
        // is shown, yet the display time and the next gap still have to pass.
        helperShown = true;
        pacing.helperScrolled = false;
        timeSinceLastHelper = now;
        AnimHelperShow(id);
        // Ranks run 0, 1, 2, 3, 4 and then stay at 4, so the index never leaves the five delays.
        pacing.helperShowDelaysIdx =
            std::min(pacing.helperShowDelaysIdx + 1, static_cast<int>(pacing.helperShowDelays.size()) - 1);
    }
}

// The steps are tried in order: a download, retries, then a language change. The two early returns
// leave timeSinceLastHelper untouched, so the question can come again on the next update; only the
// last path starts a new gap.
void HomeHand::AutoTestWithoutLesson(double now)
{
    // A download started here brings the next lesson; retries wait for the lessons to come back.
    if (Lesson::DownloadNextAvailableLesson(-1, true)) return;
    bool retries = false;
    autoTestRetriesAsked.Raise(retries);
    if (retries) return;
    bool changeLanguage = false;
    autoTestLanguageChangeAsked.Raise(changeLanguage);
    if (changeLanguage)
    {
        Dbg::Log(" ------ AutoTest changes language", Dbg::Magenta, false);
        helperShown = true;
        pacing.helperScrolled = false;
        AnimHelperShow(-2);
    }
    timeSinceLastHelper = now;
}

bool HomeHand::AnyOverlayShown() const
{
    const DifficultySelector* selector = DifficultySelector::instance.Get();
    const AchievementsHandler* achievements = achievementHandler.Get();
    // The developer panel lives above home; it answers the screens' question about the scene.
    TaskScreenEvents::Scene asked;
    TaskScreenEvents::sceneAsked.Raise(asked);
    return (selector && selector->IsShowBubble()) || (achievements && achievements->IsShown()) ||
           asked.devPanelShown || InputDialog::isInstance() || IsDisableHandHelper;
}

void HomeHand::AnimHelperTap(HandHelper& hand, ButtonS& target)
{
    const engine::Vec3 t = target.GetObject().Position();
    const float h = HandHelper::Size().y;
    // A handle rather than a reference, because the button may be destroyed before the animation
    // reaches its callback.
    const engine::Handle<ButtonS> pulsed = target;
    hand.AnimHelper(t, t + engine::Vec3(0.0f, -h / 2.0f, 0.0f), engine::Vec3(0.0f),
                    "move1(1.0);clreal(0.1);call(ping);pause(0.5);move2(0.5);call(pong)", false,
                    [pulsed](const std::string& name)
                    {
                        if (name != "ping") return;
                        if (ButtonS* button = pulsed.Get()) button->DoPingPong(0.5f, 2);
                    });
}

bool HomeHand::AnimHelperShowPanelIcon(const LessonIconController& icon)
{
    ButtonS* target = icon.ButtonScrt();
    // The hand is fetched only once the scene, the button and a free screen are confirmed. Unlike
    // AnimHelperShow, this leaves lastTurnTarget unchanged.
    HandHelper* hand = Scene() && target && !AnyOverlayShown() ? HandHelper::Instance() : nullptr;
    if (!hand) return false;
    hand->Show({100.0f, 100.0f, handPosZ}, engine::Vec3(0.0f));
    AnimHelperTap(*hand, *target);
    return true;
}

bool HomeHand::AnimHelperShow(int id)
{
    // Recorded before any check, so it names the target of the turn even when nothing gets shown.
    lastTurnTarget = id;
    HomeScene* scene = Scene();
    if (!scene || AnyOverlayShown()) return false;
    HandHelper* hand = HandHelper::Instance();
    if (!hand) return false;
    hand->Show({100.0f, 100.0f, handPosZ}, engine::Vec3(0.0f));
    if (IsDemoMode) hand->OnceSetAutoTest();
    // The ids -1 and -2 pass the size comparison, but with no icons at all they end here as well.
    if (scene->IconCtrls().empty() || id >= static_cast<int>(scene->IconCtrls().size())) return false;

    ButtonS* target = nullptr;
    if (id >= 0)
        target = SlotButton(*scene, id);
    else
        target = scene->GetBottomBarButton(id == -1 ? ButtonTypes::Shop : ButtonTypes::UserBoy);
    if (!target) return false;
    if (id >= 0)
    {
        AnimHelperTap(*hand, *target);
        return true;
    }
    const engine::Vec3 t = target->GetObject().Position();
    const float h = HandHelper::Size().y;
    const engine::Handle<ButtonS> pulsed = target;
    const auto onCallback = [pulsed](const std::string& name)
    {
        if (name != "ping") return;
        if (ButtonS* button = pulsed.Get()) button->DoPingPong(0.5f, 7);
    };
    // The shop button gets a script without the clreal step used for slots, and a longer pulse.
    // The user button's script has no call(ping), so it is not pulsed.
    if (id == -1)
        hand->AnimHelper(t, t + engine::Vec3(0.0f, h / 5.0f, 0.0f), engine::Vec3(0.0f),
                         "move1(1.0);call(ping);pause(0.5);move2(0.5);call(pong)", false, onCallback);
    else
        hand->AnimHelper(t, t, engine::Vec3(0.0f), "move1(1.0);clreal(0.1)", false, onCallback);
    return true;
}

} // namespace pelluvia
