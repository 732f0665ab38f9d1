#pragma once

#include "tasks/framework/TaskScript.h"

namespace pelluvia
{

// The bubble task: a picture with a speech bubble. The screen makes sure the task's picture is
// loaded, then lets the framework build the task's areas (its bubble and work areas with their
// pictures) and sets the task. Areas without pictures of their own (the defaults, say) would
// show nothing of the task: then the task's picture fills its work areas and its text stands in
// the title bubble. A task without bubble text or without a picture cannot be shown and ends
// through Quit, not done. Its result is a TaskBubbleResult; a bubble that was shown has nothing
// to answer and is saved Done.
class TaskBubbleScript final : public TaskScript
{
public:
    void Start() override;
    void SaveResult() override;

    // The picture shown over the work areas when no area has one, or null.
    engine::Object* Picture() const { return picture.Get(); }

private:
    // The task's picture (null when it failed) fitted whole into the work areas and its text in
    // the title bubble, unless an area brings a picture of its own.
    void ShowPictureAndText(const std::vector<Task::Area>& areas, std::shared_ptr<engine::Texture> texture);

    // Each area's picture wider than its area less a margin on each side shrinks to fit it.
    void KeepAreaPicturesInside(const std::vector<Task::Area>& areas);

    // The title bubble points its tail at the picture, so that its text reads as the figure's
    // words, not as a title over a picture with nothing to do.
    void PointBubbleAtPicture();

    // The tail's distance right of the bubble's middle, scene units.
    static constexpr float tailOffset = 40.0f;
    // How far the task's picture stands in front of the nearest work area, scene units.
    static constexpr float pictureLift = 1.0f;
    // An area picture's margin from each side of its area, in paddings.
    static constexpr float sideMargins = 3.0f;

    engine::Handle<engine::Object> picture;
};

} // namespace pelluvia
