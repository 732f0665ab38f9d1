/*
 * Runs a task where the player strokes over a grid of boxes to light the dotted ones, with a
 * minimap that previews the figure and scrolls the grid. Bind checks the pattern and must succeed
 * before Build, which lays out the minimap, view and grid from it. Each frame OnFrame turns the
 * pointer into a minimap scroll or a stroke; a stroke goes through BoxAt and Light to
 * CheckAllCorrect, which starts the closing zoom once the figure is complete. The pattern, `lit`,
 * `boxes` and `mapBoxes` share one index, row by row from the top left, while saved results and
 * the hand's search order start from the bottom row.
 */
#include "tasks/words/TaskRevealTextScript.h"

#include "app/AppConstants.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "content/TaskFindWordsResult.h"
#include "content/tasks/TaskFindWords.h"
#include "settings/Settings.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "tasks/words/FindWordsLetterGrid.h"
#include "tasks/words/HiddenBoxDot.h"
#include "tasks/words/WordTiles.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenManager.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

// Returns false for a task of another type or a pattern that can't be played. The other methods
// rely on what is checked here: rows and cols are at least 1 and the matrix has an entry for each
// box.
bool TaskRevealTextScript::Bind(Task& model)
{
    task = dynamic_cast<TaskFindWords*>(&model);
    if (!task) return false;
    rows = task->fieldRowNum;
    cols = task->fieldColNum;
    if (rows < 1 || cols < 1 || rows > FindWordsLetterGrid::maxSide || cols > FindWordsLetterGrid::maxSide ||
        task->matrix.size() < static_cast<std::size_t>(rows * cols))
    {
        Dbg::LogWarning("TaskRevealText: the pattern does not fill the grid, quiting");
        return false;
    }
    // With no dotted box CheckAllCorrect would need zero lit dots, so the first box touched could
    // already solve the task.
    if (std::none_of(task->matrix.begin(), task->matrix.end(), [](bool dotted) { return dotted; }))
    {
        Dbg::LogWarning("TaskRevealText: the pattern has no dotted box, quiting");
        return false;
    }
    difficulty = Settings::LevelOfDifficulty();
    // Harder levels forgive less: level 0 allows 3 wrongly lit boxes, level 2 allows 1, and level
    // 3 or above none.
    allowedMistakesNumber = std::clamp(3 - difficulty, 0, 3);
    // Without areas of its own the task takes one work area down to the bar, the minimap in a
    // strip along its top: the general defaults' two equal strips left a small grid of small
    // dots above an empty band.
    if (task->areas.empty() || (task->areas.size() == 1 && task->areas.front().name == "bubble"))
    {
        std::vector<Task::Area> areas = TaskAreasLayout::WithDefaults(*task, PelluviaController::safeAspect);
        // Keeps the title and one work area. The min matters because a plain resize to 2 would
        // append an empty area if the defaults gave fewer.
        areas.resize(std::min<std::size_t>(areas.size(), 2));
        // The work area takes what the title leaves of filledShare, so a taller title makes it
        // lower and their sum stays the same.
        if (areas.size() == 2) areas[1].rect.height = filledShare - areas[0].rect.height;
        task->areas = std::move(areas);
    }
    return true;
}

// Only a task that asks for Random is mapped by difficulty; another animation is passed through
// unchanged, and without a task the dots stay static.
HiddenBoxController::AnimationType TaskRevealTextScript::DotAnimation() const
{
    using Type = HiddenBoxController::AnimationType;
    if (!task || task->animation != Type::Random) return task ? task->animation : Type::Static;
    // Random dots are for the hardest levels; the easier ones blink more calmly.
    switch (difficulty)
    {
    case 0:
        return Type::Static;
    case 1:
        return Type::Wave;
    case 2:
        return Type::Snake;
    default:
        return Type::Random;
    }
}

// Restarts the dots of the grid together. The minimap's dots are left out, as they are created
// static.
void TaskRevealTextScript::StartTaskHintsEffect(float)
{
    for (engine::Object* tile : boxes)
        if (auto* dot = tile ? tile->GetComponent<HiddenBoxDot>() : nullptr) dot->ResetTime();
}

// Null both for an index outside the grid and for a tile that could not be created or carries no
// dot.
HiddenBoxDot* TaskRevealTextScript::Dot(int box) const
{
    engine::Object* tile = Box(box);
    return tile ? tile->GetComponent<HiddenBoxDot>() : nullptr;
}

// Takes any index: one outside the grid counts as not dotted. The range is rows * cols rather than
// the matrix size, since Bind accepts a matrix with more entries than boxes.
bool TaskRevealTextScript::IsDotted(int box) const
{
    return task && box >= 0 && box < rows * cols && task->matrix[static_cast<std::size_t>(box)];
}

// Before Build the list is empty, so every index gives null; afterwards a null entry marks a tile
// that was not created, and callers have to check for it.
engine::Object* TaskRevealTextScript::Box(int box) const
{
    if (box < 0 || box >= static_cast<int>(boxes.size())) return nullptr;
    return boxes[static_cast<std::size_t>(box)];
}

engine::Object* TaskRevealTextScript::MapBox(int box) const
{
    if (box < 0 || box >= static_cast<int>(mapBoxes.size())) return nullptr;
    return mapBoxes[static_cast<std::size_t>(box)];
}

// The steps depend on each other: the minimap's size fixes the view, the view fixes the grid's
// scale, and only then can the tiles, the minimap and its frame be placed. Returns false without a
// title area, before anything is created.
bool TaskRevealTextScript::Build(std::vector<Task::Area>& areas)
{
    // The screen is laid out under its title.
    if (!FindArea(areas, "bubble"))
    {
        Dbg::LogWarning("Missing title/work areas");
        return false;
    }
    // The boxes take the colours of the grid's area, the minimap frame those of "work".
    if (const Task::Area* area = FindArea(areas, work2 ? "work2" : "work"))
    {
        boxColor = WordTiles::Or(area->itemsBgColor, boxColor);
        litColor = WordTiles::Or(area->selectedItemsBgColor, litColor);
        // Comes after litColor is settled, because litColor is the fallback here.
        dotColor = WordTiles::Or(area->itemsFontColor, litColor);
    }
    else
        dotColor = litColor;
    const Task::Area* workArea = FindArea(areas, "work");
    minimapColor = WordTiles::Or(workArea ? workArea->itemsFontEffectColor : engine::Color{0.0f}, litColor);
    vertical = task->verticalScrolling;
    // The grid's size before scaling. Multiply by `scale` for its size on screen and by `mapScale`
    // for the minimap's.
    gridSize = {static_cast<float>(cols) * cellSize, static_cast<float>(rows) * cellSize};
    const float pad = std::max(PelluviaController::padding, 4.0f);
    const engine::Vec2 workCentre{work->Position().x, work->Position().y};
    const engine::Vec2 workSize = SizeOf(work);

    // The minimap: the whole "work" area when the grid has "work2", else a strip along the
    // grid's top (or its left edge with vertical scrolling) that leaves the grid most room.
    mapScale = 0.9f * std::min({workSize.x / gridSize.x, workSize.y / gridSize.y, 1.0f});
    // Sharing the area, the minimap may take at most 15% of its side across the scroll direction,
    // however large the grid is: in an area 600 high it is at most 90 high.
    if (!work2)
        mapScale = std::min(mapScale, 0.15f * (vertical ? workSize.x / gridSize.x : workSize.y / gridSize.y));
    mapSize = gridSize * mapScale;
    engine::Vec2 mapCentre = workCentre;
    if (work2)
    {
        viewCentre = {work2->Position().x, work2->Position().y};
        viewSize = SizeOf(work2);
    }
    else if (vertical)
    {
        const float left = workCentre.x - workSize.x / 2.0f;
        const float top = workCentre.y + workSize.y / 2.0f;
        // The minimap's frame (a padding round it) keeps a padding from the area's edges.
        mapCentre = {left + 2.0f * pad + mapSize.x / 2.0f, top - 2.0f * pad - mapSize.y / 2.0f};
        // The view begins where the minimap's frame ends. With a padding of 4 and a minimap 100
        // wide, the minimap spans 8 to 108 from the left edge, its frame 4 to 112, and the view
        // starts at 112.
        const float viewLeft = left + 3.0f * pad + mapSize.x;
        viewSize = {workCentre.x + workSize.x / 2.0f - viewLeft, workSize.y};
        viewCentre = {viewLeft + viewSize.x / 2.0f, workCentre.y};
    }
    else
    {
        const float top = workCentre.y + workSize.y / 2.0f;
        mapCentre = {workCentre.x, top - 2.0f * pad - mapSize.y / 2.0f};
        // The same reckoning from the top down: two paddings above the minimap and one below it
        // for the frame, then the view takes the rest of the height.
        const float viewTop = top - 3.0f * pad - mapSize.y;
        viewSize = {workSize.x, viewTop - (workCentre.y - workSize.y / 2.0f)};
        viewCentre = {workCentre.x, viewTop - viewSize.y / 2.0f};
    }
    // The whole region the solved text may take once the minimap is gone.
    {
        // The smallest rectangle round the work area and the view. Without "work2" the view lies
        // inside the work area, so this is the work area itself; with it, both areas and the space
        // between them are covered.
        engine::Vec2 low = workCentre - workSize / 2.0f, high = workCentre + workSize / 2.0f;
        low = glm::min(low, viewCentre - viewSize / 2.0f);
        high = glm::max(high, viewCentre + viewSize / 2.0f);
        regionCentre = (low + high) / 2.0f;
        regionSize = high - low;
    }
    // The grid is fitted only across the scroll direction, since the other side may run out of
    // view. Vertical scrolling leaves a cell free on each side, horizontal half a cell: with cells
    // of 50, 11 rows and a view 450 high the scale is 450 / (50 * 12) = 0.75. It is never
    // enlarged.
    scale = vertical ? std::min(1.0f, viewSize.x / (cellSize * static_cast<float>(cols + 2)))
                     : std::min(1.0f, viewSize.y / (cellSize * static_cast<float>(rows + 1)));

    // A minimap of its own area stays a thumbnail: never more than half the grid's size, its
    // frame inside the area, clear of the title above.
    if (work2)
    {
        // Two paddings on each side, one for the frame and one to keep it off the edge. The lower
        // bound of 1 keeps the scale positive in a very small area.
        const engine::Vec2 room = glm::max(workSize - 4.0f * pad, engine::Vec2{1.0f});
        // Has to wait until `scale` is known. Shrinking the minimap this late is possible because
        // here it stands at the area's centre, which does not depend on its size.
        mapScale = std::min({mapScale, 0.5f * scale, room.x / gridSize.x, room.y / gridSize.y});
        mapSize = gridSize * mapScale;
    }
    gridObj = &GetWorld().CreateObject("Grid", work2 ? work2 : work);
    gridObj->SetLocalPosition({0.0f, 0.0f, -1.0f});
    gridObj->SetLocalScale({scale, scale, 1.0f});
    lit.assign(static_cast<std::size_t>(rows * cols), false);
    boxes.assign(lit.size(), nullptr);
    for (int box = 0; box < rows * cols; ++box)
    {
        // The name holds column and row, with the row counted from the bottom: in a grid of 4 rows
        // box 0 is "gridLetter_0:3".
        engine::Object* tile = WordTiles::Tile(*gridObj,
                                               "gridLetter_" + std::to_string(box % cols) + ":" +
                                                   std::to_string(rows - 1 - box / cols),
                                               {boxSide, boxSide}, u"", boxColor, dotColor, 60.0f);
        if (!tile) continue;
        HiddenBoxDot::Add(*tile, IsDotted(box), DotAnimation(), box % cols, dotColor);
        // Positions are centred on the grid object, in unscaled cells: with 4 columns the first
        // stands at -1.5 cells and the last at +1.5. BoxAt reverses this formula, so the two must
        // change together.
        const float x = (static_cast<float>(box % cols) - static_cast<float>(cols - 1) / 2.0f) * cellSize;
        const float y = (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(box / cols)) * cellSize;
        tile->SetLocalPosition({x, y, -1.0f});
        boxes[static_cast<std::size_t>(box)] = tile;
    }
    // Beside the grid the minimap and the grid stand together in the middle of the area, the
    // minimap level with the grid's top (above the grid: just over it), so that the child sees
    // the thumbnail as the grid's own and neither is pushed to an edge.
    if (!work2 && vertical)
    {
        const float gap = 2.0f * pad;
        // Centres the minimap, the gap and the scaled grid as one block. viewCentre.x moves with
        // it, and the grid is placed from it further down.
        const float left = workCentre.x - (mapSize.x + gap + scale * gridSize.x) / 2.0f;
        mapCentre.x = left + mapSize.x / 2.0f;
        viewCentre.x = left + mapSize.x + gap + scale * gridSize.x / 2.0f;
        // The top edge of the grid at rest: the view's top when the grid has to scroll, lower when
        // it fits and is centred. The min below can therefore only lower the minimap, never push
        // it towards the title.
        const float gridTop = GridCentreFor(0.0f) + GridLength() / 2.0f;
        mapCentre.y = std::min(mapCentre.y, gridTop - mapSize.y / 2.0f);
    }
    else if (!work2)
    {
        const float gridTop = viewCentre.y + scale * gridSize.y / 2.0f;
        // One padding between the grid's top and the minimap leaves room for the frame round it.
        // The min again only moves the minimap down.
        mapCentre.y = std::min(mapCentre.y, gridTop + pad + mapSize.y / 2.0f);
    }
    const float z = gridObj->Position().z;
    // Along the scroll direction the grid starts at offset 0, across it in the middle of the view.
    // This must follow the changes to viewCentre above.
    if (vertical)
        gridObj->SetPosition({viewCentre.x, GridCentreFor(0.0f), z});
    else
        gridObj->SetPosition({GridCentreFor(0.0f), viewCentre.y, z});
    CreateMinimap(*work, work2 != nullptr);
    if (map)
    {
        // CreateMinimap leaves the map at the middle of its area; only x and y are replaced, so
        // the depth chosen there stays.
        const engine::Vec3 at = map->Position();
        map->SetPosition({mapCentre.x, mapCentre.y, at.z});
    }
    CreateMask();
    // Puts the frame at the start of the minimap and hides the boxes beyond the view before the
    // first frame is drawn.
    FollowScroll();
    return true;
}

// Builds a small copy of the grid in the same box order, so that Light can colour a box and its
// twin by one index. It needs `mapSize` and `lit` to be set already.
void TaskRevealTextScript::CreateMinimap(engine::Object& area, bool posToCenter)
{
    map = &GetWorld().CreateObject("map", &area);
    map->SetLocalPosition({0.0f, 0.0f, posToCenter ? -1.0f : -2.0f});
    map->AddComponent<engine::BoxCollider>().size = {mapSize.x, mapSize.y, 1.0f};
    const float mapCell = cellSize * mapScale;
    mapBoxes.assign(lit.size(), nullptr);
    for (int box = 0; box < rows * cols; ++box)
    {
        engine::Object* tile = WordTiles::Tile(
            *map, "mapLetter_" + std::to_string(box % cols) + ":" + std::to_string(rows - 1 - box / cols),
            {boxSide * mapScale, boxSide * mapScale}, u"", boxColor, dotColor);
        if (!tile) continue;
        // Only the minimap's own collider takes touches.
        if (auto* collider = tile->GetComponent<engine::BoxCollider>()) collider->SetEnabled(false);
        // The minimap shows the text's dots as the grid does, steady, so it previews the figure.
        const HiddenBoxDot* dot = HiddenBoxDot::Add(
            *tile, IsDotted(box), HiddenBoxController::AnimationType::Static, box % cols, dotColor);
        // The tile is created at its small size instead of being scaled, so its dot has to be
        // shrunk separately.
        if (engine::Object* mark = dot ? dot->Mark() : nullptr)
            mark->SetLocalScale({HiddenBoxDot::DotScale * mapScale, HiddenBoxDot::DotScale * mapScale, 1.0f});
        const float x = (static_cast<float>(box % cols) - static_cast<float>(cols - 1) / 2.0f) * mapCell;
        const float y = (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(box / cols)) * mapCell;
        tile->SetLocalPosition({x, y, 1.0f});
        mapBoxes[static_cast<std::size_t>(box)] = tile;
    }
}

// Makes the frame that marks on the minimap the part of the grid in view. It becomes a child of
// the map, so it moves and shrinks with it; FollowScroll slides it along.
void TaskRevealTextScript::CreateMask()
{
    if (!map) return;
    const float pad = std::max(PelluviaController::padding, 4.0f);
    // The share of the grid in view, at most 1: a view of 600 on a grid of 1500 gives 0.4, so on a
    // minimap 200 long the frame spans 80 plus its paddings. The lower bound on the length avoids
    // a division by zero.
    const float shown = std::min(1.0f, ViewLength() / std::max(GridLength(), 1.0f));
    const engine::Vec2 size = vertical ? engine::Vec2{mapSize.x + 2.0f * pad, mapSize.y * shown + 2.0f * pad}
                                       : engine::Vec2{mapSize.x * shown + 2.0f * pad, mapSize.y + 2.0f * pad};
    mask = &GetWorld().CreateObject("mask", map);
    mask->SetLocalPosition({0.0f, 0.0f, -1.0f});
    engine::Object& border = GetWorld().CreateObject("border", mask);
    const engine::Color tint{minimapColor.r * 0.6f, minimapColor.g * 0.6f, minimapColor.b * 0.6f, 1.0f};
    // An open frame of four rounded bars, so the boxes under it stay in view.
    const float line = std::max(pad * 0.5f, 3.0f);
    // Each bar is moved in by half its thickness so that its outer side ends on the frame's edge:
    // for a size of 100 and a line of 4 the centre is at 48 and the bar covers 46 to 50.
    const struct
    {
        engine::Vec2 at, size;
    } edges[] = {{{0.0f, (size.y - line) / 2.0f}, {size.x, line}},
                 {{0.0f, -(size.y - line) / 2.0f}, {size.x, line}},
                 {{-(size.x - line) / 2.0f, 0.0f}, {line, size.y}},
                 {{(size.x - line) / 2.0f, 0.0f}, {line, size.y}}};
    for (const auto& edge : edges)
    {
        engine::Object& bar = GetWorld().CreateObject("edge", &border);
        bar.SetLocalPosition({edge.at.x, edge.at.y, 0.0f});
        ToolkitSprites::AddFace(bar, "ButtonIconCollection", "circleR40", edge.size, tint);
    }
}

float TaskRevealTextScript::ViewLength() const
{
    return vertical ? viewSize.y : viewSize.x;
}

float TaskRevealTextScript::GridLength() const
{
    return (vertical ? gridSize.y : gridSize.x) * scale;
}

// Zero when the whole grid fits the view, which the other scroll methods take to mean that there
// is nothing to scroll.
float TaskRevealTextScript::MaxScroll() const
{
    return std::max(0.0f, GridLength() - ViewLength());
}

// The grid's world centre along the scroll direction. With a view of 600 centred at 0 and a grid
// 1000 wide, offset 0 gives 200 (left edges level) and offset 400 gives -200 (right edges level).
// Vertical scrolling starts at the top and moves the grid up instead. A grid that fits stays
// centred whatever the offset.
float TaskRevealTextScript::GridCentreFor(float offset) const
{
    const float length = GridLength(), view = ViewLength();
    if (length <= view) return vertical ? viewCentre.y : viewCentre.x;
    if (vertical) return viewCentre.y + view / 2.0f - length / 2.0f + offset;
    return viewCentre.x - view / 2.0f + length / 2.0f - offset;
}

// Read back from the grid's position rather than stored, so during a scroll animation it gives the
// offset reached so far and the minimap's frame moves along with it.
float TaskRevealTextScript::ScrollOffset() const
{
    if (!gridObj || MaxScroll() <= 0.0f) return 0.0f;
    const engine::Vec3 at = gridObj->Position();
    return vertical ? at.y - GridCentreFor(0.0f) : GridCentreFor(0.0f) - at.x;
}

// Offsets out of range are clamped, so callers may pass a plain difference. With zero seconds or
// less the grid jumps at once.
void TaskRevealTextScript::ScrollTo(float offset, float seconds)
{
    if (!gridObj) return;
    const float target = GridCentreFor(std::clamp(offset, 0.0f, MaxScroll()));
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // A scroll still running would go on moving the grid against the new target, or away from a
    // position set directly.
    tweens.Kill(*gridObj);
    const engine::Vec3 at = gridObj->Position();
    if (seconds <= 0.0f)
        gridObj->SetPosition(vertical ? engine::Vec3{at.x, target, at.z} : engine::Vec3{target, at.y, at.z});
    else if (vertical)
        tweens.MoveY(*gridObj, target, seconds);
    else
        tweens.MoveX(*gridObj, target, seconds);
}

void TaskRevealTextScript::FollowScroll()
{
    const float length = std::max(GridLength(), 1.0f);
    const float offset = ScrollOffset();
    if (mask)
    {
        const float mapLength = vertical ? mapSize.y : mapSize.x;
        const float shown = std::min(1.0f, ViewLength() / length);
        // The centre of the visible part, measured along the minimap from its start. For a grid of
        // 1500, a view of 600, a minimap of 200 and offset 450 it is 60 + 40 = 100, the middle.
        const float from = offset / length * mapLength + shown * mapLength / 2.0f;
        const engine::Vec3 at = mask->LocalPosition();
        mask->SetLocalPosition(vertical ? engine::Vec3{at.x, mapLength / 2.0f - from, at.z}
                                        : engine::Vec3{from - mapLength / 2.0f, at.y, at.z});
    }
    if (MaxScroll() <= 0.0f) return;
    // Boxes scrolled out of the view are hidden, so that none covers the title or the minimap.
    const float half = cellSize * scale / 2.0f;
    for (engine::Object* tile : boxes)
    {
        if (!tile) continue;
        const engine::Vec3 at = tile->Position();
        const float along = vertical ? at.y - viewCentre.y : at.x - viewCentre.x;
        // A box is judged by its centre, with a tenth of a cell taken off the limit: with scaled
        // cells of 50 and a view of 600 it shows up to 295 from the view's centre.
        tile->SetActive(std::abs(along) <= ViewLength() / 2.0f - half * 0.2f);
    }
}

// Returns true for a touch inside the minimap, even if the grid has nothing to scroll, so that the
// caller does not treat it as a stroke.
bool TaskRevealTextScript::TouchMap(engine::Vec3 world)
{
    if (!map || finishedTask) return false;
    const engine::Vec3 centre = map->Position();
    if (std::abs(world.x - centre.x) > mapSize.x / 2.0f || std::abs(world.y - centre.y) > mapSize.y / 2.0f)
        return false;
    // The touched point of the minimap comes to the middle of the view.
    const float along =
        vertical ? centre.y + mapSize.y / 2.0f - world.y : world.x - (centre.x - mapSize.x / 2.0f);
    // Converts the length on the minimap to one on the scaled grid, then steps back half a view.
    // With mapScale 0.1, scale 0.5 and a view of 400, a touch 60 along the minimap means 300 along
    // the grid and offset 100.
    ScrollTo(along / mapScale * scale - ViewLength() / 2.0f, 0.3f);
    return true;
}

// Gives the index of the nearest box, or -1 outside the grid. Going through the grid's local space
// takes out its scroll and scale, so cells have their unscaled size here.
int TaskRevealTextScript::BoxAt(engine::Vec3 world) const
{
    if (!gridObj || cellSize <= 0.0f) return -1;
    const engine::Vec3 local = gridObj->InverseTransformPoint(world);
    // Rounding gives touches in the gap between two boxes to the nearer one. A plain cast would
    // turn -0.9 into column 0 and accept touches left of the grid.
    const int c = static_cast<int>(std::lround(local.x / cellSize + static_cast<float>(cols - 1) / 2.0f));
    const int r = static_cast<int>(std::lround(static_cast<float>(rows - 1) / 2.0f - local.y / cellSize));
    if (c < 0 || r < 0 || c >= cols || r >= rows) return -1;
    return r * cols + c;
}

// The index must lie in the grid. `lit` changes at once while the colour of a box going dark
// follows later, so checks have to read `lit`, never the colour.
void TaskRevealTextScript::Light(int box, bool value)
{
    lit[static_cast<std::size_t>(box)] = value;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    for (engine::Object* tile : {Box(box), MapBox(box)})
    {
        auto* sprite = tile ? tile->GetComponent<PelSprite>() : nullptr;
        if (!sprite) continue;
        // Stops a fade still waiting or running, which would otherwise darken a box that has just
        // been lit again.
        tweens.Kill(*sprite);
        if (value)
        {
            sprite->SetColor(litColor);
            continue;
        }
        // A box going dark lingers a moment, then fades.
        tweens
            .To<engine::Color>(
                *sprite, [sprite] { return sprite->Color(); },
                [sprite](engine::Color c) { sprite->SetColor(c); }, boxColor, darkenSeconds)
            .SetDelay(darkenDelay);
    }
}

void TaskRevealTextScript::DarkenMistakes()
{
    for (int box = 0; box < rows * cols; ++box)
        if (lit[static_cast<std::size_t>(box)] && !IsDotted(box)) Light(box, false);
}

// Solved means that all dotted boxes are lit with no more mistakes than allowed: with 1 allowed,
// all dots and one wrong box pass, two wrong boxes or one missing dot do not. Each failed check is
// reported as a wrong answer.
bool TaskRevealTextScript::CheckAllCorrect(bool loading)
{
    int mistakes = 0;
    int litDots = 0;
    int dots = 0;
    for (int box = 0; box < rows * cols; ++box)
    {
        if (IsDotted(box)) ++dots;
        if (!lit[static_cast<std::size_t>(box)]) continue;
        if (IsDotted(box))
            ++litDots;
        else
            ++mistakes;
    }
    // No partial progress: only the solved text counts.
    if (litDots < dots || mistakes > allowedMistakesNumber)
    {
        NotifyOnNewAnswerGiven(false, loading);
        return false;
    }
    // A later check of a solved grid still answers true but does not start the ending or report
    // the result again.
    if (finishedTask) return true;
    Solved();
    // A stored solution opens solved at once; a live one is reported when the zoom ends.
    if (loading)
        Finish(true);
    else
        StartRoutine(SolvedSequence());
    return true;
}

engine::Routine TaskRevealTextScript::SolvedSequence()
{
    // Waits out the one-second zoom that Solved has started. With the half second below this adds
    // up to the two seconds of the fade, so the undotted boxes are switched off when they have
    // become transparent.
    co_await engine::WaitSeconds(1.5f);
    Finish(false);
    co_await engine::WaitSeconds(0.5f);
    for (int box = 0; box < rows * cols; ++box)
        if (engine::Object* tile = IsDotted(box) ? nullptr : Box(box)) tile->SetActive(false);
}

void TaskRevealTextScript::Solved()
{
    if (finishedTask) return;
    finishedTask = true;
    stroke = false;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (map) tweens.Scale(*map, AppConstants::nearZeroVector, 0.3f);
    for (int box = 0; box < rows * cols; ++box)
    {
        engine::Object* tile = Box(box);
        if (!tile) continue;
        // Brings back boxes that were scrolled out of view; FollowScroll no longer runs after this
        // to do so.
        tile->SetActive(true);
        if (IsDotted(box))
        {
            WordTiles::SetColor(*tile, litColor);
            continue;
        }
        // Tolerated mistakes are cleared, and since callers save after the check, the stored
        // selections hold the dotted boxes alone.
        lit[static_cast<std::size_t>(box)] = false;
        if (auto* sprite = tile->GetComponent<PelSprite>())
        {
            tweens.Kill(*sprite);
            // Starts the fade from the dark colour, so that a tolerated mistake does not stay
            // bright while it disappears.
            sprite->SetColor(boxColor);
            tweens.To<float>(
                *sprite, [sprite] { return sprite->Color().a; },
                [sprite](float alpha)
                {
                    engine::Color color = sprite->Color();
                    color.a = alpha;
                    sprite->SetColor(color);
                },
                0.0f, 2.0f);
        }
        if (auto* collider = tile->GetComponent<engine::BoxCollider>()) collider->SetEnabled(false);
    }
    if (!gridObj) return;
    // The whole text in the task's region, the minimap's place included.
    const float zoom = std::min({regionSize.x / (cellSize * static_cast<float>(cols + 2)),
                                 regionSize.y / (cellSize * static_cast<float>(rows + 2)), 1.0f});
    // Must come before the new animations: it ends a running scroll that would pull against the
    // move. The zoom leaves a cell free on each side in both directions, unlike the scale used for
    // playing.
    tweens.Kill(*gridObj);
    tweens.Scale(*gridObj, engine::Vec3{zoom, zoom, 1.0f}, 1.0f);
    tweens.Move(*gridObj, {regionCentre.x, regionCentre.y, gridObj->Position().z}, 1.0f);
}

// Lights the boxes between the last pointer position and this one, and returns true as soon as the
// figure is solved; the remaining samples are then dropped.
bool TaskRevealTextScript::HandleStroke(engine::Vec3 to)
{
    std::vector<engine::Vec3> samples{to};
    if (hasPrevious)
    {
        // A quick swipe lights every box on its line, also those between two frames.
        const engine::Vec3 back = previousMousePosition - to;
        const float length = std::hypot(back.x, back.y);
        // Samples stand 0.3 of a cell apart, close enough not to jump over a box: with cells of 50
        // a swipe of 100 adds six points, 15 to 90 back from the pointer. The minimum of 1 keeps
        // the loop moving, and a zero length adds no point.
        const float step = std::max(0.3f * cellSize * scale, 1.0f);
        for (float t = step; t <= length; t += step)
            samples.push_back(to + back * (t / length));
    }
    previousMousePosition = to;
    hasPrevious = true;
    for (const engine::Vec3& at : samples)
    {
        const int box = BoxAt(at);
        // Boxes already lit are passed over, so stroking over one again never darkens it.
        if (box < 0 || lit[static_cast<std::size_t>(box)]) continue;
        Light(box, true);
        ClickSounds::Play(ClickSound::ButtonClickDown);
        if (CheckAllCorrect(false)) return true;
    }
    return false;
}

// A press is either a minimap drag or a stroke until it is released, as `dragging` and `stroke`
// record. Scrolling is followed first, so that the boxes shown match the grid's position.
void TaskRevealTextScript::OnFrame()
{
    // Once solved the grid takes no more strokes.
    if (finishedTask)
    {
        hasPrevious = false;
        return;
    }
    FollowScroll();
    const engine::Vec3 at = PointerWorld();
    if (InputS::GetMouseButtonDown(0))
    {
        stroke = false;
        dragging = false;
        // Without this the first sample of a new press would be joined by a line to the end of the
        // last one.
        hasPrevious = false;
    }
    // The hints panel lies over the grid: a finger on it is meant for the panel, not the boxes,
    // while the hand's simulated input always reaches them.
    const bool simulated = InputS::IsSimulationMode();
    if (InputS::GetMouseButton(0) && (!IsShownHintsPanel() || simulated))
    {
        // A stroke begun on the grid may cross the minimap without scrolling, as the minimap is
        // tested only while no stroke runs.
        if (!stroke && TouchMap(at))
        {
            dragging = true;
            return;
        }
        const bool inView = simulated || (std::abs(at.x - viewCentre.x) <= viewSize.x / 2.0f &&
                                          std::abs(at.y - viewCentre.y) <= viewSize.y / 2.0f);
        // A drag that slides off the minimap lights nothing, and a stroke has to start inside the
        // view but may then leave it.
        if (!dragging && (stroke || inView))
        {
            stroke = true;
            if (HandleStroke(at))
            {
                // Saved here because the next frame returns early for a finished task and never
                // reaches the release below.
                SaveResult();
                return;
            }
        }
    }
    if (!InputS::GetMouseButtonUp(0)) return;
    const bool wasStroke = stroke;
    stroke = false;
    dragging = false;
    hasPrevious = false;
    // Letting go after a minimap drag or a press outside the view is no answer, so nothing is
    // darkened, checked or saved.
    if (!wasStroke) return;
    DarkenMistakes();
    // Checked again: the last dotted box may have lit with too many mistakes.
    if (CheckAllCorrect(false)) SaveResult();
}

// With 3 rows and 2 columns the order is 4, 5, 2, 3, 0, 1.
std::vector<int> TaskRevealTextScript::GridOrder() const
{
    // Bottom row first, each row from the left.
    std::vector<int> order;
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < cols; ++c)
            order.push_back(r * cols + c);
    return order;
}

// The boxes the hand passes over for one connected group of dots not yet lit, starting from the
// first in GridOrder; other groups need a further call. Empty when no dotted box is dark. Boxes
// passed on the way back appear again, so the hand never jumps.
std::vector<int> TaskRevealTextScript::HandPath() const
{
    const std::vector<int> order = GridOrder();
    const auto start =
        std::find_if(order.begin(), order.end(),
                     [this](int box) { return IsDotted(box) && !lit[static_cast<std::size_t>(box)]; });
    if (start == order.end()) return {};
    // Depth first over the dotted dark boxes of one group (eight neighbours, in the toolkit's
    // direction order counted in grid columns and rows, rows upwards); at a dead end the path
    // walks back over its own steps.
    std::vector<bool> checked(lit.size(), false);
    const auto mayCheck = [&](int c, int gridRow)
    {
        if (c < 0 || c >= cols || gridRow < 0 || gridRow >= rows) return false;
        const int box = (rows - 1 - gridRow) * cols + c;
        return IsDotted(box) && !lit[static_cast<std::size_t>(box)] &&
               !checked[static_cast<std::size_t>(box)];
    };
    struct Entry
    {
        int c, gridRow, parent;
    };
    std::vector<Entry> entries{{*start % cols, rows - 1 - *start / cols, -1}};
    std::vector<int> stack{0};
    std::vector<int> path;
    while (!stack.empty())
    {
        int at = stack.back();
        stack.pop_back();
        if (!mayCheck(entries[static_cast<std::size_t>(at)].c, entries[static_cast<std::size_t>(at)].gridRow))
            continue;
        const auto boxOf = [&](int entry)
        {
            const Entry& e = entries[static_cast<std::size_t>(entry)];
            return (rows - 1 - e.gridRow) * cols + e.c;
        };
        path.push_back(boxOf(at));
        checked[static_cast<std::size_t>(boxOf(at))] = true;
        // Looks for an open neighbour of the current box, otherwise steps back to its parent and
        // adds that to the path. Three boxes A, B, C in a row give A B C B A: the walk ends at its
        // start, where the parent is -1.
        while (at >= 0)
        {
            const Entry e = entries[static_cast<std::size_t>(at)];
            bool pushed = false;
            for (const engine::Vec2& d : TaskUtils::directions)
            {
                const int c = e.c + static_cast<int>(d.x), gridRow = e.gridRow + static_cast<int>(d.y);
                if (!mayCheck(c, gridRow)) continue;
                entries.push_back({c, gridRow, at});
                stack.push_back(static_cast<int>(entries.size()) - 1);
                pushed = true;
                break;
            }
            if (pushed) break;
            at = e.parent;
            if (at >= 0) path.push_back(boxOf(at));
        }
    }
    return path;
}

// Returns true when a path over dark dots was found, even without a hand to show it, and false
// when a mistake is tapped away or nothing is left to light.
bool TaskRevealTextScript::HandStep()
{
    HandHelper* hand = HandHelper::Instance();
    // A lit mistake is tapped away first: the real release darkens it.
    for (int box : GridOrder())
        if (lit[static_cast<std::size_t>(box)] && !IsDotted(box) && Box(box))
        {
            // Scrolled without animation, so that the position read next is the final one. One tap
            // is enough for several mistakes, since the release darkens them all.
            ScrollToShow(box, 0.0f);
            if (hand)
            {
                const engine::Vec3 at = Box(box)->Position();
                hand->AnimHelper(at, at, engine::Vec3(0.0f), "move1(0.3);down(0.3);upreal(0.3);upfake(0.1);",
                                 true);
            }
            return false;
        }
    const std::vector<int> path = HandPath();
    if (path.empty())
    {
        if (hand) hand->AnimHelperStop(false);
        return false;
    }
    // The path's lowest-left box comes into view; the positions are taken there and the grid
    // slides there from where it was.
    int shown = path.front();
    for (int box : path)
    {
        const engine::Vec3 at = Box(box)->LocalPosition(), best = Box(shown)->LocalPosition();
        if (at.x < best.x || at.y < best.y) shown = box;
    }
    const float before = ScrollOffset();
    ScrollToShow(shown, 0.0f);
    const float after = ScrollOffset();
    std::vector<engine::Vec3> positions;
    for (int box : path)
        positions.push_back(Box(box)->Position());
    // The positions were taken at the final offset; now the grid goes back and slides there in 0.1
    // s, so the recorded path fits once the slide is over.
    ScrollTo(before, 0.0f);
    ScrollTo(after, 0.1f);
    FollowScroll();
    if (!hand) return true;
    const bool automatic = Settings::AutoTest();
    hand->AnimHelperPath(positions, true, 0.1f,
                         [automatic](std::vector<SimPoint>& points)
                         {
                             // Half-way the finger lifts once: the release clears any mistake.
                             if (automatic) return;
                             SimPoint up, down;
                             up.moveDuraton = down.moveDuraton = 0.1f;
                             up.afterActionDelay = down.afterActionDelay = 0.1f;
                             up.action = PointAction::clickUp;
                             down.action = PointAction::clickDown;
                             const auto middle =
                                 points.begin() + static_cast<std::ptrdiff_t>(points.size() / 2);
                             points.insert(middle, {up, down});
                         });
    return true;
}

// Brings a box to a quarter of the view's length from its start. With a view of 600 and a box 500
// from the grid's start the offset is 350; for a box near either end ScrollTo clamps it.
void TaskRevealTextScript::ScrollToShow(int box, float seconds)
{
    if (!gridObj || MaxScroll() <= 0.0f || !Box(box)) return;
    const engine::Vec3 local = Box(box)->LocalPosition();
    const float fromStart = (vertical ? gridSize.y / 2.0f - local.y : local.x + gridSize.x / 2.0f) * scale;
    ScrollTo(fromStart - ViewLength() * 0.25f, seconds);
    FollowScroll();
}

// One character per box in GridOrder's order, 'x' for lit. With 2 rows and 3 columns and only the
// top left box lit the result is "...x..". LoadResult reads the same order, so both must change
// together.
std::string TaskRevealTextScript::Selections() const
{
    std::string selections;
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < cols; ++c)
            selections.push_back(lit[static_cast<std::size_t>(r * cols + c)] ? 'x' : '.');
    return selections;
}

void TaskRevealTextScript::SaveResult()
{
    // Until loading is over nothing is written, so a half restored grid can't replace the stored
    // result.
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("No current task, can't save result");
        return;
    }
    auto saved = std::make_unique<TaskFindWordsResult>(task->taskId);
    saved->selections = engine::Utf::ToUtf16(Selections());
    SaveCurrentResult(std::move(saved));
}

// Restores the lit boxes through Light, which colours the minimap too, and then lets the usual
// check decide whether the task opens solved. With no stored selections the grid stays as Build
// left it.
void TaskRevealTextScript::LoadResult()
{
    const auto* stored = dynamic_cast<const TaskFindWordsResult*>(LessonResult::GetTaskResult(task));
    if (!stored || !stored->selections || stored->selections->empty()) return;
    const std::u16string& s = *stored->selections;
    // Stops at the shorter of the two, so a string of another length is accepted; boxes it does
    // not reach keep their state.
    for (std::size_t k = 0; k < s.size() && k < lit.size(); ++k)
    {
        // Undoes the order of Selections: with 2 rows and 3 columns character 3 gives row 0,
        // column 0, the top left box.
        const int r = rows - 1 - static_cast<int>(k) / cols;
        const int c = static_cast<int>(k) % cols;
        Light(r * cols + c, s[k] == u'x');
    }
    CheckAllCorrect(true);
}

} // namespace pelluvia
