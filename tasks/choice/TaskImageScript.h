#pragma once

#include "content/tasks/TaskImage.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <memory>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

// The image task: a picture as wide as the screen under a header strip with the task's title.
// There is no right or wrong answer: when the forward button's 15-second countdown ends (paused
// time not counted) the task is viewed and counts as finished; a stored viewed task has its
// forward button free at once. The task's skeletal figures need a skeleton runtime this screen
// does not have: it logs that and shows the picture alone. Sizes are scene units; everything
// lives under the task object. Main thread only.
class TaskImageScript final : public TaskScript
{
public:
    void InitOnAwake() override;
    void Start() override;
    void SaveResult() override;
    void OnDestroy() override;

    void TaskFonImageLoaded(std::shared_ptr<engine::Texture> texture);

    engine::Object* PictureArea() const { return bgImageArea; }
    engine::Object* HeaderArea() const { return bgHeaderArea; }

    TaskImage* task = nullptr;
    engine::Object* bgImageArea = nullptr;
    engine::Object* bgHeaderArea = nullptr;
    engine::Rect rectHeaderArea{};
    float mScaleForAnimation = 1.0f;
    static constexpr float viewSeconds = 15.0f;

private:
    void CreateScreen();
    void LoadSpineSkeletons();
    engine::Routine ViewCountdown();
    engine::RoutineHandle countdown;
};

} // namespace pelluvia
