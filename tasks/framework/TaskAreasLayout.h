#pragma once

#include "app/Fit.h"
#include "content/tasks/Task.h"

#include "engine/core/Math.h"

namespace engine
{
class Object;
}

#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The arithmetic of a task screen's areas: the default areas of a task without any, the
// conversion of percent heights into scene units, and where each area goes from top to bottom
// (squeezed when they do not fit above the navigation bar). TaskScript builds the objects from
// the placements. Pure functions; sizes in scene units, y up, the origin at the screen centre.
class TaskAreasLayout final
{
public:
    TaskAreasLayout() = delete;

    // The screen the areas are laid out on.
    struct Metrics
    {
        float screenHeight = 0.0f;
        float screenWidth = 0.0f;
        float padding = 0.0f;
        // Strip reserved at the top (the answer stars; 1.3 p in the new navigation, else 0).
        float answerAreaHeight = 0.0f;
        float naviBarHeight = 0.0f;
    };

    // Where one laid-out area goes. top is the y of its upper edge.
    struct Placement
    {
        std::size_t index = 0;
        Task::AreaType areaType = Task::AreaType::Unknown;
        // The area's name after layout ("work", "work2", ...; others keep theirs).
        std::string areaName;
        // The built object's name ("workArea", "blankArea ", "bubbleArea ").
        std::string objectName;
        float top = 0.0f;
        float height = 0.0f;
        float width = 0.0f;
        float z = 0.0f;
        // Work areas without a picture are drawn as a plain coloured sprite of the area's size.
        bool plainSprite = false;
    };

    struct Result
    {
        std::vector<Placement> placements;
        // Top of the first work area, and the size of the title bubble.
        float workAreaTopYpos = 0.0f;
        engine::Vec2 bubleAreaSize{0.0f};
        bool hasWorkArea = false;
        bool squeezed = false;
    };

    // The task's areas, or the defaults when it has none (or only a "bubble"); heights in
    // percent of the screen height as in the task document.
    static std::vector<Task::Area> WithDefaults(const Task& task, float safeAspect);
    // For a screen that splits a task without areas of its own (or with only a "bubble") in
    // its own way: the defaults' title bubble (the task's own when it names one) and work
    // colours, with "work" `workPercent` and "work2" the rest of `filledPercent` of the screen
    // height below the bubble (at least 10).
    static std::vector<Task::Area> WithDefaultSplit(const Task& task, float safeAspect, float filledPercent,
                                                    float workPercent);
    // Whether the areas are the defaults of a task that is not an animated story (a bubble and
    // two work areas, as WithDefaults writes them into a task without areas).
    static bool AreDefaults(const std::vector<Task::Area>& areas);
    // Grows the built area object `work` (with a box collider) down over `work2`, which lies
    // below it, and deactivates `work2`: for screens that have nothing to show in the default
    // second work area. False, changing nothing, when either has no box or work2 is not below.
    static bool MergeWorkAreas(engine::Object& work, engine::Object& work2);
    // For screens with nothing to show in a second work area: when `taskAreas` (the task's
    // areas) are the defaults, merges the built "work" and "work2" of `built` (the areas with
    // their objects) and gives "work" its merged height. False, changing nothing, otherwise.
    static bool MergeDefaultWorkAreas(const std::vector<Task::Area>& taskAreas,
                                      std::vector<Task::Area>& built);
    // As MergeDefaultWorkAreas, then grows the merged "work" down, its top kept, until its lower
    // edge is at `floorY` (scene units, world y; a margin above the navigation bar, say): the
    // default areas end a fifth of the screen above the bar. An area already reaching lower keeps
    // its size. False, changing nothing, when the areas are not the defaults.
    static bool MergeDefaultWorkAreasDownTo(const std::vector<Task::Area>& taskAreas,
                                            std::vector<Task::Area>& built, float floorY);
    // The floor for MergeDefaultWorkAreasDownTo in the current navigation style, world y: a
    // padding above the navigation bar. The older style's done panel rises over the lower
    // quarter of the screen, about where the default areas end, so there the floor is +infinity
    // and an area keeps its own lower edge, clear of the panel.
    static float StretchFloorY();
    // Keeps the built area object `area` (with a box collider) above `floorY` (scene units, world
    // y; StretchFloorY, say): a lesson's own areas may reach down to the navigation bar or under
    // it. An area reaching lower loses its foot, its top kept; one wholly under the floor moves
    // up onto it whole. False, changing nothing, without a box, with an infinite floor or when
    // the area ends above the floor.
    static bool KeepAboveFloor(engine::Object& area, float floorY);
    // Heights to scene units; an effect colour left clear becomes the inverse of the font colour.
    static void ToSceneUnits(std::vector<Task::Area>& areas, float screenHeight);
    // Areas with scene-unit heights; hasPicture tells per area whether its picture loaded.
    static Result Compute(std::vector<Task::Area>& areas, const std::vector<bool>& hasPicture,
                          const Metrics& metrics);
    // Size in scene units of a lesson picture of texturePixels, taken from the resolution folder
    // named by its width (`resolution`, "320" .. "1536"), fitted into an area of areaSize by fit.
    // The folders hold one drawing at several widths, so a picture's own size is its size in the
    // widest folder: it shows equally large whichever folder the window's width chose. A folder
    // name that is not a positive number counts the pixels as scene units.
    static engine::Vec2 FitPicture(Fit fit, engine::Vec2 areaSize, engine::Vec2 texturePixels,
                                   std::string_view resolution);
};

} // namespace pelluvia
