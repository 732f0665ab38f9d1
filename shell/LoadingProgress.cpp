/*
 * Puts up the loading bar with its title and the splash picture behind it, and can decode that
 * picture early on a worker. DecodeSplashAhead leaves the decode in a world system; the first
 * CreateBackground takes the result from there, and later ones read and decode the file
 * themselves. ShowA builds the parts that are missing and reuses the others, so the bar and title
 * outlive a Hide while the picture does not. Awake must have measured the camera first, since the
 * sizes used by ShowA and CreateBackground come from it.
 */
#include "shell/LoadingProgress.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "app/ProgressIndicator.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Worker.h"
#include "engine/core/World.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace pelluvia
{
namespace
{

constexpr std::string_view splashPath = "Textures/splash";

// Returns null when the picture can't be loaded under one of the extensions. The buffer is shared
// and const, so the worker and the decoder can hold the same bytes without a copy.
std::shared_ptr<const std::vector<std::uint8_t>> SplashBytes(engine::World& world)
{
    auto bytes = world.GetOrAddSystem<engine::Resources>().LoadBytes(splashPath, {".png", ".jpg", ".jpeg"});
    if (!bytes) return nullptr;
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
}

// The splash is only drawn: its pixels stay on the device alone once it is drawn, so that the
// first screen, made while the splash shows, does not find a screen's worth of them in memory.
std::shared_ptr<engine::Texture> DecodeSplash(std::shared_ptr<const std::vector<std::uint8_t>> bytes)
{
    std::shared_ptr<engine::Texture> picture =
        engine::ImageCodec::DecodeDrawnOnly(std::move(bytes), splashPath);
    if (picture) picture->Survey();
    return picture;
}

// The splash picture being decoded on a worker, until the splash takes it.
class SplashAhead final : public engine::FrameSystem
{
public:
    explicit SplashAhead(std::shared_ptr<const std::vector<std::uint8_t>> file) : bytes(std::move(file))
    {
        // From here the worker owns `picture`: nothing else touches it until Take has joined.
        // Without file bytes no worker starts and the picture stays null.
        if (bytes) worker = std::make_unique<engine::Worker>([this] { picture = DecodeSplash(bytes); });
    }

    // The decoded picture (null when there was no file or it did not decode).
    std::shared_ptr<engine::Texture> Take()
    {
        if (worker) worker->Join();
        // Set even when the result is null, so that the next show goes back to the file instead of
        // taking from an emptied system.
        taken = true;
        bytes = nullptr;
        // Moving the picture out leaves no reference here that would keep it in memory after Hide.
        return std::move(picture);
    }
    // A show after the first (once a hide freed the picture) decodes it again.
    bool Taken() const { return taken; }

private:
    bool taken = false;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::shared_ptr<engine::Texture> picture;
    // Last: destroyed first, joining the worker before the bytes and picture it writes go.
    std::unique_ptr<engine::Worker> worker;
};

std::shared_ptr<engine::Texture> LoadSplashPicture(engine::World& world)
{
    // When nothing was decoded ahead, or it was already taken, the read and the decode run on the
    // calling thread and hold it up.
    if (SplashAhead* ahead = world.GetSystem<SplashAhead>(); ahead && !ahead->Taken()) return ahead->Take();
    return DecodeSplash(SplashBytes(world));
}

} // namespace

void LoadingProgress::DecodeSplashAhead(engine::World& world)
{
    // The file is read here, on the calling thread; the decoding alone goes to the worker. A
    // second call for the same world does nothing, even after the picture was taken, because the
    // system stays registered.
    if (!world.GetSystem<SplashAhead>()) world.AddSystem<SplashAhead>(SplashBytes(world));
}

LoadingProgress& LoadingProgress::Instance()
{
    if (LoadingProgress* existing = instance.Get()) return *existing;
    engine::World* world = engine::World::Current();
    return world->CreateObject("LoadingProgress").AddComponent<LoadingProgress>();
}

// Does not create the object, unlike Instance, so it can be polled without side effects.
engine::Object* LoadingProgress::IsInstance()
{
    LoadingProgress* existing = instance.Get();
    return existing ? &existing->GetObject() : nullptr;
}

void LoadingProgress::Awake()
{
    // A second copy removes itself before it writes any shared value; the check in OnDestroy then
    // keeps the first one's handle intact.
    if (instance && instance.Get() != this)
    {
        GetWorld().Destroy(GetObject());
        return;
    }
    instance = this;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) camera = GetWorld().MainCamera();
    // An orthographic size is half the visible height: 500 gives scrH 1000, hence padding 12.5,
    // bar width 420 and a default bar height of about -286.5.
    scrH = camera ? 2.0f * camera->orthographicSize : 0.0f;
    camAspect = camera ? camera->Aspect() : 1.0f;
    PelluviaController::ScreenHeight = scrH;
    scrW = camAspect * scrH;
    padding = scrH * 0.5f * 0.025f;
    progressWidth = scrH * 0.42f;
    GetObject().SetLocalPosition({0.0f, 0.0f, PelluviaController::loadingProgressPosZ});
    indPosY = scrH / -3.49f;
    title.clear();
    iCountProgress = 0;
}

void LoadingProgress::OnDestroy()
{
    if (instance.Get() == this) instance = {};
}

void LoadingProgress::ShowA(bool bHidden, bool isSimple, float localPos, bool isBackGrd)
{
    if (!GetObject().ActiveSelf()) GetObject().SetActive(true);
    // Resolved before the isSimple branch sets indPosY to 0, so the first simple bar still takes
    // the former height.
    if (localPos == 0.0f) localPos = indPosY;
    // A visible bar wins: after ShowA(false, ...) a ShowA(true, ...) stays in view until Hide sets
    // isHiddenLast again.
    const bool hidden = bHidden && isHiddenLast;
    isHiddenLast = hidden;
    if (isSimple)
    {
        if (engine::Object* background = bgdTrf.Get()) GetWorld().Destroy(*background);
        bgdTrf = {};
        timerEnable = true;
        indPosY = 0.0f;
    }
    else if (isBackGrd)
    {
        if (!bgdTrf) CreateBackground();
        if (engine::Object* background = bgdTrf.Get()) background->SetActive(true);
    }
    // localPos counts when the bar is created; an existing bar keeps its place.
    if (!loadingIndicator)
        loadingIndicator = ProgressIndicator::CreateNewObj(
            &GetObject(), {progressWidth, 16.0f}, {0.0f, localPos, padding * -0.2f},
            engine::Color{0.79f, 0.79f, 0.79f, 1.0f}, engine::Color{0.93f, 0.93f, 0.93f, 1.0f}, false);
    if (!titleObj)
    {
        titleText = UTextCreate::CreateUiTextGO(&GetObject(), "Title", false);
        if (titleText)
        {
            titleObj = &titleText->Object();
            titleText->Object().SetLocalPosition({0.0f, indPosY + padding * 2.5f, -1.0f});
            titleText->Init({progressWidth * 0.8f, padding * 4.0f}, 16.0f, 18.0f,
                            ColorUtils::pelluviaColors[PelluviaColors::WarmGray], u"");
        }
    }
    GetObject().SetPosition({0.0f, hidden ? 2000.0f : 0.0f, PelluviaController::loadingProgressPosZ});
    // Applies a text that SetText stored before the title object existed.
    SetText(title);
    // With the automatic progress on, the bar rests at 10 until the fourth tick: log10(3) x 20 is
    // 9.5, log10(4) x 20 is 12.
    SetProgress(10.0f);
    iCountProgress = 0;
}

ProgressIndicator* LoadingProgress::Bar() const
{
    return loadingIndicator.Get();
}

void LoadingProgress::Hide()
{
    isHiddenLast = true;
    // The splash picture takes a screen's worth of pixels in memory and as much on the device:
    // a hidden bar lets it go, and the next show with the picture reads it again.
    if (engine::Object* background = bgdTrf.Get()) GetWorld().Destroy(*background);
    bgdTrf = {};
    GetObject().SetActive(false);
}

void LoadingProgress::SetProgress(float iPercent)
{
    ProgressIndicator* bar = loadingIndicator.Get();
    if (!bar) return;
    progressValue = iPercent;
    bar->SetProgress(iPercent, false);
}

void LoadingProgress::SetText(std::string_view text)
{
    title = std::string(text);
    if (titleObj && titleText) titleText->SetText(text);
}

void LoadingProgress::Update()
{
    if (!timerEnable) return;
    targetTime -= GetWorld().GetTime().deltaTime;
    if (targetTime > 0.0f) return;
    ++iCountProgress;
    // Assigned, not added: a long frame counts as one tick and its excess is dropped.
    targetTime = 0.1f;
    const float p = std::log10(static_cast<float>(iCountProgress)) * 20.0f;
    // Moves the bar forward only, so a higher value set by a loading stage is not pulled back.
    if (progressValue < p) SetProgress(p);
    if (p >= 100.0f) iCountProgress = 1;
}

// Scales the picture to cover the screen and keeps its proportions. On a 100 x 100 screen a 200 x
// 100 picture becomes 201 x 101 and a 100 x 200 one 101 x 201; equal proportions give exactly the
// screen.
engine::Vec2 LoadingProgress::BackgroundSize(float pictureWidth, float pictureHeight, float scrW, float scrH)
{
    const float aspect = scrH > 0.0f ? scrW / scrH : 1.0f;
    const float r = pictureHeight > 0.0f ? (pictureWidth / pictureHeight) / aspect : 1.0f;
    if (r == 1.0f) return {scrW, scrH};
    if (r > 1.0f) return {scrH / pictureHeight * pictureWidth + 1.0f, scrH + 1.0f};
    return {scrW + 1.0f, scrW / pictureWidth * pictureHeight + 1.0f};
}

void LoadingProgress::CreateBackground()
{
    const std::shared_ptr<engine::Texture> picture = LoadSplashPicture(GetWorld());
    // Without a picture the screen's own size stands in, which makes the ratio 1 and the quad
    // exactly screen-sized.
    const float width = picture ? static_cast<float>(picture->Width()) : scrW;
    const float height = picture ? static_cast<float>(picture->Height()) : scrH;
    engine::Object* quad = TaskUtils::CreateSpriteQuad(picture, BackgroundSize(width, height, scrW, scrH));
    if (!quad) return;
    quad->SetName("SplashBackground");
    quad->SetParent(&GetObject(), false);
    quad->SetLocalPosition({0.0f, 0.0f, 0.0f});
    bgdTrf = quad;
}

} // namespace pelluvia
