#pragma once

#include "content/tasks/HiddenBoxController.h"
#include "tasks/words/WordsTaskScript.h"

#include <string>
#include <vector>

namespace pelluvia
{

class HiddenBoxDot;
class TaskFindWords;

// The reveal-text screen: a grid of square boxes ("work2", else "work"), the task's pattern
// marking some with a dot. The child paints over the grid; every box touched lights up, also
// those a quick swipe skips between two frames. Undotted lit boxes are mistakes and go dark when
// the finger lifts. The task is solved when every dotted box is lit with no more than 3 - level
// undotted boxes lit (checked on each newly lit box and again on release); the undotted boxes
// then fade, the minimap goes and the grid zooms out so the hidden text stands whole. A grid
// longer than its view scrolls (sideways, or up and down with the task's vertical scrolling): a
// minimap (in "work", above the grid or at its left) mirrors every box, frames the part in view,
// and a touch on it slides the grid there. The dots blink (HiddenBoxDot) by the task's animation,
// random blinking only from level 3 on. While the hints panel shows, only the pointing hand's
// input reaches the grid. The boxes are saved as "x" (lit) or "." per box, bottom
// row first. Sizes are scene units.
class TaskRevealTextScript final : public WordsTaskScript
{
public:
    void SaveResult() override;
    // Every dot shows fully again for its first seconds.
    void StartTaskHintsEffect(float delay = 0.0f) override;
    // The dots' animation: the task's, except that random dots are shown only from level 3 on
    // (static at level 0, a wave at 1, the snake at 2).
    HiddenBoxController::AnimationType DotAnimation() const;
    // The dot of a box (null for a box out of range).
    HiddenBoxDot* Dot(int box) const;

    int AllowedMistakes() const { return allowedMistakesNumber; }
    // Box index: row from the top x columns + column.
    bool IsLit(int box) const { return lit[static_cast<std::size_t>(box)]; }
    bool IsDotted(int box) const;
    engine::Object* Box(int box) const;
    std::string Selections() const;
    // The check after a change; true when solved.
    bool CheckAllCorrect(bool loading);

    // A box going dark waits, then fades for these seconds.
    static constexpr float darkenDelay = 0.8f;
    static constexpr float darkenSeconds = 1.0f;
    // A box sprite's side; a cell is 5 more.
    static constexpr float boxSide = 80.0f;
    // A task without areas: the screen height (percent) its title and its one work area fill.
    static constexpr float filledShare = 88.0f;
    // The opacity of the dark boxes when their area sets no colour.
    static constexpr float unsetDarkAlpha = 0.3f;
    // The object that holds the boxes ("Grid"), the minimap ("map"), its twin of `box`
    // ("mapLetter_") and the frame of the part in view ("mask").
    engine::Object* Grid() const { return gridObj; }
    engine::Object* Map() const { return map; }
    engine::Object* MapBox(int box) const;
    engine::Object* MapFrame() const { return mask; }
    bool VerticalScrolling() const { return vertical; }
    // How far the grid is scrolled from its start, and the most it can be, in scene units.
    float ScrollOffset() const;
    float MaxScroll() const;
    // The grid's scale while playing.
    float GridScale() const { return scale; }
    // The boxes the hand drags over next: from the first dotted dark box (grid order) through
    // its group of dotted dark neighbours, depth first, back over its steps at dead ends.
    std::vector<int> HandPath() const;

protected:
    bool Bind(Task& model) override;
    bool Build(std::vector<Task::Area>& areas) override;
    void LoadResult() override;
    void OnFrame() override;
    bool HandStep() override;

private:
    int BoxAt(engine::Vec3 world) const;
    void Light(int box, bool value);
    void DarkenMistakes();
    void Solved();
    // The solved sequence: the undotted boxes fade away (then go), the grid zooms out, and the
    // task is reported done once the zoom has ended, 1.5 s after the last box lit.
    engine::Routine SolvedSequence();
    void CreateMinimap(engine::Object& area, bool posToCenter);
    void CreateMask();
    // Lights every box on the segment from the previous pointer position to `to`; true when the
    // task got solved.
    bool HandleStroke(engine::Vec3 to);
    // True when the point lies on the minimap; the grid then slides to show that part.
    bool TouchMap(engine::Vec3 world);
    // Scrolls to `offset` (clamped), at once or in `seconds`.
    void ScrollTo(float offset, float seconds);
    // The grid's centre along the scroll axis for an offset.
    float GridCentreFor(float offset) const;
    // The view's length along the scroll axis and the grid's, scaled.
    float ViewLength() const;
    float GridLength() const;
    void FollowScroll();
    // Box indexes bottom row first, each row from the left.
    std::vector<int> GridOrder() const;
    // Scrolls the box a quarter into the view.
    void ScrollToShow(int box, float seconds);

    TaskFindWords* task = nullptr;
    int rows = 0;
    int cols = 0;
    int allowedMistakesNumber = 0;
    int difficulty = 0;
    float cellSize = boxSide + 5.0f;
    bool vertical = false;
    float scale = 1.0f;
    float mapScale = 1.0f;
    engine::Vec2 gridSize{0.0f};
    engine::Vec2 mapSize{0.0f};
    // The grid's view (world centre and size), and the whole screen region of the task.
    engine::Vec2 viewCentre{0.0f};
    engine::Vec2 viewSize{0.0f};
    engine::Vec2 regionCentre{0.0f};
    engine::Vec2 regionSize{0.0f};
    std::vector<bool> lit;
    std::vector<engine::Object*> boxes;
    std::vector<engine::Object*> mapBoxes;
    engine::Object* gridObj = nullptr;
    engine::Object* map = nullptr;
    engine::Object* mask = nullptr;
    bool stroke = false;
    // A touch on the minimap is held: no stroke until the finger lifts.
    bool dragging = false;
    bool finishedTask = false;
    bool hasPrevious = false;
    engine::Vec3 previousMousePosition{0.0f};
    engine::Color minimapColor{0.0f, 0.0f, 0.0f, 0.0f};
    // "#303030" dark and "#FF4500" lit unless the area sets them; the dots take the lit colour.
    // The unset dark is a light veil of that grey, so the page under it stays bright and the
    // dots of the text stand out; an area's own colour is drawn as it is.
    engine::Color boxColor{0x30 / 255.0f, 0x30 / 255.0f, 0x30 / 255.0f, unsetDarkAlpha};
    engine::Color dotColor{1.0f, 0x45 / 255.0f, 0.0f, 1.0f};
    engine::Color litColor{1.0f, 0x45 / 255.0f, 0.0f, 1.0f};
};

} // namespace pelluvia
