#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class IPelText;
class ProgressIndicator;

// The start-up splash and the loading bar over screens in one: a progress bar (percent 0..100)
// with a title, optionally over the full-screen splash picture "Textures/splash". While its
// object is active the app counts as busy (LoadingIndicatorQuery); a hidden bar stays active
// but sits 2000 units above the view. A slow automatic progress (20 x log10 of its 0.1 s
// ticks) keeps the bar moving while a stage takes long. One instance on the object
// "LoadingProgress", alive for the run once created; sizes in scene units, times in seconds of
// frame time. Main thread only.
class LoadingProgress final : public PelluviaBehaviour
{
public:
    // The single instance, created on first use.
    static LoadingProgress& Instance();
    // The instance's object, or null when there is none.
    static engine::Object* IsInstance();
    // Starts decoding the splash picture of `world` on a worker thread (while the window and
    // renderer start), so that the splash's first show finds it decoded; it waits for the
    // worker there when it is not done yet. Once per world, before the first show.
    static void DecodeSplashAhead(engine::World& world);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Shows the bar at localPos (0: the default height). A hidden bar is asked for with
    // bHidden, and is granted only while the bar was hidden before. isSimple drops the splash
    // picture for good and centres later bars; otherwise isBackGrd shows the splash picture.
    void ShowA(bool bHidden, bool isSimple, float localPos, bool isBackGrd);
    void Show(bool bHidden, bool isSimple, float localPos) { ShowA(bHidden, isSimple, localPos, true); }
    // Deactivates the bar and frees the splash picture (a later show reads it again).
    void Hide();
    // At once, without animation; nothing before the bar exists.
    void SetProgress(float iPercent);
    void SetText(std::string_view text);
    // The slow automatic progress on or off.
    void SetLogarithmProgress(bool value) { timerEnable = value; }

    float ProgressValue() const { return progressValue; }
    bool IsHiddenLast() const { return isHiddenLast; }
    bool TimerEnabled() const { return timerEnable; }
    float IndPosY() const { return indPosY; }
    engine::Object* Background() const { return bgdTrf.Get(); }
    ProgressIndicator* Bar() const;

    // The size of the splash picture covering a screen of scrW x scrH (one unit over on
    // each axis the picture fills or overflows).
    static engine::Vec2 BackgroundSize(float pictureWidth, float pictureHeight, float scrW, float scrH);

private:
    void CreateBackground();

    static inline engine::Handle<LoadingProgress> instance;

    float scrH = 0.0f;
    float scrW = 0.0f;
    float camAspect = 1.0f;
    float padding = 0.0f;
    float progressWidth = 0.0f;
    float indPosY = 0.0f;
    std::string title;
    IPelText* titleText = nullptr;
    engine::Handle<engine::Object> titleObj;
    engine::Handle<engine::Object> bgdTrf;
    engine::Handle<ProgressIndicator> loadingIndicator;
    float progressValue = 0.0f;
    bool isHiddenLast = true;
    bool timerEnable = false;
    int iCountProgress = 0;
    float targetTime = 0.025f;
};

} // namespace pelluvia
