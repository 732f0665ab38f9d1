#pragma once

#include "content/tasks/storyFrame.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class IPelText;
class TaskAnimatedStory;

// The screen of a plain animated story. A canvas ("BackGrdObj", bg_size story units, y down
// from its top) carries one picture per story object ("img_" + index); a movie camera moves
// and scales the canvas from each frame's start viewport to its end viewport over the frame's
// story time (seconds of scaled time), frame after frame. Consecutive frames sharing their
// first tag play as one mega frame, whose phrases make one subtitle in the header. After the
// last frame a plain story is Done and the lesson may move on.
//
// The task model is the lesson's; the canvas, pictures and subtitle lie under the screen's
// object and end with it, as do the camera routine. A story without frames quits at load with
// a warning. Main thread only.
class TaskAnimatedStoryScript : public TaskScript
{
public:
    // Mega frames of `frames`: consecutive frames with the same non-empty first tag merge into
    // one (start of the first, end of the last, phrases joined by a space); startFrIdx and
    // endFrIdx name the merged frames, macroStart/EndAudioTime their story times.
    static std::vector<storyFrame> CreateMegaFrames(const std::vector<storyFrame>& frames);
    // Seconds the story waits after its last frame before it ends.
    static constexpr float endDelay = 1.0f;
    // The subtitle's warm dark brown, legible on the light story canvas.
    static constexpr engine::Color subtitleColor{0.29f, 0.2f, 0.13f, 1.0f};

    void Start() override;
    void RunTask(bool isNavigationEnable = true) override;
    void StopTask() override;
    void SaveResult() override;
    bool AnimHelper() override;

    int CurFrameIdx() const { return curFrameIdx; }
    int CurMegaFrameIdx() const { return curMegaFrameIdx; }
    const std::u16string& PhrText() const { return phrText; }
    bool EndPlay() const { return endPlay; }
    const std::vector<storyFrame>& MegaFrames() const { return megaFramesData; }

protected:
    virtual void CreateExObjs() {}
    virtual void OnRunTask() {}

private:
    void SetAreas();
    void TexturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures);
    void PreSetTask();
    // Shows the viewport (story units, centre position) through the canvas.
    void ApplyViewport(engine::Vec2 size, engine::Vec2 position);
    void ShowSubtitle(int megaFrameIdx);
    void StopMovingCamera();
    engine::Routine Start_MovieCamera();
    engine::Routine EndOfStory();

    TaskAnimatedStory* task = nullptr;
    engine::Handle<engine::Object> taskBgImageObj;
    std::vector<engine::Handle<engine::Object>> images;
    IPelText* phrTextObj = nullptr;
    engine::Vec2 headerCentre{0.0f};
    engine::Vec2 headerSize{0.0f};
    std::vector<storyFrame> megaFramesData;
    engine::RoutineHandle MoveieCameraCoroutine;
    std::u16string phrText;
    int curFrameIdx = -1;
    int curMegaFrameIdx = -1;
    bool endPlay = false;
};

} // namespace pelluvia
