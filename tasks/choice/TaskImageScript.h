#pragma once

#include "content/tasks/TaskImage.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/toolkit/SpineLoader.h"

#include "engine/core/Handle.h"

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

// The image task: a picture on a pale card, as wide as the screen less a margin (or as tall as
// the room below the strip, when that is less), cut to its drawn part when plain ground lies
// beyond its drawing and figures, under a header strip with the task's title on a white band,
// brought to life by skeletal figures over it: the task's own skeletons when it has them, else
// the app's packed scene its title's first character names. A tap on a figure's area plays the
// figure's next animation and flies the crystal hidden at it ("almaz") off the screen. There is
// no right or wrong answer: when the forward button's 15-second countdown ends (paused time not
// counted) the task is viewed and counts as finished; a stored viewed task has its forward
// button free at once. Missing skeleton data is logged and leaves the picture alone. Sizes are
// scene units; everything lives under the task object. Main thread only.
class TaskImageScript final : public TaskScript
{
public:
    void InitOnAwake() override;
    void Start() override;
    void SaveResult() override;
    void OnDestroy() override;

    void Update() override;

    void TaskFonImageLoaded(std::shared_ptr<engine::Texture> texture);
    // After 0.5 s every given figure plays its next animation.
    engine::Routine StartAnim(std::vector<engine::Handle<engine::Object>> gos);
    // Flies the crystal under the tapped figure's "almaz" area off the screen and back.
    engine::Routine OnClickCrystal(engine::Handle<engine::Object> trCollider);

    // The packed scene of a title's first character: its skeletons' resource paths and the
    // animations each plays in turn; empty for a title that names none.
    struct LocalSkeleton
    {
        std::string path;
        std::vector<std::string> animations;
    };
    static std::vector<LocalSkeleton> LocalScene(std::u16string_view title);
    // The title as shown: a title whose first digit picks a packed scene (packedScene, the task
    // having no skeletons of its own) shows the words after that digit and its blanks; any other
    // title shows whole.
    static std::u16string ShownTitle(std::u16string_view title, bool packedScene);

    // Where a picture of the given pixel size is shown: as wide as its room (roomWidth, centred
    // on x = 0), or, when that is taller than the room between roomTop and roomBottom, as tall as
    // that room; centred in the room either way. Scene units; a picture without pixels gives an
    // empty rectangle.
    static engine::Rect ShownPicture(engine::Vec2 pixels, float roomWidth, float roomTop, float roomBottom);

    // The scale given to every skeleton over a picture shown as `shown` (scene units): the
    // picture's height over 2048. The packed scenes are laid out on a 2048-unit square, so over a
    // picture narrower than tall (packedScene true) they take its width instead and stay on it.
    static float SkeletonScale(const engine::Rect& shown, bool packedScene);

    // The span of a picture's rows that differ from its ground (the colour of its top-left
    // pixel), as fractions of its height from the top: (first, end); (1, 0) when it is all
    // ground, (0, 1) when its pixels cannot be read. Reads about 64 pixels a row.
    static engine::Vec2 InkRows(const engine::Texture& texture);

    engine::Object* PictureArea() const { return bgImageArea; }
    engine::Object* HeaderArea() const { return bgHeaderArea; }

    TaskImage* task = nullptr;
    engine::Object* bgImageArea = nullptr;
    engine::Object* bgHeaderArea = nullptr;
    engine::Rect rectHeaderArea{};
    std::vector<engine::Handle<engine::Object>> goAnims;
    // Skeletons from the app's packed scenes instead of the task's own; chosen when the
    // picture arrives (the task's own whenever it has some).
    bool bLocal = true;
    float mScaleForAnimation = 1.0f;
    // Height of the picture's centre: the figures stand on the picture around it.
    float pictureCentreY = 0.0f;
    static constexpr float viewSeconds = 15.0f;
    // Radius of the title plate's corners (scene units), that of every task's title plate.
    static constexpr float titleCorner = 16.0f;

private:
    // Where the picture may stand: its widest, and the top and bottom of the room between the
    // title strip and the bar (scene units, task-local).
    struct PictureRoom
    {
        float width;
        float top;
        float bottom;
    };
    PictureRoom Room() const;
    // Shows texture over `shown` (task-local) on its card, in place of the picture shown before.
    void ShowPicture(std::shared_ptr<engine::Texture> texture, const engine::Rect& shown);
    // Cuts the plain bands of ground beyond the picture's drawing and its figures, so that what
    // is drawn stands in the middle of its card, as large as the room allows; the figures go
    // along. Then lets the whole picture go.
    void FitToDrawnPart();
    void CreateScreen();
    void LoadSpineSkeletons();
    void BuildSkeletons(std::vector<SpineLoader::cSkeleton> records);
    // Plays the figure's next animation unless it is still playing one.
    static void PlayNext(engine::Object& figure);
    engine::Routine ViewCountdown();
    engine::RoutineHandle countdown;
    // The whole picture until it is fitted to its drawn part, and where it was first shown.
    std::shared_ptr<engine::Texture> picture;
    engine::Rect shownPicture{};
    engine::Object* pictureCard = nullptr;
};

} // namespace pelluvia
