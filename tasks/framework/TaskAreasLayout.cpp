/*
 * Turns a task's list of screen areas into placements stacked from the top of the screen down.
 * Heights start as percentages, which WithDefaults or WithDefaultSplit complete; ToSceneUnits
 * converts them once, and Compute then needs scene units. The merge methods and KeepAboveFloor
 * work later, on built objects, where the box collider holds the size. FitPicture stands apart and
 * only scales a picture to a given space.
 */
#include "tasks/framework/TaskAreasLayout.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "settings/GpuSpeed.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace pelluvia
{

namespace
{

Task::Area MakeArea(Task::AreaType type, std::string name, float heightPercent, engine::Color bg)
{
    Task::Area area;
    area.areaType = type;
    area.name = std::move(name);
    area.rect.height = heightPercent;
    area.bgColor = bg;
    return area;
}

std::vector<Task::Area> Defaults(bool story, float safeAspect)
{
    std::vector<Task::Area> areas;
    const float bubble = story ? (safeAspect > 0.0f && 1.0f / safeAspect > 1.5f ? 16.0f : 8.0f) : 14.0f;
    areas.push_back(MakeArea(Task::AreaType::Title, "bubble", bubble,
                             story ? engine::Color{0.2f, 0.2f, 0.2f, 0.3f} : engine::Color{1, 1, 1, 0.85f}));
    areas.push_back(MakeArea(Task::AreaType::Work, "work", 30.0f, engine::Color{1, 1, 1, 0}));
    if (!story) areas.push_back(MakeArea(Task::AreaType::Work, "work2", 30.0f, engine::Color{1, 1, 1, 0.1f}));
    return areas;
}

} // namespace

// Works on a copy, so the task keeps its own list. A lone "bubble" becomes the title and gains a
// work area that fills up to 90 percent: a bubble of 20 gets 70. Any other list is returned
// unchanged.
std::vector<Task::Area> TaskAreasLayout::WithDefaults(const Task& task, float safeAspect)
{
    std::vector<Task::Area> areas = task.areas;
    if (areas.empty())
    {
        areas = Defaults(task.isAnimatedStory, safeAspect);
    }
    else if (areas.size() == 1 && areas[0].name == "bubble")
    {
        areas[0].areaType = Task::AreaType::Title;
        areas.push_back(
            MakeArea(Task::AreaType::Work, "work", 90.0f - areas[0].rect.height, engine::Color{1, 1, 1, 0}));
    }
    return areas;
}

// Divides the space under the first area between two work areas. With 90 filled, a title of 14 and
// workPercent 40, the second gets 36. At least 10 is kept for it, so the sum can exceed
// filledPercent. Areas beyond the third are left out of the result.
std::vector<Task::Area> TaskAreasLayout::WithDefaultSplit(const Task& task, float safeAspect,
                                                          float filledPercent, float workPercent)
{
    std::vector<Task::Area> areas = WithDefaults(task, safeAspect);
    if (areas.size() < 2) return areas;
    Task::Area work = areas[1];
    // With only two areas given, the second work area copies the look of the first.
    Task::Area work2 = areas.size() > 2 ? areas[2] : work;
    work2.name = "work2";
    work.rect.height = workPercent;
    work2.rect.height = std::max(filledPercent - areas.front().rect.height - workPercent, 10.0f);
    return {areas.front(), work, work2};
}

// Compares with the defaults of a task that is not a story, in percent, so it must get the list as
// it was before ToSceneUnits. Exact comparison of the heights works because untouched defaults
// come from the same constants.
bool TaskAreasLayout::AreDefaults(const std::vector<Task::Area>& areas)
{
    const std::vector<Task::Area> defaults = Defaults(false, 0.0f);
    if (areas.size() != defaults.size()) return false;
    for (std::size_t k = 0; k < areas.size(); ++k)
    {
        const Task::Area& a = areas[k];
        const Task::Area& d = defaults[k];
        if (a.name != d.name || a.areaType != d.areaType || a.rect.height != d.rect.height ||
            a.bgColor != d.bgColor || a.areaWidth != d.areaWidth || !a.areaImagePath.empty())
            return false;
    }
    return true;
}

// Stretches the upper box down to the foot of the lower one and deactivates the lower object. With
// centres at 100 and -150 and both heights 200, the span is 200 to -250, so the height becomes 450
// and the centre moves down by 125 to -25. On false nothing has been changed.
bool TaskAreasLayout::MergeWorkAreas(engine::Object& work, engine::Object& work2)
{
    auto* workBox = work.GetComponent<engine::BoxCollider>();
    const auto* work2Box = work2.GetComponent<engine::BoxCollider>();
    if (!workBox || !work2Box) return false;
    const float top = work.Position().y + workBox->size.y / 2.0f;
    const float bottom = work2.Position().y - work2Box->size.y / 2.0f;
    if (top <= bottom) return false;
    const float grown = top - bottom;
    const engine::Vec3 at = work.LocalPosition();
    work.SetLocalPosition({at.x, at.y - (grown - workBox->size.y) / 2.0f, at.z});
    workBox->size.y = grown;
    work2.SetActive(false);
    return true;
}

// taskAreas is the task's list in percent and decides whether merging is allowed; built holds the
// created objects. Each oArea used here must point to an engine::Object, because it is cast
// without a check.
bool TaskAreasLayout::MergeDefaultWorkAreas(const std::vector<Task::Area>& taskAreas,
                                            std::vector<Task::Area>& built)
{
    if (!AreDefaults(taskAreas)) return false;
    Task::Area* work = nullptr;
    Task::Area* work2 = nullptr;
    for (Task::Area& area : built)
    {
        if (area.name == "work" && area.oArea) work = &area;
        if (area.name == "work2" && area.oArea) work2 = &area;
    }
    if (!work || !work2) return false;
    auto& workObject = *static_cast<engine::Object*>(work->oArea);
    if (!MergeWorkAreas(workObject, *static_cast<engine::Object*>(work2->oArea))) return false;
    // Keeps the stored height equal to the enlarged box.
    work->rect.height = engine::BoxCollider::SizeXY(&workObject).y;
    return true;
}

// After the merge, lowers the work area's foot to floorY while the top stays put: from -250 to
// -400 adds 150 to the height and moves the centre down by 75. The result is true once the merge
// is done, even if no stretching was needed.
bool TaskAreasLayout::MergeDefaultWorkAreasDownTo(const std::vector<Task::Area>& taskAreas,
                                                  std::vector<Task::Area>& built, float floorY)
{
    if (!MergeDefaultWorkAreas(taskAreas, built)) return false;
    for (Task::Area& area : built)
    {
        if (area.name != "work" || !area.oArea) continue;
        auto& work = *static_cast<engine::Object*>(area.oArea);
        // Not checked for null, because the merge above succeeds only when this collider exists.
        auto* box = work.GetComponent<engine::BoxCollider>();
        const float bottom = work.Position().y - box->size.y / 2.0f;
        if (floorY >= bottom) break;
        const engine::Vec3 at = work.LocalPosition();
        work.SetLocalPosition({at.x, at.y - (bottom - floorY) / 2.0f, at.z});
        box->size.y += bottom - floorY;
        area.rect.height = box->size.y;
        break;
    }
    return true;
}

float TaskAreasLayout::StretchFloorY()
{
    // Infinity stands for no floor: MergeDefaultWorkAreasDownTo then does not stretch, and
    // KeepAboveFloor leaves the area alone.
    if (!PelluviaController::IsNewNavi) return std::numeric_limits<float>::infinity();
    return PelluviaController::NaviBarTopYPos() + PelluviaController::padding;
}

// Cuts off the part of the box under the floor. With the floor at -300, a box from -400 to -100
// shrinks to a height of 200 and its centre rises by 50.
bool TaskAreasLayout::KeepAboveFloor(engine::Object& area, float floorY)
{
    auto* box = area.GetComponent<engine::BoxCollider>();
    if (!box || !std::isfinite(floorY)) return false;
    const float foot = area.Position().y + box->center.y - box->size.y / 2.0f;
    const float top = foot + box->size.y;
    if (foot >= floorY) return false;
    const engine::Vec3 at = area.LocalPosition();
    // A box entirely under the floor cannot be cut, so it is moved up whole until its foot is on
    // the floor.
    if (top <= floorY)
    {
        area.SetLocalPosition({at.x, at.y + floorY - foot, at.z});
        return true;
    }
    area.SetLocalPosition({at.x, at.y + (floorY - foot) / 2.0f, at.z});
    box->size.y = top - floorY;
    return true;
}

// Must run once per list, since a second run would scale the heights again: 14 percent of 1000
// becomes 140.
void TaskAreasLayout::ToSceneUnits(std::vector<Task::Area>& areas, float screenHeight)
{
    for (Task::Area& area : areas)
    {
        area.rect.height = area.rect.height * screenHeight / 100.0f;
        // A font effect without a colour takes the inverse of the font colour, so that it stands
        // out: (1, 1, 0) gives (0, 0, 1). Without a font colour there is nothing to invert.
        if (area.itemsFontEffectType != "normal" && ColorUtils::IsClear(area.itemsFontEffectColor) &&
            !ColorUtils::IsClear(area.fontColor))
            area.itemsFontEffectColor =
                engine::Color{1 - area.fontColor.r, 1 - area.fontColor.g, 1 - area.fontColor.b, 1};
    }
}

// Moves y down from the answer area's lower edge and gives each area its top from it. It also
// writes widths, work area names and the title's top back into areas.
TaskAreasLayout::Result TaskAreasLayout::Compute(std::vector<Task::Area>& areas,
                                                 const std::vector<bool>& hasPicture, const Metrics& m)
{
    Result out;
    const float h = m.screenHeight;
    const float w = m.screenWidth;
    const float a = m.answerAreaHeight;
    int blanks = 0;
    float sum = 0.0f;
    for (const Task::Area& area : areas)
    {
        if (area.areaType == Task::AreaType::Blank) ++blanks;
        sum += area.rect.height;
    }
    // With h = 1000, heights summing to 900, an answer area of 80, a bar of 40 and padding 10, the
    // need is 1022.5, so the layout is squeezed.
    out.squeezed = sum + a + m.naviBarHeight + m.padding / 4 > h;

    float y = h / 2 - a;
    float l = 0.0f;
    float d = 0.0f;
    bool firstWasBlank = false;
    bool titleSeen = false;
    int works = 0;
    const int n = static_cast<int>(areas.size());
    // Title and work areas lose l only when the layout has fewer than two blank areas.
    const auto lossOf = [&] { return blanks > 1 ? 0.0f : l; };

    for (std::size_t k = 0; k < areas.size(); ++k)
    {
        Task::Area& area = areas[k];
        // A hasPicture list shorter than areas is allowed; the rest count as having no picture.
        const bool picture = k < hasPicture.size() && hasPicture[k];
        const float width = area.areaWidth > 0.0f ? area.areaWidth * w / 100.0f : w;
        Placement place;
        // Skipped types get no placement, so this index is the way back to the area.
        place.index = k;
        place.areaType = area.areaType;
        switch (area.areaType)
        {
        case Task::AreaType::Work:
        {
            // The first work area has no number and the next is "work2", the names the merge
            // methods search for.
            const std::string suffix = works == 0 ? std::string() : std::to_string(works + 1);
            area.rect.width = width;
            place.objectName = "workArea" + suffix;
            place.areaName = "work" + suffix;
            place.top = y;
            place.plainSprite = !picture;
            // A picture's area loses the squeeze; the plain sprite keeps the full size.
            place.height = picture ? area.rect.height - lossOf() : area.rect.height;
            place.width = picture ? w : width;
            place.z = -10.0f;
            area.name = place.areaName;
            if (works == 0)
            {
                out.workAreaTopYpos = y;
                out.hasWorkArea = true;
            }
            y -= area.rect.height;
            ++works;
            break;
        }
        case Task::AreaType::Blank:
        {
            const float blankHeight = area.rect.height - (k == 0 ? 0.0f : l);
            place.objectName = "blankArea ";
            place.areaName = area.name;
            place.top = y;
            place.height = blankHeight;
            place.width = w;
            y -= blankHeight;
            if (k == 0 && a > 0.0f)
            {
                // A leading blank shares its space with the answer area. With a = 80 and a blank
                // of 60, d is -20 and y returns to h / 2 - a; the missing 20 is made up below.
                d = blankHeight - a;
                y += d >= 0.0f ? a - d : a + d;
                firstWasBlank = true;
            }
            break;
        }
        case Task::AreaType::Title:
        {
            // The loss is set once, at the first title, so earlier areas lose nothing. With a = 80
            // and four areas, none blank, l is 20. With two blanks it is 40 and only blanks give
            // it up. After a leading blank just the shortfall is shared: 20 over three areas gives
            // about 6.7 each.
            if (!titleSeen && out.squeezed && a > 0.0f && y < h / 2 && n > 1)
            {
                if (firstWasBlank)
                {
                    if (d < 0.0f) l = std::fabs(d) / static_cast<float>(blanks > 1 ? blanks - 1 : n - 1);
                }
                else
                    l = a / static_cast<float>(blanks > 1 ? blanks : n);
            }
            titleSeen = true;
            area.rect.width = width;
            // Spacing lowers the title and narrows it on both sides: a width of 600 with 20 leaves
            // 560.
            const float t = y - area.itemsSpacing.y;
            place.objectName = "bubbleArea ";
            place.areaName = area.name;
            place.top = t;
            place.height = area.rect.height - lossOf();
            place.width = width - 2 * area.itemsSpacing.x;
            place.z = -50.0f;
            out.bubleAreaSize = {place.width, place.height};
            area.rect.y = t;
            y = t - place.height;
            break;
        }
        default:
            continue;
        }
        out.placements.push_back(place);
    }
    return out;
}

// The leading digits of resolution give the picture folder's width, and the texture is scaled as
// if it came from the widest folder. This matters for Best alone, as the factor cancels out in the
// other modes. Text without leading digits leaves the pixels as they are.
engine::Vec2 TaskAreasLayout::FitPicture(Fit fit, engine::Vec2 s, engine::Vec2 texturePixels,
                                         std::string_view resolution)
{
    if (texturePixels.x <= 0.0f || texturePixels.y <= 0.0f) return s;
    int folderWidth = 0;
    std::from_chars(resolution.data(), resolution.data() + resolution.size(), folderWidth);
    const engine::Vec2 texture = folderWidth > 0
                                     ? texturePixels * (static_cast<float>(GpuSpeed::WidestResolution()) /
                                                        static_cast<float>(folderWidth))
                                     : texturePixels;
    switch (fit)
    {
    case Fit::Stretch:
        return s;
    case Fit::Width:
        return texture * (s.x / texture.x);
    case Fit::Height:
        return texture * (s.y / texture.y);
    case Fit::Best:
        break;
    }
    // Shrinks to fit but never enlarges. A 1000 x 500 texture in 400 x 300 first gets 0.6, which
    // is 600 wide, so the scale drops to 0.4 and gives 400 x 200.
    float scale = s.y / texture.y < 1.0f ? s.y / texture.y : 1.0f;
    if (texture.x * scale > s.x) scale = s.x / texture.x;
    return texture * scale;
}

} // namespace pelluvia
