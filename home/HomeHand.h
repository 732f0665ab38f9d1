#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Signal.h"

#include <array>
#include <memory>

namespace pelluvia
{

class ButtonS;
class HandHelper;
class HomeScene;
class Lesson;
class LessonIconController;
class LessonsGroup;

// The class-wide pacing of the home screen's pointing hand, with its values at start.
struct HomeHandPacing
{
    // Idle seconds before the first display, then the gap before each further display by rank.
    std::array<float, 5> helperShowDelays{4.0f, 7.0f, 12.0f, 17.0f, 20.0f};
    // Rank of the next display, capped at the last entry.
    int helperShowDelaysIdx = 0;
    // Rank to restart from when the same lesson is suggested again after the child interacted.
    int helperShowDelaysMinIdx = 0;
    // Slot pointed at last.
    int helperLastLessonId = -2;
    // Display turns reached while the child had at least storeDiamonds diamonds.
    int helperShownStore = 0;
    bool helperScrolled = false;
    bool helperDidScrollOnce = false;
};

// The pointing hand of the home screen, a component on the home screen's object: when the child
// leaves the screen idle it moves to the icon of the next lesson to play (published, not done,
// downloaded, visible), taps it in the air and makes it pulse; with 200 diamonds or more it
// points at the store button on the first, third and fifth such turns instead. Every display
// waits longer than the one before (4, 7, 12, 17, 20 s); any touch, key, scroll or running
// download hides it and restarts the idle time; it hides by itself 4 s after it showed. In
// demonstration mode the hand really taps. In the automatic test the hand really taps too:
// it suggests the lessons the test has not finished, scrolls to them, and when none is left
// and no further lesson can be downloaded it lets the test decide on a language switch and
// taps the user button. Times are engine seconds; main thread only.
class HomeHand final : public PelluviaController
{
    static inline HomeHandPacing pacing;

public:
    static constexpr float scrollTime = 2.3f;
    static constexpr float shownTime = 4.0f;
    static constexpr int storeDiamonds = 200;

    // ---- asked of the automatic test, which answers while it runs ----
    // A slot's lesson met while suggesting in the automatic test: (lesson number, done at the
    // current level, may be suggested). A done lesson loses the test's not-done record and
    // tries; a lesson that used up its tries may not be suggested. Without an answer every
    // lesson may be.
    static inline engine::Signal<int, bool, bool&> autoTestLessonMet;
    // The test still has lessons with tries left to retry (AutoTest.CheckNotDoneLessons);
    // false without an answer.
    static inline engine::Signal<bool&> autoTestRetriesAsked;
    // The pass over the language ended: true when the hand should lead to the language control
    // (AutoTest.CheckToChangeLanguage, which may also end the test); false without an answer.
    static inline engine::Signal<bool&> autoTestLanguageChangeAsked;

    // Hides the hand and chooses the suggested slot again; the same suggestion as last time
    // restarts at the minimum rank, another at rank 0.
    void AnimHelperInit();
    void AnimHelperUpdate();
    // Slot >= 0, -1 the store button, -2 the user button; false when nothing was shown.
    bool AnimHelperShow(int id);
    // Taps an icon of the grouped-lessons panel for real, as a slot is tapped; false when the
    // hand cannot be shown.
    bool AnimHelperShowPanelIcon(const LessonIconController& icon);
    void AnimHelperHide();
    // The screen was shown: the idle time counts from now.
    void ResetIdle();
    // The slot to suggest: the catalogue's first lesson when set, else the first published lesson
    // not done at the current level; in the automatic test the first lesson not done,
    // published, not synthetic and downloaded that the test may still try; -1 for none.
    int suggestedLessonVisibleIdx() const;
    // The suggestion when its lesson is downloaded, else -1.
    int LessonVisibleIdxForAnimHelper();

    bool HelperShown() const { return helperShown; }
    // The target of the last display turn (slot, -1 store, -2 user button); -3 before any.
    int LastTurnTarget() const { return lastTurnTarget; }
    double TimeSinceLastHelper() const { return timeSinceLastHelper; }
    double TimeSinceLastTouch() const { return timeSinceLastTouch; }
    static const HomeHandPacing& Pacing() { return pacing; }
    static void ResetForTests() { pacing = HomeHandPacing(); }

    void Awake() override;
    void Update() override;

private:
    double Now() const;
    HomeScene* Scene() const;
    bool AnyOverlayShown() const;
    // In the automatic test: the lesson is not done at this level, published, not synthetic, the
    // test may still try it, and (when asked) it is downloaded.
    static bool AutoTestMayPlay(const Lesson& lesson, bool downloadedOnly);
    // The first lesson of the group (its own, then its members) the automatic test may play.
    static std::shared_ptr<Lesson> GroupLessonToPlay(const Lesson& group);
    // The automatic test's turn while the grouped-lessons panel is open: taps the first lesson
    // there it may play (not while that one downloads), else closes the panel.
    void AutoTestPanelTurn(LessonsGroup& panel);
    // Moves the shown hand onto the button and taps it (a slot's or a panel icon's move).
    void AnimHelperTap(HandHelper& hand, ButtonS& target);
    // The automatic test's turn when no lesson can be suggested.
    void AutoTestWithoutLesson(double now);

    double timeSinceLastTouch = 0.0;
    double timeSinceLastScroll = 0.0;
    double timeSinceLastHelper = 0.0;
    double timeSinceLastHelperScroll = 0.0;
    bool helperShown = false;
    int visIdxLast = -1;
    int lastTurnTarget = -3;
};

} // namespace pelluvia
