/*
 * Builds a lesson's row of tappable markers, one per starred task, and keeps their looks, taps and
 * hints in step with the stored results. A marker's place in scoreStars matches the task index at
 * the same place in tasksHasStars, and taskIdxs maps a task index back to its marker. CreateObj
 * lays out the markers, then SetScoreStar reads the results, lets StatusFor choose a look and
 * stores it in the marker's ItemAnim. Taps, outlines and the idle hand later read that ItemAnim
 * instead of the results. starsWoScoresStyle switches nearly every step between linked circles and
 * stars with score text. Update does nothing until SetScoreStar has set isLoaded, nor while the
 * row is paused.
 */
#include "player/LessonScoreStars.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskResult.h"
#include "content/tasks/Task.h"
#include "player/LessonScene.h"
#include "player/LessonScreenEvents.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/ButtonS.h"
#include "ui/dialogs/DialogM.h"
#include "ui/drawing/DrawingUtils.h"
#include "ui/drawing/TaskUtilsAreas.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace pelluvia
{

namespace
{

constexpr std::string_view markerCollectionLine = "ButtonIconCollection";
constexpr std::string_view markerSpriteLine = "128x128_circle";
constexpr std::string_view markerCollectionStar = "Icon1Collection";
// A deep warm veil: light enough that gold and grey stars keep their look, dark enough for white frames.
constexpr engine::Color starsPlateColour{0.45f, 0.24f, 0.10f, 0.5f};

// An object without a SlicedSprite is left as it is, so callers may pass any child they find.
void Tint(engine::Object& object, const engine::Color& colour)
{
    if (auto* sprite = object.GetComponent<engine::SlicedSprite>()) sprite->color = colour;
}

// A marker's picture was made from its style's collection, which its sprite does not keep: a new
// picture comes from that collection by name, at the marker's own scale.
void SetMarkerSprite(engine::Object& object, std::string_view collection, std::string_view name)
{
    auto* sprite = object.GetComponent<engine::SlicedSprite>();
    if (!sprite) return;
    // When the collection yields no picture of that name, the marker keeps the one it has.
    if (std::shared_ptr<engine::Sprite> picture =
            ToolkitSprites::UnitSprite(object.GetWorld(), collection, name))
        sprite->SetSprite(std::move(picture));
}

engine::Vec2 SpriteSize(const engine::Object& object)
{
    if (const auto* sprite = object.GetComponent<engine::SlicedSprite>()) return sprite->Size();
    return {0.0f, 0.0f};
}

} // namespace

// ---- pure rules ----

float LessonScoreStars::LessIfTest(float x)
{
    // In an accelerated auto test a wait shrinks to 24 percent of its length with a floor of 0.12
    // seconds: 1.0 becomes 0.24, while 0.4 would be 0.096 and becomes 0.12.
    if (Settings::AutoTest() && Settings::AccelerateTest()) return std::max(0.12f, 0.24f * x);
    return x;
}

// The first case that fits wins, so a stored result counts for more than the marker's place in the
// row. A task without a result is open if it comes first or follows a done one; otherwise it gets
// the frame and loses isSelected. With only the first of three tasks done and no other results,
// the row reads gold, grey, frame.
LessonScoreStars::MarkerStatus LessonScoreStars::StatusFor(bool hasResult, bool resultDone, int points,
                                                           bool firstMarker, bool prevMarkerDone)
{
    MarkerStatus status;
    if (hasResult && resultDone)
    {
        status.sprite = iconGold;
        status.color = PelluviaColors::TaskDone;
        status.iconBrown = true;
        status.text = std::to_string(points);
        status.isMarked = true;
        status.itemScore = points;
        status.listed = true;
        status.completeTweens = true;
    }
    else if (hasResult)
    {
        status.sprite = iconGray;
        status.text = "0";
        status.completeTweens = true;
    }
    else if (firstMarker)
    {
        status.sprite = iconGray;
        status.color = PelluviaColors::TaskHighlight;
        status.text = "0";
    }
    else if (prevMarkerDone)
        status.sprite = iconGray;
    else
    {
        status.sprite = iconFrame;
        status.isSelected = false;
    }
    return status;
}

// Finds the side of the square tap area that markers can share without overlapping. Two such
// squares stay apart if their centres differ by at least one side in x or in y, hence the larger
// of the two distances per pair and the smallest over the pairs. With a drawn side of 1.0, a
// nearest distance of 1.2 gives 1.2, a distance of 2.0 is capped at 1.5, and 0.8 still gives 1.0.
float LessonScoreStars::TapSide(const std::vector<engine::Vec2>& centres, float drawnSide)
{
    float nearest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < centres.size(); ++i)
        for (std::size_t j = i + 1; j < centres.size(); ++j)
            nearest = std::min(nearest, std::max(std::fabs(centres[i].x - centres[j].x),
                                                 std::fabs(centres[i].y - centres[j].y)));
    // With fewer than two centres there is no pair, the distance stays infinite and the drawn side
    // is kept.
    if (!std::isfinite(nearest)) return drawnSide;
    return std::max(drawnSide, std::min(nearest, 1.5f * drawnSide));
}

// Returns columns in x and rows in y. The grid is planned for an even number of cells, so there
// may be one cell more than there are markers.
engine::Vec2 LessonScoreStars::GridShape(int n, bool lineStyle, engine::Vec2 areaSize, engine::Vec2 refSize,
                                         float safeAspect)
{
    // Odd counts round up: 7 markers are laid out as 8.
    const int e = n + n % 2;
    const engine::Vec2 optimal = TaskUtils::GetOptimalColRowCount(areaSize, refSize, e);
    int c = static_cast<int>(optimal.x);
    int r = static_cast<int>(optimal.y);
    if (lineStyle)
    {
        // The line style stays on one row up to this many cells, two more on wider screens. Beyond
        // it the optimal row count is kept and the columns are recomputed. Adding the remainder
        // keeps enough cells: 14 in 2 rows gives 7 columns, and 14 in 4 rows gives 3 + 2 = 5
        // columns, or 20 cells.
        const int limit = safeAspect > 0.55f ? 12 : 10;
        if (e > limit && r >= 1)
            c = e / r + e % r;
        else
        {
            c = e;
            r = 1;
        }
    }
    else if (e <= 2)
    {
        // One or two stars stand in a single column, whatever the optimal shape was.
        c = 1;
        r = 2;
    }
    return {static_cast<float>(c), static_cast<float>(r)};
}

// Picks up to eight markers of a row as colour keys, pairing a position from 0 towards 1 with a
// marker index. A row of 16 starting at marker 4 has step 2 and gives (0, 4), (0.125, 6), (0.25,
// 8) and so on up to (0.875, 18).
std::vector<std::pair<float, int>> LessonScoreStars::GradientKeys(int startFromIdx, int count)
{
    std::vector<std::pair<float, int>> keys;
    // An empty row has no keys; going on would divide by a count of zero.
    if (count < 1) return keys;
    const int k = std::clamp(count, 1, 8);
    const int step = count / k;
    for (int j = 0; j < k; ++j)
        keys.emplace_back(static_cast<float>(j * step) / static_cast<float>(count), startFromIdx + step * j);
    return keys;
}

// ---- creation ----

LessonScoreStars* LessonScoreStars::CreateInstance(engine::Object* parentTrf, bool isDisplayLessonInfo,
                                                   bool pause, bool, engine::Vec2 starsAreaSize,
                                                   engine::Vec3 localPos)
{
    engine::World* world = engine::World::Current();
    // Without a current world nothing is created, so callers have to expect null.
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("LessonScoreStars", parentTrf);
    object.SetLocalPosition(localPos);
    LessonScoreStars& row = object.AddComponent<LessonScoreStars>();
    engine::Vec2 size = starsAreaSize;
    // The line style takes 93 percent of the width given: 10 becomes 9.3.
    if (starsWoScoresStyle) size.x *= 0.93f;
    row.CreateObj(pause, size);
    row.isDisplayLessonInfo = isDisplayLessonInfo;
    // The component lives on the object created above, so the caller only borrows this pointer. It
    // is returned even if CreateObj stopped early; such a row has no markers and isLoaded stays
    // false.
    return &row;
}

// Makes one unparented marker to be copied; the caller destroys it after copying. The child names
// matter, because later code finds "icon" and "Outline" by name. The result is null if the sprite
// could not be made.
engine::Object* LessonScoreStars::CreateMarkerTemplate() const
{
    if (starsWoScoresStyle)
    {
        engine::Object* templ = TaskUtils::CreateSpriteFromCollection(
            "TaskLineNavigationItem", nullptr, {100.0f, 100.0f}, markerCollectionLine, markerSpriteLine, 0.0f,
            4, false, false);
        if (templ)
            if (engine::Object* icon = TaskUtils::CreateSpriteFromCollection(
                    "icon", templ, {60.0f, 60.0f}, markerCollectionLine, "starIcon", 0.0f, 4, false, false))
            {
                icon->SetLocalPosition({0.0f, 0.0f, -0.2f});
                // The icon starts fully transparent and gets its visible colour from
                // BuildLineStyle or ApplyLineColours.
                Tint(*icon, {1.0f, 1.0f, 1.0f, 0.0f});
            }
        return templ;
    }
    engine::Object* templ = TaskUtils::CreateSpriteFromCollection(
        "Icon1Collection", nullptr, {100.0f, 100.0f}, markerCollectionStar, iconGray, 0.0f, 4, false, false);
    if (templ)
        if (engine::Object* outline = TaskUtils::CreateSpriteFromCollection(
                "Outline", templ, {100.0f, 100.0f}, markerCollectionStar, iconFrame, 0.0f, 4, false, false))
            outline->SetLocalPosition({0.0f, 0.0f, -1.0f});
    return templ;
}

// Builds the row in an order the steps depend on: the grid, then the lines or texts, then the
// plate, then wider tap areas, and the statuses last. Each early return leaves isLoaded false,
// which keeps Update idle.
void LessonScoreStars::CreateObj(bool pause, engine::Vec2 size)
{
    jumpingToTask = false;
    isLoaded = false;
    const LessonScene* scene = _LessonScene.Get();
    lesson = scene ? scene->lesson : nullptr;
    // A requested jump is dropped if there is no lesson or the lesson does not hold that task.
    // Otherwise AnimHelperInit would enter jump mode for a marker that cannot exist.
    if (jumpToTaskId > 0 && (!lesson || lesson->GetTaskIdxByTaskId(jumpToTaskId) == -1)) jumpToTaskId = 0;

    engine::World& world = GetWorld();
    engine::Object& holder = world.CreateObject("oScoreStars", &GetObject());
    scoreResults = &holder;
    tasksHasStars = lesson && lesson->tasks
                        ? Task::GetTaskHasStarIdxs(&*lesson->tasks, lesson->showCantReadHiddenTasks)
                        : std::vector<int>{};
    if (tasksHasStars.empty()) return;

    const bool lineStyle = starsWoScoresStyle;
    engine::Object* area =
        TaskUtils::CreateSpriteFromCollection("scoreStarsArea", &GetObject(), size, markerCollectionLine,
                                              lineStyle ? "panelCircle" : "circleR40", 0.0f, 4, false, false);
    if (!area) return;
    area->SetLocalPosition({0.0f, 0.0f, 0.0f});
    // The area is transparent because it serves the layout and not the eye.
    Tint(*area, {1.0f, 1.0f, 1.0f, 0.0f});
    // The grid is laid into the area's collider; it catches no taps.
    auto* areaBox = area->GetComponent<engine::BoxCollider>();
    if (!areaBox) areaBox = &area->AddComponent<engine::BoxCollider>();
    areaBox->size = {size.x, size.y, 0.0f};
    areaBox->SetEnabled(false);
    _size = size;

    const float W = ScreenWidth;
    const float H = ScreenHeight;
    // A safe aspect of zero or less is read as 1, which keeps the division below defined.
    const float aspect = safeAspect > 0.0f ? safeAspect : 1.0f;
    // The reference cell for the layout. With a width of 10, a height of 20 and an aspect of 0.5,
    // the line style gets 0.88 * 0.1 * 15 = 1.32 by 2.0 and the star style 0.704 by 0.6. When the
    // aspect equals width over height, the width cancels out and the cell depends on the height
    // alone.
    const engine::Vec2 refSize{0.44f / aspect * W / 100.0f * (lineStyle ? 15.0f : 8.0f),
                               H / 100.0f * (lineStyle ? 10.0f : 3.0f)};
    const int n = static_cast<int>(tasksHasStars.size());
    const engine::Vec2 shape = GridShape(n, lineStyle, engine::BoxCollider::SizeXY(area), refSize, aspect);

    engine::Object* templ = CreateMarkerTemplate();
    if (lineStyle)
    {
        engine::Object* sel = TaskUtils::CreateCustomPanel(&GetObject(), {0.0f, 0.0f, 0.0f}, {100.0f, 100.0f},
                                                           "128x128_circle");
        if (sel)
        {
            sel->SetName("Selector");
            Tint(*sel, ColorUtils::Theme(PelluviaColors::TaskUncovered));
            // The selector starts at almost no size and stays so until SetZoomEffectForStar scales
            // it up over a marker.
            sel->SetLocalScale(engine::Vec3(nearZeroVector));
            selector = sel;
        }
    }
    if (!templ) return;
    prefScoreStar = templ;

    const std::vector<engine::Object*> made = TaskUtils::CreatePrefabsInArea(
        *templ, nullptr, *area, n, static_cast<int>(shape.x), static_cast<int>(shape.y), refSize, 0.0f, false,
        engine::Vec3{0.0f}, static_cast<int>(TaskUtils::Anchor::MiddleCenter), false, true);
    for (std::size_t i = 0; i < made.size(); ++i)
    {
        engine::Object& marker = *made[i];
        ButtonS& button = marker.AddComponent<ButtonS>();
        // The button id is the marker's index in scoreStars, which is what OnScoreStarClick
        // receives. This holds because the markers are appended in the same loop and order.
        button.SetId(static_cast<int>(i));
        button.SetScaleDef(marker.LocalScale().y);
        button.SubscribeOnButtonClick(*this, [this](int id) { OnScoreStarClick(id); });
        scoreStars.emplace_back(&marker);
    }
    // The area joins the holder after the grid has been laid out. Its position is set to zero
    // again because GrowMarkersTo reads a marker's local position as its distance from the row's
    // origin.
    area->SetParent(&holder, false);
    area->SetLocalPosition({0.0f, 0.0f, 0.0f});

    // The lines, rings and icons have to exist before SetScoreStar runs below, since that step
    // colours them.
    if (lineStyle && !made.empty()) BuildLineStyle(*area, LineWidthFor(n));
    if (!lineStyle)
    {
        scaleOnSelect = 1.5f;
        for (engine::Object* marker : made)
            if (IPelText* text = UTextCreate::CreateUiTextGO(marker, "Text", false))
            {
                // The text is reached through an interface, so the cast to Component is what gives
                // access to the object that has to be moved.
                auto* textComponent = dynamic_cast<engine::Component*>(text);
                if (textComponent) textComponent->GetObject().SetLocalPosition({0.0f, -1.0f, -1.0f});
                text->SetTextContainerSize(0.65f * engine::BoxCollider::SizeXY(marker));
                text->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
                text->FontSize(30.0f, 4.0f);
                text->SetAlignment(4);
            }
    }
    // The plate is measured from the markers' colliders, so it comes before WidenTapAreas;
    // afterwards it would be sized to the tap areas instead of the drawn stars. The text
    // containers above rely on the same order.
    if (!lineStyle) BuildStarsPlate(*area, made);
    WidenTapAreas(made);
    // isLoaded is still false here, so this call just records the flag. SetScoreStar needs it
    // recorded to decide whether the suggested marker may pulse.
    SetPauseStar(pause);
    SetScoreStar(tasksHasStars);
    TaskUtils::DestroyTrf(templ);
}

void LessonScoreStars::BuildStarsPlate(engine::Object& area, const std::vector<engine::Object*>& markers)
{
    if (markers.empty()) return;
    // The edges start at the opposite extremes so that the first marker replaces all four. The
    // lower start is lowest(), because min() of a float is a small positive number.
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    for (const engine::Object* marker : markers)
    {
        const engine::Vec3 at = marker->LocalPosition();
        const engine::Vec3 scale = marker->LocalScale();
        // The collider size is in the marker's own units, and its scale turns it into the area's
        // units.
        const engine::Vec2 half = 0.5f * engine::BoxCollider::SizeXY(marker) * engine::Vec2{scale.x, scale.y};
        left = std::min(left, at.x - half.x);
        right = std::max(right, at.x + half.x);
        bottom = std::min(bottom, at.y - half.y);
        top = std::max(top, at.y + half.y);
    }
    const float margin = padding;
    const engine::Vec2 size{right - left + 2.0f * margin, top - bottom + 2.0f * margin};
    // Behind the markers, which rest at -0.4 padding units.
    PelSprite* plate =
        TaskUtilsAreas::CreatePanel(&area, {0.5f * (left + right), 0.5f * (bottom + top), 0.5f}, size, 1.0f);
    if (!plate) return;
    plate->GetObject().SetName("StarsPlate");
    plate->SetColor(starsPlateColour);
}

// Enlarges the colliders for easier taps and leaves the drawn sprites alone. The drawn side is
// taken from the first marker and the resulting side is applied to the whole row.
void LessonScoreStars::WidenTapAreas(const std::vector<engine::Object*>& markers)
{
    if (markers.empty()) return;
    std::vector<engine::Vec2> centres;
    centres.reserve(markers.size());
    for (const engine::Object* marker : markers)
        centres.emplace_back(marker->LocalPosition().x, marker->LocalPosition().y);
    const engine::Object& first = *markers.front();
    const auto* firstBox = first.GetComponent<engine::BoxCollider>();
    if (!firstBox) return;
    // Stored before the colliders grow, because CreateOptionalTasksPanel spaces its markers by the
    // drawn size.
    drawnMarkerSize = engine::BoxCollider::SizeXY(&first);
    const engine::Vec3 scale = first.LocalScale();
    const float drawn = std::min(firstBox->size.x * scale.x, firstBox->size.y * scale.y);
    const float side = TapSide(centres, drawn);
    for (engine::Object* marker : markers)
        if (auto* box = marker->GetComponent<engine::BoxCollider>())
        {
            const engine::Vec3 own = marker->LocalScale();
            // A marker scaled to zero or less is skipped, as its scale is the divisor below.
            if (own.x <= 0.0f || own.y <= 0.0f) continue;
            // The side is in the area's units and the collider in the marker's: a side of 1.5 at
            // scale 0.5 needs a collider of 3.0. Taking the maximum means a collider is not shrunk
            // here.
            box->size.x = std::max(box->size.x, side / own.x);
            box->size.y = std::max(box->size.y, side / own.y);
        }
}

// Adds what the line style needs on top of the bare circles: an icon or none, a ring around each
// marker, a line through each row, and the selector on the first marker. The width w is shared by
// rings and lines.
void LessonScoreStars::BuildLineStyle(engine::Object& area, float w)
{
    engine::Object* first = MarkerAt(0);
    if (!first) return;
    if (engine::Object* sel = selector.Get())
        if (auto* sprite = sel->GetComponent<engine::SlicedSprite>())
            sprite->dimensions = 2.0f * SpriteSize(*first);

    // Holds the highest points of the starred tasks. Tasks that reach it get the star icon, so
    // several can have it when points are equal, and none has it when no task has points above
    // zero.
    int m = 0;
    if (lesson)
        for (int idx : tasksHasStars)
            if (const Task* task = lesson->GetTaskByIndex(idx)) m = std::max(m, task->points);

    const engine::Color uncovered = ColorUtils::Theme(PelluviaColors::TaskUncovered);
    for (std::size_t i = 0; i < scoreStars.size(); ++i)
    {
        engine::Object* marker = scoreStars[i].Get();
        if (!marker) continue;
        const Task* task = lesson ? lesson->GetTaskByIndex(tasksHasStars[i]) : nullptr;
        if (engine::Object* icon = marker->FindChild("icon"))
        {
            // The story test comes first, so an animated story shows the play icon even if it also
            // has the highest points.
            if (task && task->isAnimatedStory)
            {
                SetMarkerSprite(*icon, markerCollectionLine, "playIcon");
                Tint(*icon, ColorUtils::Theme(PelluviaColors::ThumbBorder));
            }
            else if (task && m > 0 && AppConfig::flavor != AppConfig::Flavor::Tovenka && task->points == m)
            {
                SetMarkerSprite(*icon, markerCollectionLine, "starIcon");
                Tint(*icon, ColorUtils::Theme(PelluviaColors::ThumbBorder));
                icon->SetLocalScale(0.5f * icon->LocalScale());
            }
            else
                icon->SetActive(false);
        }
        // The ring passes through the edge of the sprite, with half its width as radius.
        // ApplyLineColours later recolours it to show whether the task is open.
        DrawingUtils::DrawCircle(*marker, 0.5f * SpriteSize(*marker).x, uncovered, w);
    }

    // One line per row through the markers' centres; the last row's line is on the area itself.
    std::vector<engine::Vec3> points;
    // A row ends where y changes. Seven markers in rows of 4 and 3 close the first row at i = 4 as
    // start 0, count 4; the loop then ends and the second is closed as start 4, count 3.
    int rowStart = 0;
    int rowNumber = 0;
    float rowY = 0.0f;
    const auto closeRow = [&](engine::Object& holderOfLine, int endIdx)
    {
        // The points gathered so far become the line, so a row has to be closed before they are
        // cleared for the next one.
        engine::LineRenderer* line = DrawingUtils::DrawLine(holderOfLine, points, uncovered, w);
        if (line) line->capVertices = 0;
        // SetRowGradients uses this record to know which markers a line runs through. The line may
        // be null, and that method skips it.
        rowInfo.push_back({rowStart, endIdx - rowStart, line});
    };
    for (std::size_t i = 0; i < scoreStars.size(); ++i)
    {
        engine::Object* marker = scoreStars[i].Get();
        if (!marker) continue;
        const engine::Vec3 at = marker->LocalPosition();
        if (i > 0 && at.y != rowY)
        {
            engine::Object& lineRow = GetWorld().CreateObject("LineRow" + std::to_string(++rowNumber), &area);
            lineRow.SetLocalPosition({0.0f, 0.0f, 0.0f});
            closeRow(lineRow, static_cast<int>(i));
            points.clear();
            rowStart = static_cast<int>(i);
        }
        rowY = at.y;
        points.push_back({at.x, at.y, -0.1f});
    }
    closeRow(area, static_cast<int>(scoreStars.size()));

    if (engine::Object* sel = selector.Get())
    {
        // Under the same parent as the markers, the selector can take over a marker's local
        // position unchanged, both here and in SetZoomEffectForStar.
        sel->SetParent(&area, false);
        const engine::Vec3 at = first->LocalPosition();
        sel->SetLocalPosition({at.x, at.y, selectorZPos});
    }
}

// ---- statuses ----

void LessonScoreStars::RefreshStars(engine::Object* parentTrf, engine::Vec3 starsAreaLocalPos, bool isPause)
{
    // Lets an existing row be moved to another parent without rebuilding it. The scale and tap
    // heights that GrowMarkersTo may have changed go back first, and the pause flag is set before
    // the statuses that depend on it.
    GetObject().SetParent(parentTrf, false);
    GetObject().SetLocalPosition(starsAreaLocalPos);
    GetObject().SetLocalScale(engine::Vec3(1.0f));
    RestoreTapHeights();
    SetPauseStar(isPause);
    SetScoreStar(tasksHasStars);
    // Forgets the last opened task; otherwise a first tap on that same star would just zoom it
    // instead of opening the task.
    taskIdxLast = -1;
}

// Scales the row up until its smallest marker side reaches minSide, as far as the half height and
// half width allow, and returns the factor. With a smallest side of 0.8 and a minSide of 1.2 the
// wish is 1.5; a vertical reach of 1.0 in a half height of 1.3 cuts it to 1.3.
float LessonScoreStars::GrowMarkersTo(float minSide, float maxHalfHeight, float maxHalfWidth)
{
    GetObject().SetLocalScale(engine::Vec3(1.0f));
    // Heights cut by an earlier call are put back first, so this call records the full ones and
    // repeated calls do not shrink the tap areas step by step.
    RestoreTapHeights();
    // The marker the row suggests next pulses (none on a finished lesson or a paused row).
    const auto pulseOf = [this](std::size_t i) {
        return !_pause && static_cast<int>(i) == iFirstNotDoneLast ? ButtonS::PingPongPeak(pulseStrength)
                                                                   : 1.0f;
    };
    float side = std::numeric_limits<float>::max();
    float reachX = 0.0f;
    float reachY = 0.0f;
    for (std::size_t i = 0; i < scoreStars.size(); ++i)
    {
        const engine::Object* marker = scoreStars[i].Get();
        if (!marker) continue;
        const float pulse = pulseOf(i);
        // The markers stand in the area, which stands at the row's origin at its own scale, and
        // rest at scale 1: a reset or select tween may be under way when the row grows.
        const auto* sliced = marker->GetComponent<engine::SlicedSprite>();
        const engine::Vec2 size = sliced ? sliced->dimensions : engine::BoxCollider::SizeXY(marker);
        const engine::Vec3 at = marker->LocalPosition();
        side = std::min(side, std::min(size.x, size.y));
        // The reach runs to the marker's far edge at the peak of its pulse, so the pulsing marker
        // stays within the bounds too.
        reachX = std::max(reachX, std::fabs(at.x) + 0.5f * pulse * size.x);
        reachY = std::max(reachY, std::fabs(at.y) + 0.5f * pulse * size.y);
    }
    // No usable marker or no reach means there is nothing to divide by, so the row stays at scale
    // 1 and no tap heights are recorded.
    if (side <= 0.0f || side == std::numeric_limits<float>::max() || reachX <= 0.0f || reachY <= 0.0f)
        return 1.0f;
    const float room = std::min(maxHalfHeight / reachY, maxHalfWidth / reachX);
    // The factor does not fall below 1: a row that is already too large for the room keeps its
    // size.
    const float k = std::max(1.0f, std::min(minSide / side, room));
    GetObject().SetLocalScale({k, k, 1.0f});
    // A marker's tap area is its whole cell, which grows with the row past what is below it:
    // it keeps within the same half height as the drawn markers.
    for (std::size_t i = 0; i < scoreStars.size(); ++i)
    {
        engine::Object* marker = scoreStars[i].Get();
        if (!marker) continue;
        for (engine::BoxCollider* box : marker->GetComponents<engine::BoxCollider>())
        {
            // Recorded for each collider, changed or not, because RestoreTapHeights matches
            // heights to colliders purely by their order.
            cellTapHeights.push_back(box->size.y);
            // Dividing by k turns the allowed half height into the row's units. With 2.6 allowed,
            // k = 1.3 and a centre at y 0.5, the limit is 2.0 - 0.5 = 1.5, so a collider taller
            // than 3.0 is cut to 3.0. The suggested marker's limit is also divided by its pulse
            // peak, since its collider grows with it.
            const float limit =
                (maxHalfHeight / k - std::fabs(marker->LocalPosition().y + box->center.y)) / pulseOf(i);
            if (limit > 0.0f && 0.5f * box->size.y > limit) box->size.y = 2.0f * limit;
        }
    }
    return k;
}

// Undoes the height cuts of GrowMarkersTo by walking markers and colliders in the same order.
// Colliders must not be added to or removed from the markers between the two calls, or the heights
// would land on the wrong ones.
void LessonScoreStars::RestoreTapHeights()
{
    std::size_t next = 0;
    for (const auto& handle : scoreStars)
        if (engine::Object* marker = handle.Get())
            for (engine::BoxCollider* box : marker->GetComponents<engine::BoxCollider>())
                if (next < cellTapHeights.size()) box->size.y = cellTapHeights[next++];
    // Once the list is empty, a second call changes nothing.
    cellTapHeights.clear();
}

// The flag is stored in any case, but the buttons are told only once the row is loaded. This
// method does not start or stop the pulse; SetScoreStar does that.
void LessonScoreStars::SetPauseStar(bool enable)
{
    _pause = enable;
    if (scoreStars.empty() || !isLoaded) return;
    for (const auto& handle : scoreStars)
        if (engine::Object* marker = handle.Get())
            if (auto* button = marker->GetComponent<ButtonS>()) button->SetIsPaused(enable);
}

// Colours fill, ring and icon of a line-style marker. The ring depends on anim.isSelected, so the
// ItemAnim has to be up to date before this is called.
void LessonScoreStars::ApplyLineColours(engine::Object& marker, const ItemAnim& anim,
                                        const engine::Color& colour, const engine::Color& iconColour,
                                        bool iconFollowsRing)
{
    Tint(marker, colour);
    const engine::Color ring =
        ColorUtils::Theme(anim.isSelected ? PelluviaColors::ThumbBorder : PelluviaColors::TaskUncovered);
    if (auto* line = marker.GetComponent<engine::LineRenderer>()) DrawingUtils::SetLineColors(*line, ring);
    if (engine::Object* icon = marker.FindChild("icon")) Tint(*icon, iconFollowsRing ? ring : iconColour);
}

// Writes one task's status into a marker. Markers of the optional panel pass markerIdx -1: they
// set no text, stay out of lstStarsWithScore and do not count as the first marker.
void LessonScoreStars::UpdateTaskMarkerWithTask(engine::Object& marker, const Task& task, bool prevTaskDone,
                                                int markerIdx)
{
    ItemAnim* anim = marker.GetComponent<ItemAnim>();
    if (!anim) anim = &marker.AddComponent<ItemAnim>();
    anim->isMarked = false;
    anim->isSelected = true;
    marker.SetActive(true);

    const TaskResult* result = LessonResult::GetTaskResult(&task);
    const MarkerStatus status =
        StatusFor(result != nullptr, result && result->IsDone(), task.points, markerIdx == 0, prevTaskDone);
    if (status.completeTweens) engine::TweenManager::Of(marker).Complete(marker, false);
    anim->isMarked = status.isMarked;
    anim->isSelected = status.isSelected;
    anim->itemScore = status.itemScore;
    // The sprite name doubles as the marker's state: the tap handlers and suggestedStar compare it
    // with iconFrame and iconGray.
    anim->tag1 = status.sprite;
    if (status.listed && markerIdx >= 0) lstStarsWithScore.emplace_back(&marker);
    if (markerIdx >= 0)
        if (IPelText* text = IPelText::Of(marker.FindChild("Text")))
            text->SetText(std::string_view(status.text));

    const engine::Color colour = ColorUtils::Theme(status.color);
    if (starsWoScoresStyle)
    {
        const engine::Color iconColour = status.iconBrown ? ColorUtils::Theme(PelluviaColors::Brown)
                                                          : engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
        bool iconFollowsRing = task.isAnimatedStory;
        // A visible star icon takes the ring's colour as a story icon does. The active test
        // matters because the template's icon starts out as the star, and BuildLineStyle merely
        // deactivates it on markers that show no icon.
        if (engine::Object* icon = marker.FindChild("icon"))
            if (const auto* sprite = icon->GetComponent<engine::SlicedSprite>())
                if (sprite->GetSprite() && sprite->GetSprite()->name == "starIcon" && icon->ActiveSelf())
                    iconFollowsRing = true;
        ApplyLineColours(marker, *anim, colour, iconColour, iconFollowsRing);
    }
    else
        SetMarkerSprite(marker, markerCollectionStar, status.sprite);
    // The colour the marker returns to once it is no longer the selected one. The highlight is a
    // passing state, so the closed colour is stored in its place.
    anim->itemColor = ColorUtils::Theme(
        status.color == PelluviaColors::TaskHighlight ? PelluviaColors::TaskClosed : status.color);
}

// Brings the markers in line with the stored results and picks the suggested one: the first that
// is open and not done. It can be called again at any time after the build, as RefreshStars does.
void LessonScoreStars::SetScoreStar(const std::vector<int>& starTasks)
{
    // Both are filled again below; without clearing, done markers would pile up in the list with
    // each refresh.
    taskIdxs.clear();
    lstStarsWithScore.clear();
    int suggested = -1;
    for (std::size_t i = 0; i < scoreStars.size(); ++i)
    {
        engine::Object* marker = scoreStars[i].Get();
        if (!marker) continue;
        // Hidden first, so a marker without a task stays hidden; UpdateTaskMarkerWithTask shows
        // the others again.
        marker->SetActive(false);
        const Task* task = lesson && i < starTasks.size() ? lesson->GetTaskByIndex(starTasks[i]) : nullptr;
        if (!task) continue;
        // The marker before was updated earlier in this same loop, so its isMarked is current.
        // Going through the row in another order would open tasks on old statuses.
        const ItemAnim* prev = i > 0 ? AnimOf(static_cast<int>(i) - 1) : nullptr;
        UpdateTaskMarkerWithTask(*marker, *task, prev && prev->isMarked, static_cast<int>(i));
        taskIdxs[starTasks[i]] = static_cast<int>(i);
        ItemAnim* anim = marker->GetComponent<ItemAnim>();
        anim->itemId = starTasks[i];
        anim->taskId = task->taskId;
        if (auto* sprite = marker->GetComponent<engine::SlicedSprite>()) sprite->SetEnabled(true);
        // With gold, grey, frame this holds for the second marker alone, which becomes the
        // suggestion. Its score is set to "0" here because StatusFor gives no text to a task
        // opened by the one before it.
        if ((i == 0 || anim->isSelected) && !anim->isMarked)
        {
            if (suggested < 0) suggested = static_cast<int>(i);
            if (IPelText* text = IPelText::Of(marker->FindChild("Text")))
                text->SetText(std::string_view("0"));
        }
    }
    if (starsWoScoresStyle) SetRowGradients();

    if (!scoreStars.empty())
    {
        if (!_pause)
        {
            // The previous suggestion stops before the new one starts; otherwise two markers would
            // pulse after a task is finished.
            if (iFirstNotDoneLast >= 0) StopPulse(iFirstNotDoneLast);
            if (engine::Object* marker = MarkerAt(suggested))
                if (auto* button = marker->GetComponent<ButtonS>()) button->DoPingPong(pulseStrength, -1);
        }
        else
            StopPulse(suggested);
    }
    iFirstNotDoneLast = suggested;
    const ItemAnim* suggestedAnim = AnimOf(suggested);
    // When no open task is left, the suggested index and this id are both -1.
    iFirstNotDoneTaskIdLast = suggestedAnim ? suggestedAnim->taskId : -1;
    isLoaded = true;
    AnimHelperInit();
}

// Colours each row's line by whether its markers are open. In a row of three with the last one
// locked, the keys at 0, 0.33 and 0.67 are open, open and closed.
void LessonScoreStars::SetRowGradients()
{
    const engine::Color open = ColorUtils::Theme(PelluviaColors::ThumbBorder);
    const engine::Color closed = ColorUtils::Theme(PelluviaColors::TaskUncovered);
    for (const RowInfo& row : rowInfo)
    {
        engine::LineRenderer* line = row.lineRenderer.Get();
        if (!line) continue;
        std::vector<engine::Color> colours;
        std::vector<float> positions;
        for (const auto& [position, markerIdx] : GradientKeys(row.startFromIdx, row.count))
        {
            const ItemAnim* anim = AnimOf(markerIdx);
            colours.push_back(anim && anim->isSelected ? open : closed);
            positions.push_back(position);
        }
        if (!colours.empty()) DrawingUtils::SetLineColors(*line, colours, positions);
    }
}

// An index of -1 is fine, since MarkerAt answers it with null. SetScoreStar relies on this when
// nothing is suggested.
void LessonScoreStars::StopPulse(int markerIdx)
{
    if (engine::Object* marker = MarkerAt(markerIdx))
        if (auto* button = marker->GetComponent<ButtonS>()) button->StopPingPong();
}

// Counts from the stored results and not from the markers, so the number is right even if
// SetScoreStar has not run since a task was finished.
int LessonScoreStars::DoneTasksCount()
{
    doneTasksCount = 0;
    if (lesson)
        for (std::size_t i = 0; i < scoreStars.size() && i < tasksHasStars.size(); ++i)
            if (const Task* task = lesson->GetTaskByIndex(tasksHasStars[i]))
                if (const TaskResult* result = LessonResult::GetTaskResult(task); result && result->IsDone())
                    ++doneTasksCount;
    return doneTasksCount;
}

// Keeps a null for a marker that no longer exists, so a position in this list is still a marker
// index. GetStarsObjWithScore drops such entries, and its positions are not marker indices.
std::vector<engine::Object*> LessonScoreStars::Markers() const
{
    std::vector<engine::Object*> markers;
    for (const auto& handle : scoreStars)
        markers.push_back(handle.Get());
    return markers;
}

std::vector<engine::Object*> LessonScoreStars::GetStarsObjWithScore() const
{
    std::vector<engine::Object*> markers;
    for (const auto& handle : lstStarsWithScore)
        if (engine::Object* marker = handle.Get()) markers.push_back(marker);
    return markers;
}

engine::Object* LessonScoreStars::Selector() const
{
    return selector.Get();
}

// Gives null for an index out of range, -1 included, and for a marker that has been destroyed.
// Most methods here lean on this instead of checking the range themselves.
engine::Object* LessonScoreStars::MarkerAt(int markerIdx) const
{
    if (markerIdx < 0 || markerIdx >= static_cast<int>(scoreStars.size())) return nullptr;
    return scoreStars[static_cast<std::size_t>(markerIdx)].Get();
}

// Also null for a marker that has not yet had a status, because UpdateTaskMarkerWithTask is what
// adds the ItemAnim.
ItemAnim* LessonScoreStars::AnimOf(int markerIdx) const
{
    engine::Object* marker = MarkerAt(markerIdx);
    return marker ? marker->GetComponent<ItemAnim>() : nullptr;
}

// ---- taps ----

void LessonScoreStars::OnScoreStarClick(int starIdx)
{
    engine::Object* marker = MarkerAt(starIdx);
    ItemAnim* anim = AnimOf(starIdx);
    if (!marker || !anim) return;
    // A framed marker is locked and will not open, except in developer mode, which opens any
    // marker that has an ItemAnim.
    const bool openable = (anim->tag1 != iconFrame && anim->isSelected) || Settings::DeveloperMode();
    if (openable)
    {
        const int taskIdx = anim->itemId;
        // In the star style, a tap on the task that was opened last enlarges its star and does not
        // request the task again.
        if (!starsWoScoresStyle && taskIdx == taskIdxLast)
        {
            SetZoomEffectForStar(taskIdx);
            return;
        }
        LessonScreenEvents::goToTaskRequested.Raise(taskIdx, true, true, TransitionMode::Norm, true);
        taskIdxLast = taskIdx;
        SetOutlineOfStarByIdx(starIdx);
        return;
    }
    // A locked marker answers with a shake, so the tap does not go unnoticed.
    ShakeMarker(*marker);
}

void LessonScoreStars::OnOptionalScoreStarClick(int starIdx)
{
    // The negative test has to come first: cast to an unsigned type, -1 would become a huge
    // number.
    if (starIdx < 0 || static_cast<std::size_t>(starIdx) >= optStars.size()) return;
    engine::Object* marker = optStars[static_cast<std::size_t>(starIdx)].Get();
    ItemAnim* anim = marker ? marker->GetComponent<ItemAnim>() : nullptr;
    if (!marker || !anim) return;
    if (anim->tag1 != iconFrame || Settings::DeveloperMode())
    {
        LessonScreenEvents::goToTaskRequested.Raise(anim->itemId, true, true, TransitionMode::Norm, true);
        return;
    }
    ShakeMarker(*marker);
}

// Entries line up with the optional markers' button ids; one that no longer exists is null.
std::vector<engine::Object*> LessonScoreStars::OptionalMarkers() const
{
    std::vector<engine::Object*> markers;
    markers.reserve(optStars.size());
    for (const auto& marker : optStars)
        markers.push_back(marker.Get());
    return markers;
}

// Builds the panel once; later calls do nothing as long as it exists. A row without markers gets
// none, since the optional markers are placed over the row's own.
void LessonScoreStars::SetOptionalTasksPanel(float scoreStarsAreaHeight)
{
    if (optionalTasksPanel || scoreStars.empty()) return;
    if (engine::Object* panel = CreateOptionalTasksPanel(scoreStarsAreaHeight)) optionalTasksPanel = panel;
}

// Builds a full-width panel that waits beyond the right screen edge, with one small marker per
// visible optional task. h is the height of the row it covers, to which the icon's height and a
// padding are added.
engine::Object* LessonScoreStars::CreateOptionalTasksPanel(float h)
{
    engine::Object* holder = scoreResults.Get();
    if (!holder || !lesson || !lesson->tasks) return nullptr;
    const float W = ScreenWidth;
    const float H = ScreenHeight;
    const float p = padding;

    // The bonus icon: a star in its yellow button, the panel's handle.
    engine::Object* icon = TaskUtils::CreateSpriteFromCollection(
        "optIcon", nullptr, {64.0f, 64.0f}, markerCollectionLine, "starIcon", 0.0f, 4, false, true);
    const engine::Vec2 iconSize = icon ? engine::BoxCollider::SizeXY(icon) : engine::Vec2(0.0f);
    if (icon) Tint(*icon, ColorUtils::Theme(PelluviaColors::Yellow));

    auto texture = engine::Texture::Solid(4, 4, {0.0f, 0.0f, 0.0f, 0.6f});
    texture->filterMode = engine::FilterMode::Point;
    const float pw = W + p;
    const float ph = iconSize.y + p + h;
    engine::Object* panel = TaskUtils::CreateSpriteQuad(texture, {pw, ph});
    if (!panel)
    {
        // The icon has no parent yet, so it would be left behind if the panel failed.
        if (icon) TaskUtils::DestroyTrf(icon);
        return nullptr;
    }
    panel->SetName("optionalTasksPanel");
    panel->SetParent(holder, false);
    // Sets the panel's lower edge on top of the navigation bar, with y 0 at mid-screen. For a
    // screen height of 20, a panel height of 6 and a bar of 1 this is 3 + 1 - 10 = -6, and the
    // lower edge is at -9, one unit above the screen's bottom.
    const float y0 = ph / 2.0f + NaviBarHeight() - H / 2.0f;
    // The markers are placed with the panel where it shows, so that shown they stand over theirs.
    panel->SetLocalPosition({0.0f, y0, -10.0f});
    auto* box = panel->GetComponent<engine::BoxCollider>();
    if (!box) box = &panel->AddComponent<engine::BoxCollider>();
    box->size = {pw, ph, 0.0f};

    if (icon)
    {
        icon->SetParent(panel, false);
        // Centred on the panel's left edge, so half of the icon sticks out and can still be
        // grabbed when the panel is hidden.
        icon->SetLocalPosition({-pw / 2.0f, ph / 2.0f - iconSize.y / 2.0f, -10.0f});
    }
    if (IPelText* text = UTextCreate::CreateUiTextGO(panel, "panelText", false))
    {
        text->SetAlignment(4);
        text->SetTextContainerSize({W - iconSize.x, iconSize.y / 2.0f});
        text->FontSize(40.0f, 15.0f);
        text->SetShadow(PelluviaController::defaultBlackColor, {0.0f, 0.0f});
        text->SetColor(ColorUtils::Theme(PelluviaColors::White));
        text->SetText(Localization::Translate("BonusGame"));
        text->Object().SetLocalPosition({p, ph / 2.0f - iconSize.y / 2.0f, -1.0f});
    }

    // One marker per visible optional task, above the marker of the last starred task before it.
    engine::Object* templ = CreateMarkerTemplate();
    if (templ)
    {
        int previousBase = -1;
        engine::Vec3 previousAt{0.0f};
        const auto& tasks = *lesson->tasks;
        for (std::size_t t = 0; t < tasks.size(); ++t)
        {
            const Task* task = tasks[t].get();
            if (!task || !task->isOptional || !task->isVisible) continue;
            int base = -1;
            // Keeps the last starred task that comes before the optional one: with starred tasks
            // 0, 2 and 5, optional task 3 belongs to the marker at index 1.
            for (std::size_t k = 0; k < tasksHasStars.size(); ++k)
                if (tasksHasStars[k] < static_cast<int>(t)) base = static_cast<int>(k);
            engine::Object* under = base >= 0 ? MarkerAt(base) : nullptr;
            // An optional task ahead of the first starred one has no marker to stand over and gets
            // none.
            if (!under) continue;
            engine::Object& marker = GetWorld().Instantiate(*templ, panel);
            marker.SetName("optStar" + std::to_string(optStars.size()));
            marker.SetLocalScale(0.4f * under->LocalScale());
            // Laid out by the marker's drawn size, not its widened tap area.
            const engine::Vec2 size = drawnMarkerSize;
            auto* collider = marker.GetComponent<engine::BoxCollider>();
            if (!collider) collider = &marker.AddComponent<engine::BoxCollider>();
            if (const auto* underBox = under->GetComponent<engine::BoxCollider>())
                collider->size = underBox->size;
            engine::Vec3 at = under->Position() + engine::Vec3(0.0f, size.y / 2.0f + p, 0.0f);
            // Several optional tasks after the same starred one line up to the right. With a drawn
            // width of 1.0 and a padding of 0.1, the next marker is 0.4 + 0.1 = 0.5 further on.
            if (base == previousBase) at.x = previousAt.x + 0.4f * size.x + p;
            marker.SetPosition(at);
            const engine::Vec3 local = marker.LocalPosition();
            // The position was set in world space; this puts the depth back to a fixed step in
            // front of the panel.
            marker.SetLocalPosition({local.x, local.y, -1.0f});
            previousBase = base;
            previousAt = at;
            ButtonS& button = marker.AddComponent<ButtonS>();
            // Taken before the marker is appended below, so the id equals the index it will have
            // in optStars.
            button.SetId(static_cast<int>(optStars.size()));
            button.SetScaleDef(marker.LocalScale().y);
            button.SubscribeOnButtonClick(*this, [this](int id) { OnOptionalScoreStarClick(id); });
            button.DoPingPong(pulseStrength, -1);
            UpdateTaskMarkerWithTask(marker, *task, false, -1);
            // UpdateTaskMarkerWithTask does not set itemId, and OnOptionalScoreStarClick needs it
            // to know which task to open.
            if (ItemAnim* anim = marker.GetComponent<ItemAnim>()) anim->itemId = static_cast<int>(t);
            optStars.emplace_back(&marker);
        }
        TaskUtils::DestroyTrf(templ);
    }

    shownPanelXpos = 0.0f;
    // Puts the panel's left edge on the right screen edge. With a width of 10 and a panel of 10.2
    // the centre is at 5.1 + 5 = 10.1 and the left edge at 5.0, so just the left half of the icon
    // can be seen.
    hiddenPanelXpos = pw / 2.0f + W / 2.0f;
    // Moved out of sight only now, because the markers took their world positions from the row
    // while the panel stood where it shows.
    panel->SetLocalPosition({hiddenPanelXpos, y0, -10.0f});
    optState = PanelState::Hidden;
    return panel;
}

// Handles one frame of dragging: a press on the panel or its icon grabs it, holding moves it, and
// a release slides it open or shut by the direction of the drag. Positions are compared in world
// units.
void LessonScoreStars::OptionalPanelDragStep()
{
    engine::Object* panel = optionalTasksPanel.Get();
    if (!panel) return;
    const engine::Camera* camera = GetWorld().MainCamera();
    const engine::Vec3 screen = InputS::mousePosition();
    const float pointerX = camera ? camera->ScreenToWorldPoint(screen).x : screen.x;
    engine::TweenManager& tweens = engine::TweenManager::Of(*panel);
    if (InputS::GetMouseButtonDown(0) && camera)
        if (const engine::Physics* physics = GetWorld().GetSystem<engine::Physics>())
            for (const engine::RaycastHit& hit :
                 physics->RaycastAll(camera->ScreenPointToRay({screen.x, screen.y}), 1000.0f))
            {
                // A ray hit counts if the object's name contains either name; other objects under
                // the pointer are passed over and the search goes on.
                const std::string& name = hit.object ? hit.object->Name() : std::string();
                if (name.find("optionalTasksPanel") == std::string::npos &&
                    name.find("optIcon") == std::string::npos)
                    continue;
                optMouseDragStartedPosX = pointerX;
                // The distance from the panel's centre to the grab point, which keeps the panel
                // from jumping to centre itself under the pointer.
                optDragObjShiftPosX = pointerX - panel->Position().x;
                optDragBegan = true;
                // A slide still under way is stopped, or it would pull against the finger.
                tweens.Kill(*panel, false);
                break;
            }
    if (InputS::GetMouseButtonUp(0) && optDragBegan)
    {
        // Positive when the pointer has moved left: from 4 to 1 gives 3 and opens the panel. A
        // release without movement starts no slide.
        const float shift = optMouseDragStartedPosX - pointerX;
        const bool show = shift > 0.0f;
        if (shift != 0.0f)
        {
            optState = show ? PanelState::Showing : PanelState::Hiding;
            // The slide may end after the row is gone, so the callback holds a handle and checks
            // it.
            engine::Handle<LessonScoreStars> self(*this);
            const engine::Vec3 at = panel->LocalPosition();
            tweens
                .LocalMove(*panel, {show ? shownPanelXpos : hiddenPanelXpos, at.y, at.z},
                           optPanelSlideSeconds)
                .SetEase(engine::Ease::InOutSine)
                .OnComplete(
                    [self, show]
                    {
                        if (LessonScoreStars* row = self.Get())
                            row->optState = show ? PanelState::Shown : PanelState::Hidden;
                    });
        }
        optDragBegan = false;
        optIsDragging = false;
        optMouseDragStartedPosX = pointerX;
        return;
    }
    if (optDragBegan && InputS::GetMouseButton(0))
    {
        const float shift = optMouseDragStartedPosX - pointerX;
        // Movements up to a tenth of the padding are ignored, so a slightly unsteady press does
        // not shift the panel. The second test stops it from being dragged on once its centre has
        // reached the left screen edge.
        if (std::abs(shift) > 0.1f * padding && panel->LocalPosition().x > -ScreenWidth / 2.0f)
        {
            optIsDragging = true;
            const engine::Vec3 at = panel->Position();
            panel->SetPosition({pointerX - optDragObjShiftPosX, at.y, at.z});
        }
    }
}

void LessonScoreStars::ShakeMarker(engine::Object& marker)
{
    engine::TweenManager& tweens = engine::TweenManager::Of(marker);
    // A shake still running is finished first, so fast taps do not start the next one from a
    // distorted scale.
    tweens.Complete(marker, false);
    // The marker can be destroyed before the shake ends, so the callback goes through a handle.
    const engine::Handle<engine::Object> shaken = &marker;
    tweens.ShakeScale(marker, 0.6f, engine::Vec3{1.0f}, 10, 90.0f, true)
        .OnComplete(
            [shaken]
            {
                if (engine::Object* object = shaken.Get()) object->SetLocalScale(engine::Vec3{1.0f});
            });
}

// ---- outlines, zoom and effects ----

void LessonScoreStars::SetOutlineOfStarByIdx(int selectIdx)
{
    if (scoreStars.empty()) return;
    const engine::Color selected = ColorUtils::Theme(PelluviaColors::ThumbSelectedBorder);
    for (std::size_t i = 0; i < scoreStars.size(); ++i)
    {
        engine::Object* marker = scoreStars[i].Get();
        if (!marker) continue;
        // The line style shows selection on the circle itself, the star style on a separate frame
        // child. A star without that child is skipped.
        engine::Object* target = starsWoScoresStyle ? marker : marker->FindChild("Outline");
        if (!target) continue;
        if (static_cast<int>(i) == selectIdx)
            Tint(*target, selected);
        else if (starsWoScoresStyle)
        {
            // itemColor is the resting colour stored with the last status, which takes the
            // selection off the other markers.
            if (const ItemAnim* anim = marker->GetComponent<ItemAnim>()) Tint(*target, anim->itemColor);
        }
        else
            Tint(*target, isOutlineFadeColor ? engine::Color{fadeColor, fadeColor, fadeColor, 1.0f}
                                             : ColorUtils::Theme(PelluviaColors::ThumbBorder));
    }
}

// Works for the line style alone, and a task index without a marker is ignored.
void LessonScoreStars::SetOutlineOfStarByTaskIdx(int taskIdx)
{
    if (!starsWoScoresStyle) return;
    const auto found = taskIdxs.find(taskIdx);
    if (found != taskIdxs.end()) SetOutlineOfStarByIdx(found->second);
}

// Puts emphasis on one task's marker: the line style moves the selector there, the star style
// enlarges the star itself. In the line style a task index without a marker, such as -1, shrinks
// the selector away and gives the rings their status colours back.
void LessonScoreStars::SetZoomEffectForStar(int taskIdx)
{
    if (scoreStars.empty()) return;
    const auto found = taskIdxs.find(taskIdx);
    engine::Object* sel = selector.Get();
    if (found != taskIdxs.end())
    {
        engine::Object* marker = MarkerAt(found->second);
        if (!marker) return;
        if (starsWoScoresStyle)
        {
            if (!sel) return;
            const engine::Vec3 at = marker->LocalPosition();
            engine::TweenManager::Of(*sel).Scale(*sel, 1.0f, 0.3f);
            engine::TweenManager::Of(*sel).LocalMove(*sel, {at.x, at.y, selectorZPos}, 0.3f);
        }
        else
        {
            engine::TweenManager& tweens = engine::TweenManager::Of(*marker);
            // Ends any tween on the star, such as the short reset to scale 1, so that two do not
            // compete for its scale.
            tweens.Kill(*marker);
            tweens.Scale(*marker, scaleOnSelect, 0.1f);
            const engine::Vec3 at = marker->LocalPosition();
            // The resting depth is -0.4 paddings; going to -0.6 puts the enlarged star in front of
            // neighbours it may cover.
            marker->SetLocalPosition({at.x, at.y, -0.6f * padding});
            Tint(*marker, {1.0f, 1.0f, 1.0f, 1.0f});
        }
        return;
    }
    if (!starsWoScoresStyle) return;
    if (sel) engine::TweenManager::Of(*sel).Scale(*sel, engine::Vec3(nearZeroVector), 0.3f);
    for (const auto& handle : scoreStars)
        if (engine::Object* marker = handle.Get())
            if (const ItemAnim* anim = marker->GetComponent<ItemAnim>())
                if (auto* line = marker->GetComponent<engine::LineRenderer>())
                    DrawingUtils::SetLineColors(
                        *line, ColorUtils::Theme(anim->isSelected ? PelluviaColors::ThumbBorder
                                                                  : PelluviaColors::TaskUncovered));
}

// Marks the task now being played. The reset comes first, so the earlier marker loses its emphasis
// even if the new task index has no marker.
void LessonScoreStars::SetEffectForCurrentTaskStar(int taskIdx, bool isScoreAnim, bool)
{
    ResetEffectsForStars();
    const auto found = taskIdxs.find(taskIdx);
    if (found == taskIdxs.end()) return;
    engine::Object* marker = MarkerAt(found->second);
    if (!marker) return;
    taskIdxLast = taskIdx;
    // AnimHelperUpdate compares its suggestion with this index, so the hand does not point at the
    // task already selected.
    selectedIdx = found->second;
    if (starsWoScoresStyle)
    {
        Tint(*marker, ColorUtils::Theme(PelluviaColors::TaskHighlight));
        return;
    }
    engine::TweenManager::Of(*marker).Scale(*marker, scaleOnSelect, 0.2f);
    const Task* task = lesson ? lesson->GetTaskByIndex(taskIdx) : nullptr;
    // The routine is kept so that ResetEffectsForStars can stop a score that is still counting.
    _SetIncreaseScoreCo =
        StartRoutine(_SetIncreaseScore(found->second, task ? task->points : 0, 0.7f, isScoreAnim));
}

void LessonScoreStars::ResetEffectsForStars()
{
    if (scoreStars.empty()) return;
    if (starsWoScoresStyle)
    {
        for (const auto& handle : scoreStars)
            if (engine::Object* marker = handle.Get())
                if (const ItemAnim* anim = marker->GetComponent<ItemAnim>()) Tint(*marker, anim->itemColor);
        return;
    }
    // Stopped before the stars are reset; a count left running would go on writing to a star that
    // is no longer current.
    StopRoutine(_SetIncreaseScoreCo);
    for (const auto& handle : scoreStars)
    {
        engine::Object* marker = handle.Get();
        if (!marker) continue;
        engine::TweenManager& tweens = engine::TweenManager::Of(*marker);
        tweens.Kill(*marker);
        tweens.Scale(*marker, 1.0f, 0.01f);
        const engine::Vec3 at = marker->LocalPosition();
        marker->SetLocalPosition({at.x, at.y, -0.4f * padding});
        Tint(*marker, isFadeColor ? engine::Color{fadeColor, fadeColor, fadeColor, 1.0f}
                                  : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    }
}

// Counts the star's score up in five equal steps: 10 points in 0.7 seconds show 2, 4, 6, 8 and 10,
// with 0.14 seconds after each. Without isScoreAnim the waits still pass but the text is left
// alone. The marker is looked up anew at each step, since it may vanish during a wait.
engine::Routine LessonScoreStars::_SetIncreaseScore(int starIdx, int score, float duration, bool isScoreAnim)
{
    constexpr int steps = 5;
    const float stepTime = duration / steps;
    const float stepValue = static_cast<float>(score) / steps;
    for (int j = 1; j <= steps; ++j)
    {
        if (isScoreAnim)
            if (engine::Object* marker = MarkerAt(starIdx))
                if (IPelText* text = IPelText::Of(marker->FindChild("Text")))
                    text->SetText(std::string_view(std::to_string(static_cast<int>(stepValue * j))));
        co_await engine::WaitSeconds(LessIfTest(stepTime));
    }
    co_await engine::WaitSeconds(LessIfTest(0.4f));
    // Clears the stored routine at its own end, so it no longer refers to a finished count.
    _SetIncreaseScoreCo = {};
}

// ---- the idle hand ----

float LessonScoreStars::Now() const
{
    return static_cast<float>(GetWorld().GetTime().time);
}

// Picks the first grey marker whose task is not in the player's list of tasks left undone in the
// auto test, or -1 if there is none. The player data comes back through the struct passed with the
// event.
int LessonScoreStars::suggestedStar() const
{
    LessonScreenEvents::Player player;
    LessonScreenEvents::playerAsked.Raise(player);
    for (std::size_t i = 0; i < scoreStars.size(); ++i)
    {
        const ItemAnim* anim = AnimOf(static_cast<int>(i));
        if (!anim || anim->tag1 != iconGray) continue;
        const auto& undone = player.notDoneTasksAutoTest;
        if (std::find(undone.begin(), undone.end(), anim->taskId) == undone.end()) return static_cast<int>(i);
    }
    return -1;
}

// A marker carrying this task id wins whatever its state; if there is none, the usual suggestion
// applies.
int LessonScoreStars::suggestedStarFromTaskId(int taskId) const
{
    for (std::size_t i = 0; i < scoreStars.size(); ++i)
        if (const ItemAnim* anim = AnimOf(static_cast<int>(i)); anim && anim->taskId == taskId)
            return static_cast<int>(i);
    return suggestedStar();
}

void LessonScoreStars::AnimHelperInit()
{
    // Hiding also sets both timers to the present, so the waits start over after each status
    // refresh.
    AnimHelperHide();
    helperShowDelaysIdx = 0;
    // In jump mode AnimHelperUpdate skips both waits, and AnimHelperShow uses a different command
    // sequence.
    jumpingToTask = jumpToTaskId > 0;
}

void LessonScoreStars::AnimHelperHide()
{
    helperShown = false;
    timeSinceLastTouch = Now();
    timeSinceLastHelper = Now();
    // The hand is fetched only if one exists, as there is nothing to stop otherwise.
    if (HandHelper::IsInstance())
        if (HandHelper* hand = HandHelper::Instance()) hand->AnimHelperStop(false);
}

// Sends the hand to marker id, or to the home button for -1. The latter is accepted just in an
// auto test on a row that displays the lesson info. Returns false if the hand was not shown.
bool LessonScoreStars::AnimHelperShow(int id)
{
    TaskScreenEvents::Scene scene;
    TaskScreenEvents::sceneAsked.Raise(scene);
    if ((id == -1 && !(Settings::AutoTest() && isDisplayLessonInfo)) || scene.devPanelShown) return false;
    HandHelper* hand = HandHelper::Instance();
    if (!hand) return false;
    helperShown = true;
    hand->Show({-100.0f, -100.0f, handPosZ}, engine::Vec3{0.0f});

    engine::Vec3 target{0.0f};
    ButtonS* button = nullptr;
    if (id == -1)
    {
        LessonScreenEvents::Player player;
        LessonScreenEvents::playerAsked.Raise(player);
        target = player.homeButtonDefPos;
    }
    else if (engine::Object* marker = MarkerAt(id))
    {
        button = marker->GetComponent<ButtonS>();
        target = marker->Position();
    }
    std::string commands = "move1(0.5);call(ping);cli(0.2);";
    if (!jumpingToTask)
    {
        commands = "move1(0.5);clreal(0.1);";
        if (button) commands += "call(ping);pause(0.2);move2(0.2);call(pong)";
    }
    // The command sequence runs on after this method returns, so the button is held by a handle
    // and looked up when the "ping" word arrives.
    const engine::Handle<ButtonS> pinged = button;
    hand->AnimHelper({target.x, target.y, 0.0f}, {target.x, target.y - 0.5f * HandHelper::Size().y, 0.0f},
                     engine::Vec3{0.0f}, commands, false,
                     [pinged](const std::string& word)
                     {
                         if (word != "ping") return;
                         if (ButtonS* pulsed = pinged.Get()) pulsed->DoPingPong(1.5f, 2);
                     });
    return true;
}

void LessonScoreStars::AnimHelperUpdate(const LessonScreenEvents::Player& player)
{
    const float now = Now();
    // Any press, key or touch restarts the idle wait, and a hand already on show disappears at
    // once.
    if (InputS::GetMouseButtonDown(0) || InputS::GetMouseButton(0) || GetWorld().GetInput().AnyKeyDown() ||
        GetWorld().GetInput().TouchCount() > 0)
    {
        timeSinceLastTouch = now;
        if (helperShown) AnimHelperHide();
    }
    const BibleHintPanel* bible = BibleHintPanel::IsInstance() ? BibleHintPanel::Instance() : nullptr;
    const bool mayShow =
        (!starsWoScoresStyle || player.showingLessonInfo || player.showingResult || player.naviPanelShown) &&
        (!bible || bible->IsPanelHidden()) && !helperShown && player.lessonSceneActive;
    if (mayShow)
    {
        if (DialogM::isShown()) return;
        // Two waits must both have passed: the first delay since the last touch, and the current
        // delay since the hand was last shown or hidden. A jump skips both.
        if (!jumpingToTask &&
            (now <= timeSinceLastTouch + helperShowDelays[0] ||
             now <= timeSinceLastHelper + helperShowDelays[static_cast<std::size_t>(helperShowDelaysIdx)]))
            return;
        const int id = suggestedStarFromTaskId(jumpToTaskId);
        // The marker already selected is not pointed at. The timers stay as they are, so the check
        // repeats in the next frame.
        if (id == selectedIdx && id != -1) return;
        timeSinceLastHelper = now;
        AnimHelperShow(id);
        // Moves on to the next entry of the delay table after each hint on a marker. The index
        // stops at 4, so the table needs at least five entries.
        if (id >= 0 && helperShowDelaysIdx < 4) ++helperShowDelaysIdx;
        // The requested jump is used up by one hint; later ones follow the ordinary suggestion.
        jumpToTaskId = 0;
        return;
    }
    // Reached while the hand is up or while showing it is not allowed. Four seconds after the last
    // hint the hand goes away, and hiding it restarts both timers.
    if (now > timeSinceLastHelper + 4.0f) AnimHelperHide();
}

void LessonScoreStars::Update()
{
    LessonScreenEvents::Player player;
    LessonScreenEvents::playerAsked.Raise(player);
    // The markers have no dependable status before isLoaded is set, and a paused row takes neither
    // panel drags nor hints.
    if (player.loadingIndicatorActive || !isLoaded || _pause) return;
    OptionalPanelDragStep();
    AnimHelperUpdate(player);
}

void LessonScoreStars::OnDestroy()
{
    // A jump still pending ends together with the row.
    jumpToTaskId = 0;
}

} // namespace pelluvia
