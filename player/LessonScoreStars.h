#pragma once

#include "app/PelluviaColors.h"
#include "app/PelluviaController.h"
#include "player/LessonScreenEvents.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine
{
class LineRenderer;
class Object;
} // namespace engine

namespace pelluvia
{

class ItemAnim;
class Lesson;
class Task;

// The shared state of the star rows, with its values before start-up.
struct LessonScoreStarsShared
{
    // Line style (round markers joined by lines); set with the new navigation style.
    bool starsWoScoresStyle = false;
    // Task id the idle hand points at first (a deep-link target); 0 = none.
    int jumpToTaskId = 0;
};

// The row of task markers of a lesson: one marker per task that carries a star, in lesson
// order, laid out in one or more rows inside a transparent area of the size given at creation
// (scene units). A marker shows whether its task is done (gold), open (grey) or closed (frame);
// a tap on an open marker asks the lesson navigation to go to its task (goToTaskRequested of
// LessonScreenEvents). The row lives on its own object "LessonScoreStars", which the screens
// that show it re-parent with RefreshStars; it owns its markers, holder and selector. When the
// child stays idle the hand points at the marker to open next (3, 5, 7, 10 then 20 s, 4 s each).
// Each marker's state is kept on its ItemAnim: itemId (lesson task index), taskId, isMarked
// (done), isSelected (may be entered), itemScore (points shown), tag1 (sprite name), itemColor
// (resting colour, line style). Main thread only.
class LessonScoreStars final : public PelluviaController
{
    static inline LessonScoreStarsShared shared;

public:
    // One drawn row of markers (line style).
    struct RowInfo
    {
        int startFromIdx = 0;
        int count = 0;
        engine::Handle<engine::LineRenderer> lineRenderer;
    };

    // What a marker shows for its task's stored result (the status table).
    struct MarkerStatus
    {
        std::string sprite;
        PelluviaColors color = PelluviaColors::TaskClosed;
        // Line style: the icon is tinted Brown, else transparent.
        bool iconBrown = false;
        // The text on the star ("" for none).
        std::string text;
        bool isMarked = false;
        bool isSelected = true;
        int itemScore = 0;
        // A done marker is listed among the markers with points.
        bool listed = false;
        // A stored result's marker completes its running tweens.
        bool completeTweens = false;
    };

    static constexpr const char* iconGray = "icon-star-gray";
    static constexpr const char* iconFrame = "icon-star-frame";
    static constexpr const char* iconGold = "icon-star-gold";
    // Idle delays of the hand, seconds.
    static constexpr std::array<float, 5> helperShowDelays{3.0f, 5.0f, 7.0f, 10.0f, 20.0f};

    static inline bool& starsWoScoresStyle = shared.starsWoScoresStyle;
    static inline int& jumpToTaskId = shared.jumpToTaskId;
    static void ResetForTests() { shared = LessonScoreStarsShared(); }

    // A new object "LessonScoreStars" under parentTrf at localPos with the row for the lesson
    // scene's lesson; starsAreaSize is the marker area (its width x 0.93 in the line style).
    // isOptPanel has no effect: the panel of optional tasks is built by SetOptionalTasksPanel.
    // Null without a world.
    static LessonScoreStars* CreateInstance(engine::Object* parentTrf, bool isDisplayLessonInfo, bool pause,
                                            bool isOptPanel, engine::Vec2 starsAreaSize,
                                            engine::Vec3 localPos);

    // x when no accelerated automatic test runs, else max(0.12, 0.24 x).
    static float LessIfTest(float x);
    // The marker status for a task's stored result (hasResult, done), its place (first marker)
    // and whether the previous marker is done.
    static MarkerStatus StatusFor(bool hasResult, bool resultDone, int points, bool firstMarker,
                                  bool prevMarkerDone);
    // Columns (x) and rows (y) of n markers in an area of areaSize for the style, with the
    // reference marker size refSize; safeAspect is the screen's width / height.
    static engine::Vec2 GridShape(int n, bool lineStyle, engine::Vec2 areaSize, engine::Vec2 refSize,
                                  float safeAspect);
    // The side of a marker's square tap area, in the units of the centres: the drawn side, grown
    // towards the nearest neighbour's distance (the larger of its x and y gaps), so that small
    // markers of a long row still take a finger's tap and no two tap areas overlap; at most half
    // again the drawn side. A marker without neighbours keeps its drawn side.
    static float TapSide(const std::vector<engine::Vec2>& centres, float drawnSide);
    // Ring and line width for n markers.
    static float LineWidthFor(int n) { return n <= 20 ? 5.0f : 4.0f; }
    // Gradient key positions and whether each key's marker is open, for a row of `count`
    // markers from startFromIdx (at most 8 keys).
    static std::vector<std::pair<float, int>> GradientKeys(int startFromIdx, int count);

    // Re-parents the row under parentTrf at that local position at its own scale (a screen's
    // GrowMarkersTo is undone), pauses or resumes it and shows the current results.
    void RefreshStars(engine::Object* parentTrf, engine::Vec3 starsAreaLocalPos, bool isPause);
    // Scales the whole row about its centre so that its markers are drawn at least minSide
    // across (parent units), as far as every marker (the suggested one at the peak of its pulse)
    // stays within maxHalfHeight above and below the row's centre and maxHalfWidth to either
    // side; never below the row's own size. The markers' tap areas are cut to the same height
    // (RefreshStars gives them theirs back). Returns the scale, 1 for a row without markers.
    float GrowMarkersTo(float minSide, float maxHalfHeight, float maxHalfWidth);
    // Strength of the pulse (ButtonS::DoPingPong) of the marker the row suggests next and of the
    // optional tasks' markers; GrowMarkersTo keeps room for the suggested marker's peak.
    static constexpr float pulseStrength = 1.2f;
    // The row ignores taps and its per-frame step while paused.
    void SetPauseStar(bool enable);
    // Shows every task's status on its marker.
    void SetScoreStar(const std::vector<int>& tasksHasStars);
    void SetScoreStar() { SetScoreStar(tasksHasStars); }
    void SetEffectForCurrentTaskStar(int taskIdx, bool isScoreAnim, bool isScaleOnSelect);
    void SetOutlineOfStarByIdx(int selectIdx);
    void SetOutlineOfStarByTaskIdx(int taskIdx);
    void SetZoomEffectForStar(int taskIdx);
    void ResetEffectsForStars();
    void OnScoreStarClick(int starIdx);
    // The optional marker opens its task unless closed (developer mode opens any); a closed one
    // shakes.
    void OnOptionalScoreStarClick(int starIdx);
    // Builds (once) the panel of the lesson's visible optional tasks, "optionalTasksPanel" under
    // the row's "oScoreStars": a translucent dark strip scoreStarsAreaHeight plus the icon's
    // height high over the navigation bar, hidden right of the screen; the child drags it in
    // from the right and out again. Each optional task's marker, 0.4 times the size of the
    // marker of the last starred task before it, sits just above that marker (an optional task
    // before every starred one has no marker to sit on and is left out). Nothing without markers.
    void SetOptionalTasksPanel(float scoreStarsAreaHeight);
    engine::Object* OptionalTasksPanel() const { return optionalTasksPanel.Get(); }
    // The optional markers in order (destroyed ones read as null).
    std::vector<engine::Object*> OptionalMarkers() const;
    enum class PanelState
    {
        Hidden,
        Showing,
        Shown,
        Hiding,
    };
    PanelState OptionalPanelState() const { return optState; }
    // Local x of the optional panel shown and hidden.
    float shownPanelXpos = 0.0f;
    float hiddenPanelXpos = 0.0f;
    static constexpr float optPanelSlideSeconds = 0.3f;

    int suggestedTaskId() const { return iFirstNotDoneTaskIdLast; }
    int suggestedStar() const;
    int suggestedStarFromTaskId(int taskId) const;
    bool IsLoaded() const { return isLoaded; }
    bool IsPaused() const { return _pause; }
    // The markers of done tasks, in order.
    std::vector<engine::Object*> GetStarsObjWithScore() const;
    engine::Vec2 Size() const { return _size; }
    int scoreStarsCount() const { return static_cast<int>(scoreStars.size()); }
    int DoneTasksCount();
    // The markers in order (destroyed ones read as null).
    std::vector<engine::Object*> Markers() const;
    engine::Object* Selector() const;
    const std::vector<RowInfo>& Rows() const { return rowInfo; }
    int SelectedIdx() const { return selectedIdx; }
    int SuggestedMarker() const { return iFirstNotDoneLast; }
    int TaskIdxLast() const { return taskIdxLast; }
    bool IsHelperShown() const { return helperShown; }
    bool IsDisplayLessonInfo() const { return isDisplayLessonInfo; }
    bool IsJumpingToTask() const { return jumpingToTask; }
    bool IsCountUpRunning() const { return _SetIncreaseScoreCo.IsRunning(); }

    bool isFadeColor = false;
    bool isOutlineFadeColor = false;
    float scaleOnSelect = 1.5f;
    float fadeColor = 0.7f;
    float selectorZPos = -0.5f;

    void Update() override;
    void OnDestroy() override;

private:
    void CreateObj(bool pause, engine::Vec2 size);
    // A fresh marker template of the row's style (the caller destroys it), nullptr on failure.
    engine::Object* CreateMarkerTemplate() const;
    engine::Object* CreateOptionalTasksPanel(float h);
    void OptionalPanelDragStep();
    void BuildLineStyle(engine::Object& area, float w);
    // Star style: a soft warm plate "StarsPlate" behind the markers, so the white frames of the
    // tasks still closed read on a pale sky as on a dark one.
    void BuildStarsPlate(engine::Object& area, const std::vector<engine::Object*>& markers);
    // Grows the markers' colliders to TapSide of their layout; what they draw stays.
    void WidenTapAreas(const std::vector<engine::Object*>& markers);
    void UpdateTaskMarkerWithTask(engine::Object& marker, const Task& task, bool prevTaskDone, int markerIdx);
    void ApplyLineColours(engine::Object& marker, const ItemAnim& anim, const engine::Color& colour,
                          const engine::Color& iconColour, bool iconFollowsRing);
    void SetRowGradients();
    void AnimHelperInit();
    void AnimHelperUpdate(const LessonScreenEvents::Player& player);
    void AnimHelperHide();
    bool AnimHelperShow(int id);
    void ShakeMarker(engine::Object& marker);
    void StopPulse(int markerIdx);
    engine::Routine _SetIncreaseScore(int starIdx, int score, float duration, bool isScoreAnim);
    float Now() const;
    ItemAnim* AnimOf(int markerIdx) const;
    engine::Object* MarkerAt(int markerIdx) const;

    std::shared_ptr<Lesson> lesson;
    std::vector<engine::Handle<engine::Object>> scoreStars;
    std::vector<engine::Handle<engine::Object>> optStars;
    // A marker's collider size before its tap area was widened, its local units.
    engine::Vec2 drawnMarkerSize{0.0f};
    engine::Handle<engine::Object> optionalTasksPanel;
    PanelState optState = PanelState::Hidden;
    bool optDragBegan = false;
    bool optIsDragging = false;
    float optDragObjShiftPosX = 0.0f;
    float optMouseDragStartedPosX = 0.0f;
    engine::Handle<engine::Object> selector;
    engine::Handle<engine::Object> scoreResults;
    engine::Handle<engine::Object> prefScoreStar;
    std::vector<engine::Handle<engine::Object>> lstStarsWithScore;
    std::vector<int> tasksHasStars;
    std::vector<RowInfo> rowInfo;
    std::map<int, int> taskIdxs;
    engine::Vec2 _size{0.0f};
    bool isLoaded = false;
    bool _pause = false;
    bool isDisplayLessonInfo = false;
    int taskIdxLast = -1;
    int selectedIdx = -1;
    int doneTasksCount = 0;
    int iFirstNotDoneLast = 0;
    int iFirstNotDoneTaskIdLast = -1;
    float timeSinceLastTouch = 0.0f;
    float timeSinceLastHelper = 0.0f;
    bool helperShown = false;
    int helperShowDelaysIdx = 0;
    bool jumpingToTask = false;
    engine::RoutineHandle _SetIncreaseScoreCo;
    // The markers' tap heights at the row's own size, marker by marker and collider by collider,
    // while GrowMarkersTo has cut them; empty otherwise.
    std::vector<float> cellTapHeights;

    void RestoreTapHeights();
};

} // namespace pelluvia
