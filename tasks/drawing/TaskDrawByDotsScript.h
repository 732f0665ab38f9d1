#pragma once

#include "tasks/drawing/DrawingVoiceOver.h"
#include "tasks/drawing/SvgDotReader.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

class DrawingDot;
class PinchZoom;
class TaskColorizeImage;

// The dot-to-dot screen ("colorize_image" tasks in the view "draw_by_dots"): each vector picture
// is a slide whose stroked paths are chains of dots (DrawingDot); the child drags from dot to dot
// along each path, forward only. A picture whose dots are all connected turns into its coloured
// version (rendered from the SVG); the task is answered when every picture is complete. The
// title bubble names the picture shown, and each picture's voice-over plays once the task's own
// is over. A picture without any stroked path is complete from the start, and an SVG that
// cannot be read fails the load (the task is not set, so the load watchdog ends it). The
// connected dots are saved as one line per picture of "1"/"0" per dot, ";" after each path.
//
// The screen owns the objects it builds under its own object. Positions are world units.
class TaskDrawByDotsScript final : public TaskScript
{
public:
    struct Path
    {
        std::uint8_t id = 0;
        bool closed = false;
        bool completed = false;
        std::vector<engine::Handle<DrawingDot>> points;
        engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    };

    struct SVGImage
    {
        int id = 0;
        std::u16string title;
        std::u16string description;
        std::vector<Path> paths;
        engine::Vec4 rect{0.0f};
        engine::Handle<engine::Object> baseObj;
        engine::Handle<engine::Object> sprite;
    };

    // ---- TaskScript hooks ----
    void OnLowMemory() override;
    void RunTask(bool isNavigationEnable = true) override;
    bool AnimHelper() override;
    void OnDoneButtonClick(bool isDone) override;
    void SaveResult() override;
    void SetPause(bool value) override;
    bool NextSlide() override;
    bool PrevSlide() override;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // On the old navigation the screen answers the done-question bar while it is enabled: "done"
    // counts the task as viewed with every answer given, and the bar's arrival puts the done
    // panel away. The bar goes with the screen.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- play ----
    // Builds picture i from its SVG text; false (logged) when the text is refused.
    bool BuildPicture(int i, const std::string& svgText);
    void DisableColliders(int pathId, bool enable);
    bool CheckPathComletion(int pathId);
    DrawingDot* GetNextStartDot();
    void DrawImageLines(int image);
    void CheckAllCorrect();
    bool IsPictureComplete(int image) const;
    // The child pressed at, dragged over and released from world points: the touch handling of
    // one frame each, as the pointer drives it.
    void PressAt(engine::Object* hit);
    void DragOver(engine::Object* hit, engine::Vec3 pointerWorld);
    void Release();
    bool LoadResult();
    std::string ResultText() const;
    // The automatic test's drag on the current slide: the dots to connect, from the first dot not
    // connected on to the next connected one, and the places the hand passes (into `moves`).
    std::vector<engine::Handle<DrawingDot>> AutoTestRoute(std::vector<engine::Vec3>& moves) const;
    // The title bubble names the picture on slide `slide`: its title, then its text in brackets
    // (the bubble's sub-title); nothing for a picture without a title.
    void UpdateTitleText(int slide);
    // Loads the current picture's voice-over and plays it when isPlay.
    void PlayNewVoiceOver(bool isPlay);
    const std::string& PictureVoiceOverPath() const { return pictureVoice.Path(); }

    TaskColorizeImage* task = nullptr;
    int selectedSlide = 0;
    std::vector<SVGImage> svgImages;
    std::vector<engine::Handle<engine::Object>> bgWorkAreas;
    engine::Handle<engine::Object> bgDragArea;
    bool dotByDot = true;
    engine::Vec2 workAreaSize{0.0f};
    bool disabled = false;
    engine::Handle<DrawingDot> dp_start;
    engine::Handle<DrawingDot> dp_end;
    bool isMainVoiceOverPlaying = false;
    bool picturesReady = false;

    // The numbers beside the dots: scene units on screen, a deep warm brown.
    static constexpr float dotNumberFontSize = 34.0f;
    static constexpr engine::Color dotNumberColor{74.0f / 255.0f, 52.0f / 255.0f, 28.0f / 255.0f, 1.0f};

private:
    void SetTaskArea(std::vector<Task::Area>& areas);
    // A number "number" up and right of the dot, its running number in the picture from 1, kept
    // at its screen size under a picture of pictureScale; it shows and hides with the dot.
    void AddDotNumber(DrawingDot& dot, float pictureScale);
    // Moves each number of the picture (scale pictureScale) beside its dot where it stands clear
    // of the other dots, the lines between them and the other numbers, inside the work area
    // (DotNumberLayout).
    void PlaceDotNumbers(SVGImage& image, float pictureScale) const;
    void LoadSvgToArea();
    void SetZoomEnable(int slide);
    PinchZoom* ZoomOf(int slide) const;
    void MoveStripTo(int slide);
    // The nearest slide after (step 1) or before (step -1) `slide` whose picture was built; -1
    // when there is none.
    int ShownSlideBeside(int slide, int step) const;
    // Hides the done panel in 0.5 s when it is shown.
    void HideDonePanel();
    // A slide has become current: its title, zoom and voice-over.
    void OnSlideShown();
    engine::Object* RayHit() const;
    engine::Routine WhileMainVoiceOverPlay();
    engine::Routine AutoTestDraw(std::vector<engine::Handle<DrawingDot>> route, float seconds);
    bool pressed = false;
    // A picture without dots is complete from the start; the first loaded frame reports it,
    // since no touch ever will.
    bool dotlessReported = false;
    engine::RoutineHandle voiceWatcher;
    DrawingVoiceOver pictureVoice;
    engine::RoutineHandle autoTestDraw;
    engine::RoutineHandle viewedCountdown;
};

} // namespace pelluvia
