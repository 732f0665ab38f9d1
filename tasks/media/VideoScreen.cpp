/*
 * Plays one video on a quad and lays out everything around it. A playback call goes through SetUp,
 * which makes the player or halts the present one, and then Prepare; the player's signals carry on
 * from there. OnPrepared starts playback, puts the video's texture on the quad and has the screen
 * measured, after which the FitPicture routine places the picture and its rim. Update then passes
 * progress to the bar and the owner and counts down to hiding the controls. The sizes scrW and
 * scrH are shared by all screens, so they must be measured before anything is laid out from them.
 */
#include "tasks/media/VideoScreen.h"

#include "app/AppConfig.h"
#include "app/Dbg.h"
#include "storage/Storage.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// A warm brown round the picture, which stands on a light rim, instead of black bands: lighter
// behind the picture and deeper towards the window's edges, so that the room a tall window
// leaves above and below the picture reads as a lit stage rather than an empty field.
constexpr engine::Color backdropLight{0.60f, 0.47f, 0.37f, 1.0f};
constexpr engine::Color backdropDeep{0.36f, 0.27f, 0.20f, 1.0f};
constexpr engine::Color frameColor{1.0f, 0.94f, 0.89f, 1.0f};

// The backdrop's picture: the light middle fading to the deep edge over an ellipse that the
// quad stretches to its own proportions. 64 x 64, bilinear.
std::shared_ptr<engine::Texture> BackdropTexture()
{
    constexpr int side = 64;
    auto texture = std::make_shared<engine::Texture>(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            // Pixel centres are mapped to -1..1: x = 0 gives about -0.98 and x = 63 about 0.98, so
            // the gradient is symmetric.
            const float u = (static_cast<float>(x) + 0.5f) / side * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / side * 2.0f - 1.0f;
            // The light stays flat out to radius 0.3 and is fully deep from radius 1. In the
            // corners the radius reaches about 1.39, which gives t = 1.56, so the clamp is needed
            // there.
            const float t = std::clamp((std::sqrt(u * u + v * v) - 0.3f) / 0.7f, 0.0f, 1.0f);
            // An ease curve with no slope at either end, so no ring shows where the fade starts or
            // stops: t = 0.25 gives 0.16, t = 0.5 gives 0.5.
            const float k = t * t * (3.0f - 2.0f * t);
            texture->SetPixel(x, y, engine::Color::Lerp(backdropLight, backdropDeep, k));
        }
    texture->Apply();
    return texture;
}

// The camera's visible area in scene units. orthographicSize is half the height, so a size of 5 at
// aspect 0.5 gives 5 x 10. Without a main camera the last shared size stands.
engine::Vec2 CameraScreen()
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) return {VideoScreen::scrW, VideoScreen::scrH};
    const float h = 2.0f * camera->orthographicSize;
    return {h * camera->Aspect(), h};
}

} // namespace

// ---- creation ----

VideoScreen* VideoScreen::CreateVideoScreen(engine::Object* parent, float size_x, float size_y, float lpos_x,
                                            float lpos_y, float lpos_z, Fit fitVideo,
                                            bool isDiamondsOnProgress, bool isStarOnProgress,
                                            bool forceLandscape)
{
    // Callers must be ready for null. This check comes before the shared size is written, so a
    // call without a world leaves the size as it was.
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    scrW = size_x;
    scrH = size_y;
    engine::Object* quad =
        TaskUtils::CreateSpriteQuad(TaskUtils::CreateTexture2x2({0.0f, 0.0f, 0.0f, 0.4f}), {scrW, scrH});
    if (!quad) return nullptr;
    quad->SetName("VideoScreenObj");
    if (parent) quad->SetParent(parent, false);
    quad->SetLocalPosition({lpos_x, lpos_y, lpos_z});
    auto& screen = quad->AddComponent<VideoScreen>();
    // Registered before Build runs; a later screen replaces this one as the current instance.
    shared.instance = quad;
    screen.fitVideo = fitVideo;
    screen.Build(lpos_z, isDiamondsOnProgress, isStarOnProgress);
    // Exactly one of the two flags is true here: a forced landscape turns free rotation off.
    // OnDestroy sets both to false.
    PelluviaController::SetScreenAutoRotation(!forceLandscape, forceLandscape);
    if (AppConfig::flavor == AppConfig::Flavor::Tovenka) PelluviaController::InitSafeArea();
    // The orientation handler measures the screen again after every turn of the device; the
    // edition's own measuring above comes first so that it does not count as a turn.
    PelluviaController::screenHeightMeasured.Subscribe(screen,
                                                       [&screen](float) { screen.SetRenderTexture(true); });
    return &screen;
}

void VideoScreen::Build(float, bool isDiamondsOnProgress, bool isStarOnProgress)
{
    // Lays the backdrop and the tap colliders from the shared size, which CreateVideoScreen has
    // already set.
    BuildBackdrop();
    const float side = scrH * 0.1f;
    playMarkSpr = PelSprite::CreateSpriteFromCollection("playMarkGbj", &GetObject(), {side, side},
                                                        "ButtonIconCollection", "playIcon");
    if (PelSprite* mark = playMarkSpr.Get())
    {
        // Local z orders the layers: backdrop at 0.5, rim at 0.25, picture at 0, and the mark and
        // subtitles at negative values in front of it.
        mark->GetObject().SetLocalPosition({0.0f, 0.0f, -0.2f * padding});
        // Starts fully transparent; ShowPlayMark later changes the alpha alone.
        mark->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    }
    AnimStoryProgress* bar = AnimStoryProgress::CreateInstance(GetObject(), !AppConfig::isSubtitleBtn);
    bar->isDimondsShow = isDiamondsOnProgress;
    bar->isStarShow = isStarOnProgress;
    // The bar stands clear of the navigation bar while that shows: its touch band would cover
    // the bar's buttons.
    bar->Show(NaviBarVisible() ? AnimStoryProgress::ShowMode::up : AnimStoryProgress::ShowMode::def);
    bar->SubscribeOnProgress(*this, [this](float pct, int idx, bool isDrag)
                             { SeekByProgressPct(pct, idx, isDrag); });
    // While this flag is set, Update sends no progress, so the bar is not pulled back to the
    // playing position under the child's finger.
    bar->SubscribeOnSeekSet(*this, [this](bool value) { isSeekMode = value; });
    bar->SubscribeOnOnCCBtnUnderline(*this, [this](bool value) { EnableSubTitles(value); });
    animStoryProgress = bar;
    // Captions start off with every video; the child switches them on with the caption button.
    // Only the child's switch is stored: the stories after the video keep their subtitles.
    bar->ShowCCBtnBright(false);
}

// Runs once at creation and again after each turn: the first call makes the objects, later calls
// resize the ones that are there.
void VideoScreen::BuildBackdrop()
{
    // Thirty percent oversize, so 15 percent reaches past each side.
    const engine::Vec2 backdrop{1.3f * ScreenWidth, 1.3f * ScreenHeight};
    if (engine::Object* existing = bgObj.Get())
    {
        if (auto* renderer = existing->GetComponent<engine::MeshRenderer>(); renderer && renderer->mesh)
            TaskUtils::ResizeQuadMesh(*renderer->mesh, backdrop.x, backdrop.y);
    }
    else
    {
        engine::Object* back = TaskUtils::CreateSpriteQuad(BackdropTexture(), backdrop);
        back->SetName("VideoBackdrop");
        back->SetParent(&GetObject(), false);
        back->SetLocalPosition({0.0f, 0.0f, 0.5f});
        auto* renderer = back->GetComponent<engine::MeshRenderer>();
        renderer->material->color = {1.0f, 1.0f, 1.0f, 0.0f};
        GetWorld().GetOrAddSystem<engine::TweenManager>().Fade(*back, *renderer, 1.0f, 0.4f);
        bgObj = back;
        engine::Object& prot = GetWorld().CreateObject("prot2dObj", &GetObject());
        prot.SetLocalPosition({0.0f, 0.0f, 0.5f});
        prot.AddComponent<engine::BoxCollider2D>();
        prot2dObj = prot;
    }
    // The box is looked up first so that a turn resizes it instead of adding a second one. It
    // covers the whole screen and not just the picture, so taps beside the picture count too.
    auto* box = GetObject().GetComponent<engine::BoxCollider>();
    if (!box) box = &GetObject().AddComponent<engine::BoxCollider>();
    box->size = {scrW, scrH, 0.0f};
    if (engine::Object* prot = prot2dObj.Get())
        prot->GetComponent<engine::BoxCollider2D>()->size = {scrW, scrH};
}

VideoScreen* VideoScreen::Instance()
{
    engine::Object* object = shared.instance.Get();
    return object ? object->GetComponent<VideoScreen>() : nullptr;
}

PelSprite* VideoScreen::PlayMark() const
{
    return playMarkSpr.Get();
}

bool VideoScreen::isPortrait()
{
    const engine::Camera* camera = mainCamera.Get();
    return camera && camera->Aspect() < 1.0f;
}

// ---- playback ----

bool VideoScreen::DownloadVideoAndPlay(const std::string& url)
{
    if (url.empty())
    {
        // Nothing has been touched at this point: a video that is already playing goes on and the
        // countdown does not start.
        Dbg::LogWarning("Video path not set!!!");
        return false;
    }
    const std::string path = Storage::GetPathFromUrl(url);
    if (Storage::FileExists(path))
        PlayVideoByLocalPath(path, false, "");
    else
        PlayVideoByUrl(url, false, "");
    // The first video counts down from startTargetTime (5 s). With a player already present, SetUp
    // has gone through Pause, which set the countdown to afterTapTargetTime (4 s).
    timerEnable = true;
    // True means that opening was started, not that it worked; a failure arrives later through
    // OnPlayerError.
    return true;
}

void VideoScreen::PlayVideoByLocalPath(const std::string& path, bool value3D, const std::string& format)
{
    PlayVideoByUrl(Storage::GetUrlPathFromPath(path), value3D, format);
}

void VideoScreen::PlayVideoByUrl(const std::string& file_url, bool value3D, const std::string& format)
{
    // The indicator stays up until FitPicture or OnError takes it down.
    ShowLoadingIndicatorSimple();
    SetUp();
    // Lifts the block that an earlier failure put on Play.
    failed = false;
    stereoFormat = format;
    is3D = value3D;
    // The player is made in SetUp, so the address can be set only after that call.
    videoPlayer->url = file_url;
    videoPlayer->Prepare();
}

void VideoScreen::SetUp()
{
    if (engine::VideoPlayer* player = videoPlayer.Get())
    {
        // The screen's own Pause is used, not just the player's, so replacing a video also raises
        // OnPause, shows the play mark and brings the controls back.
        Pause();
        player->Stop();
        return;
    }
    // The sound source is made before the player, which is handed a pointer to it.
    auto& sound = GetObject().AddComponent<engine::AudioSource>();
    sound.SetVolume(1.0f);
    audioSource = sound;
    auto& player = GetObject().AddComponent<engine::VideoPlayer>();
    player.SetTargetAudioSource(&sound);
    player.SetSourceFactory(shared.sourceFactory);
    // Read only when the player is made, so SetIsLopping has to come before the first playback
    // call.
    player.isLooping = isLopping;
    player.prepareCompleted.Subscribe(*this, [this] { OnPrepared(); });
    player.errorReceived.Subscribe(*this, [this](const std::string& message) { OnError(message); });
    // Ends the state that Seek began: Update reports progress again and GetCurrentFrame goes back
    // to the player's own frame.
    player.seekCompleted.Subscribe(*this, [this] { isSeeking = false; });
    // The last picture's index is one below the frame count, so the end is reported as the
    // whole video, which is what makes a watched video count as done.
    player.loopPointReached.Subscribe(*this,
                                      [this]
                                      {
                                          // With 250 frames the last index is 249, which Update
                                          // would report as 99.6 percent.
                                          if (AnimStoryProgress* bar = animStoryProgress.Get())
                                              bar->SetProgress(100.0f);
                                          if (OnPogress) OnPogress(100.0f);
                                      });
    player.frameReady.Subscribe(*this,
                                [this](std::int64_t index)
                                {
                                    prevFrameIndex = index;
                                    OnFrameReady.Raise(*this);
                                });
    videoPlayer = player;
}

void VideoScreen::OnPrepared()
{
    engine::VideoPlayer* player = videoPlayer.Get();
    // In stepping mode the player is held and Update moves it on frame by frame. The player is
    // called directly in both branches, so neither OnPause nor OnPlay is raised at the start;
    // owners hear OnPlayerStarted instead.
    if (frameStepping)
    {
        player->Pause();
        ShowPlayMark(true);
    }
    else
    {
        player->Play();
        ShowPlayMark(false);
    }
    if (OnPlayerStarted) OnPlayerStarted();
    // The owner's callback may have closed the screen and destroyed the player, so the handle is
    // asked again before the raw pointer is used.
    if (!videoPlayer.Get()) return;
    width = player->Width();
    height = player->Height();
    std::shared_ptr<engine::Texture> shown = player->GetTexture();
    // The mode is read at this moment, so SetupRenderTexture has an effect for this video only if
    // it is called before preparation ends.
    if (player->renderMode == engine::VideoPlayer::RenderMode::RenderTexture)
    {
        videoRT = std::make_shared<engine::RenderTexture>(width, height);
        player->SetTargetTexture(videoRT);
        shown = videoRT->ColorTexture();
    }
    if (auto* renderer = GetObject().GetComponent<engine::MeshRenderer>(); renderer && renderer->material)
    {
        renderer->material->mainTexture = shown;
        renderer->material->color = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    // False because the screen has not turned: it is measured and the picture fitted, but
    // backdrop, subtitles and bar are left alone.
    SetRenderTexture(false);
}

void VideoScreen::OnError(const std::string& message)
{
    Dbg::LogWarning("VideoScreen: " + message);
    // Set before the owner is told, so a Play from inside the callback is refused. The callback
    // comes last, so a new PlayVideoByUrl made there keeps its cleared flag and its loading
    // indicator.
    failed = true;
    HideLoadingIndicatorSimple();
    if (OnPlayerError) OnPlayerError(message);
}

void VideoScreen::Play()
{
    // The player would open the failed video again, and fail again, at every resume or tap.
    if (failed) return;
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->Play();
    ShowPlayMark(false);
    OnPlay.Raise(*this);
}

void VideoScreen::Pause()
{
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->Pause();
    ShowPlayMark(true);
    OnPause.Raise(*this);
    // True asks for the navigation bar as well. The countdown restarts here but runs only during
    // playback, so the controls stay for as long as the video is paused.
    ClickOnTopOfProgress(true);
}

void VideoScreen::TogglePlayback()
{
    engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    if (player->IsPlaying())
        Pause();
    else
        Play();
}

void VideoScreen::ShowPlayMark(bool value)
{
    if (PelSprite* mark = playMarkSpr.Get()) mark->DoFade(value ? 0.5f : 0.0f, 0.2f);
}

// ---- fitting ----

engine::Vec2 VideoScreen::FitSize(Fit fit, float aspect, float screenW, float screenH, bool portrait)
{
    // FitPicture passes 0 when the video has no height; the empty size avoids dividing by it.
    if (aspect <= 0.0f) return {0.0f, 0.0f};
    switch (fit)
    {
    case Fit::Best:
        // Best fills the width in portrait and the height in landscape: a 16:9 video on a 9 x 16
        // screen becomes 9 x 5.06, a 4:3 video on a 16 x 9 screen 12 x 9.
        return portrait ? engine::Vec2{screenW, screenW / aspect} : engine::Vec2{screenH * aspect, screenH};
    case Fit::Height:
        return {screenH * aspect, screenH};
    case Fit::Width:
        return {screenW, screenW / aspect};
    case Fit::Stretch:
        return {screenW, screenH};
    }
    return {0.0f, 0.0f};
}

engine::Rect VideoScreen::FramedPicture(Fit fit, float aspect, float screenW, float screenH, bool portrait,
                                        float stripHeight, float margin, float topStripHeight)
{
    const engine::Vec2 fitted = FitSize(fit, aspect, screenW, screenH, portrait);
    // Strips and margin do not apply to Stretch. An empty size must also leave here, because the
    // scale below divides by both sides.
    if (fit == Fit::Stretch || fitted.x <= 0.0f || fitted.y <= 0.0f)
        return {-fitted.x / 2.0f, -fitted.y / 2.0f, fitted.x, fitted.y};
    // A rule that fills one side lets the other run past the screen, under the progress strip
    // or off both edges; the child is meant to see the whole picture.
    const float roomW = std::max(0.0f, screenW - 2.0f * margin);
    // When the strips and margins are taller than the screen the room is 0, so the picture shrinks
    // to nothing rather than turning negative.
    const float roomH = std::max(0.0f, screenH - stripHeight - topStripHeight - 2.0f * margin);
    // Screen 20 x 10, aspect 2, strip 2, margin 0.5, no top strip: the fitted 20 x 10 has a room
    // of 19 x 7, so the scale is min(1, 0.95, 0.7) = 0.7 and the picture 14 x 7.
    const float scale = std::min({1.0f, roomW / fitted.x, roomH / fitted.y});
    const engine::Vec2 size{fitted.x * scale, fitted.y * scale};
    // Half the difference of the strips moves the picture to the middle of the free room. In the
    // example above it is 1, so the picture runs from -2.5 to 4.5, half a unit clear of the strip
    // and of the top.
    const float centreY = (stripHeight - topStripHeight) / 2.0f;
    return {-size.x / 2.0f, centreY - size.y / 2.0f, size.x, size.y};
}

void VideoScreen::SetRenderTexture(bool isChangeOrient)
{
    if (IsDestroyed()) return;
    const engine::Vec2 screen = CameraScreen();
    // Stored before the rebuilding below, which reads both values.
    scrW = screen.x;
    scrH = screen.y;
    if (isChangeOrient)
    {
        BuildBackdrop();
        BuildSubtitles();
        // The bar is laid out again for the turned screen's width, raised over a showing
        // navigation bar.
        if (AnimStoryProgress* bar = animStoryProgress.Get())
            bar->Show(NaviBarVisible() ? AnimStoryProgress::ShowMode::up : bar->State());
    }
    // Only one fit may be pending. A turn before the video is prepared would otherwise leave two
    // routines waiting, and each would raise OnVideoStart.
    StopRoutine(fitRoutine);
    fitRoutine = StartRoutine(FitPicture());
}

engine::Routine VideoScreen::FitPicture()
{
    // A turn can start this routine before any playback call, so the wait also covers the time
    // when there is no player.
    co_await engine::WaitUntil([this] { return videoPlayer.Get() && videoPlayer->IsPrepared(); });
    // The casts matter: 1920 / 1080 in whole numbers would be 1 instead of 1.78.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
    const engine::Rect picture =
        FramedPicture(fitVideo, aspect, scrW, scrH, isPortrait(), AnimStoryProgress::VisibleHeight(),
                      2.0f * padding, topStripHeight);
    pictureSize = {picture.width, picture.height};
    pictureTop = picture.YMax();
    const engine::Vec2 centre = picture.Center();
    if (auto* renderer = GetObject().GetComponent<engine::MeshRenderer>(); renderer && renderer->mesh)
    {
        engine::Mesh& mesh = *renderer->mesh;
        TaskUtils::ResizeQuadMesh(mesh, pictureSize.x, pictureSize.y);
        // The vertices are shifted and not the object, because the colliders, play mark, bar and
        // subtitles belong to the object and are laid out from the screen's centre.
        for (engine::Vec3& vertex : mesh.vertices)
        {
            vertex.x += centre.x;
            vertex.y += centre.y;
        }
        // The vertices were moved by hand, so the bounds have to follow them.
        mesh.RecalculateBounds();
    }
    FramePicture(centre);
    if (is3D && (stereoFormat == "mono" || stereoFormat == "top-bottom" || stereoFormat == "left-right"))
        stereoLayout = stereoFormat == "mono" ? 0.0f : 2.0f;
    // Raised after every completed fit, so subscribers hear it again after a turn of the device.
    OnVideoStart.Raise(*this);
    HideLoadingIndicatorSimple();
}

void VideoScreen::FramePicture(engine::Vec2 centre)
{
    // A stretched picture covers the whole screen and leaves no room for a rim.
    if (fitVideo == Fit::Stretch || pictureSize.x <= 0.0f || pictureSize.y <= 0.0f) return;
    // FitPicture keeps a margin of 2 paddings, so a rim of 0.8 still stands 1.2 paddings clear of
    // the screen's sides and the strips.
    const float rim = 0.8f * padding;
    const engine::Vec2 size{pictureSize.x + 2.0f * rim, pictureSize.y + 2.0f * rim};
    // Corners of about two rims: the picture's own square corners stay inside the rounding.
    const float round = std::min(1.0f, 4.0f * rim / std::min(size.x, size.y));
    PelSprite* frame = frameSpr.Get();
    if (!frame)
    {
        frame = PelSprite::CreateSpriteFromTexture("VideoFrame", &GetObject(), size, nullptr, false, false,
                                                   round);
        if (!frame) return;
        frame->SetColor(frameColor);
        frameSpr = frame;
    }
    else
    {
        frame->SetSize(size);
    }
    frame->GetObject().SetLocalPosition({centre.x, centre.y, 0.25f});
}

// ---- per frame ----

void VideoScreen::Update()
{
    // Whoever shows or hides the navigation bar, the progress bar keeps clear of it.
    if (AnimStoryProgress* bar = animStoryProgress.Get();
        bar && bar->State() != AnimStoryProgress::ShowMode::hidden)
    {
        const AnimStoryProgress::ShowMode clear =
            NaviBarVisible() ? AnimStoryProgress::ShowMode::up : AnimStoryProgress::ShowMode::def;
        // Show is called only on a change, not every frame. A hidden bar is skipped above, so it
        // stays hidden until something shows it again.
        if (bar->State() != clear) bar->Show(clear);
    }
    engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    // Stepping needs both EnableFrameStepping and SendFrameReadyEvents, since prevFrameIndex moves
    // only with the frame events.
    if (frameStepping && player->sendFrameReadyEvents && player->CanStep())
    {
        const std::int64_t frame = player->Frame();
        // Steps only while the player is at the last reported frame or the one after it: with 7
        // reported, 7 and 8 step on but 20 does not. The start value -1 lets frame 0 through.
        if (frame == prevFrameIndex + 1 || frame == prevFrameIndex) player->StepForward();
    }
    // Progress is held back during a seek so that the bar does not jump to the old position, and
    // an unknown frame count would mean dividing by zero.
    if (player->IsPlaying() && !isSeeking && !isSeekMode && player->FrameCount() > 0)
    {
        // Frame 50 of 200 gives 50 / 2 = 25 percent.
        const float percent =
            static_cast<float>(player->Frame()) / (static_cast<float>(player->FrameCount()) / 100.0f);
        if (AnimStoryProgress* bar = animStoryProgress.Get()) bar->SetProgress(percent);
        if (OnPogress) OnPogress(percent);
    }
    if (timerEnable && player->IsPlaying())
    {
        targetTime -= GetWorld().GetTime().deltaTime;
        AnimStoryProgress* bar = animStoryProgress.Get();
        // The controls leave in two steps. After a tap sets 4 s, the navigation bar goes after 3 s
        // of playback, when naviBarHideTime is left, and the progress bar after 4 s.
        if (targetTime <= 0.0f)
        {
            if (bar) bar->Show(AnimStoryProgress::ShowMode::hidden);
            timerEnable = false;
        }
        else if (targetTime <= naviBarHideTime)
        {
            if (NaviBarVisible()) TaskScreenEvents::naviBarVisibleRequested.Raise(false);
            if (bar && bar->State() == AnimStoryProgress::ShowMode::up)
                bar->Show(AnimStoryProgress::ShowMode::def);
        }
    }
}

// The question is a raised signal: subscribers fill in the scene passed to them, and the answer is
// read as soon as Raise returns.
bool VideoScreen::NaviBarVisible() const
{
    TaskScreenEvents::Scene scene;
    TaskScreenEvents::sceneAsked.Raise(scene);
    return scene.naviBarExists && scene.naviBarVisible;
}

void VideoScreen::OnMouseUpAsButtonS()
{
    const engine::Camera* camera = mainCamera.Get();
    if (!camera) return;
    // TapAt takes the height relative to the screen's own centre, so the object's position is
    // taken off.
    TapAt(camera->ScreenToWorldPoint(InputS::mousePosition()).y - GetObject().Position().y);
}

void VideoScreen::TapAt(float y)
{
    // With scrH = 10, taps above -3 and below 3.5 toggle playback, taps above -5 up to and
    // including -3 bring the controls, and the strip from 3.5 upwards does nothing.
    if (y > -0.3f * scrH && y < 0.35f * scrH)
        TogglePlayback();
    else if (y > -0.5f * scrH && y <= -0.3f * scrH)
        ClickOnTopOfProgress(false);
}

void VideoScreen::ClickOnTopOfProgress(bool isNaviShow)
{
    if (OnClickProgress) OnClickProgress();
    AnimStoryProgress* bar = animStoryProgress.Get();
    const bool barHidden = bar && bar->State() == AnimStoryProgress::ShowMode::hidden;
    TaskScreenEvents::Scene scene;
    TaskScreenEvents::sceneAsked.Raise(scene);
    // A tap on a hidden bar brings back the progress bar alone; a further tap while it shows also
    // asks for the navigation bar. With isNaviShow true, as from Pause, both come at once.
    if (!(barHidden && !isNaviShow) && scene.naviBarExists)
    {
        TaskScreenEvents::naviBarVisibleRequested.Raise(true);
        // The scene was filled in before the request, so the copy is updated by hand to raise the
        // progress bar in this same call.
        scene.naviBarVisible = true;
    }
    if (bar)
        bar->Show(scene.naviBarExists && scene.naviBarVisible ? AnimStoryProgress::ShowMode::up
                                                              : AnimStoryProgress::ShowMode::def);
    targetTime = afterTapTargetTime;
    timerEnable = true;
}

void VideoScreen::SendFrameReadyEvents()
{
    // Has an effect only once a playback call has made the player.
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->sendFrameReadyEvents = true;
}

void VideoScreen::EnableFrameStepping()
{
    // Only sets a flag, so it can be called before there is a player; OnPrepared and Update read
    // it.
    frameStepping = true;
}

void VideoScreen::SetupRenderTexture()
{
    if (engine::VideoPlayer* player = videoPlayer.Get())
        player->renderMode = engine::VideoPlayer::RenderMode::RenderTexture;
}

// ---- seeking ----

void VideoScreen::Seek(float fraction)
{
    engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    // Values outside 0..1 go to the nearest end; 0.25 of 200 frames is frame 50.
    const float clamped = std::clamp(fraction, 0.0f, 1.0f);
    const auto frame = static_cast<std::int64_t>(clamped * static_cast<float>(player->FrameCount()));
    player->SetFrame(frame);
    seekFrame = frame;
    // The player is asked instead of assuming true: if the seek were already over, no later
    // seekCompleted would come to clear the flag.
    isSeeking = player->IsSeeking();
    targetTime = afterTapTargetTime;
}

void VideoScreen::SeekBySeconds(float seconds)
{
    const int duration = GetDuration();
    // Ten seconds into a 40 s video is the fraction 0.25. The duration is in whole seconds, so a
    // video shorter than one second counts as 0 and is not moved, as when there is no player.
    if (duration > 0) Seek(seconds / static_cast<float>(duration));
}

void VideoScreen::SeekByProgressPct(float pct, int, bool)
{
    if (pct >= 0.0f && pct <= 100.0f) Seek(pct / 100.0f);
}

void VideoScreen::SeekForward(std::int64_t frames)
{
    // Goes straight to the player and not through Seek, so isSeeking, seekFrame and the countdown
    // stay as they are.
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->SetFrame(player->Frame() + frames);
}

void VideoScreen::SeekBackward(std::int64_t frames)
{
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->SetFrame(player->Frame() - frames);
}

int VideoScreen::GetDuration() const
{
    const engine::VideoPlayer* player = videoPlayer.Get();
    return player ? static_cast<int>(player->Length()) : 0;
}

std::int64_t VideoScreen::GetCurrentFrame() const
{
    // Until the seek completes the target frame is given, so callers see the position asked for
    // and not the one being left.
    if (isSeeking) return seekFrame;
    const engine::VideoPlayer* player = videoPlayer.Get();
    return player ? player->Frame() : 0;
}

std::int64_t VideoScreen::GetTotalFrames() const
{
    const engine::VideoPlayer* player = videoPlayer.Get();
    return player ? player->FrameCount() : 0;
}

// ---- subtitles ----

void VideoScreen::BuildSubtitles()
{
    // Narrow screens get a band twice as high: at scrH = 10 it is 1.6 below a safeAspect of 0.67
    // and 0.8 otherwise.
    subtitleHeight = scrH * (safeAspect < 0.67f ? 0.16f : 0.08f);
    // The text and its band are made once; later calls only lay them out for the new size.
    if (!subTextM)
    {
        subTextM = UTextCreate::CreateUiTextGO(&GetObject(), "subTextM", true);
        if (!subTextM) return;
        subTextObj = subTextM->Object();
        PelSprite* band = PelSprite::CreateSpriteFromTexture("subtitleBgd", &subTextM->Object(),
                                                             {scrW, subtitleHeight}, nullptr);
        if (band) band->SetColor({0.0f, 0.0f, 0.0f, 0.4f});
        bgrSpr = band;
    }
    subTextM->Init({scrW, subtitleHeight}, 10.0f, 30.0f, {1.0f, 1.0f, 1.0f, 1.0f}, u"", 4, {0.5f, 1.0f});
    if (PelSprite* band = bgrSpr.Get()) band->SetSize({scrW, subtitleHeight});
    FitSubtitleBand();
    // The text's position is its top edge. With scrH = 10 and a band of 0.8, it is 5 when shown,
    // so the band covers 4.2 to 5, and 5.8 when hidden, just above the screen.
    if (engine::Object* text = subTextObj.Get())
        text->SetLocalPosition(
            {0.0f, scrH / 2.0f + (subtitlesShown ? 0.0f : subtitleHeight), -0.2f * padding});
}

void VideoScreen::EnableSubTitles(bool value)
{
    // Set before the build below, which places the band according to this flag.
    subtitlesShown = value;
    if (!subTextM) BuildSubtitles();
    engine::Object* text = subTextObj.Get();
    if (!text) return;
    // A quick second press turns the band back from where it is.
    subtitleMove.Kill();
    subtitleMove = GetWorld().GetOrAddSystem<engine::TweenManager>().LocalMoveY(
        *text, value ? scrH / 2.0f : scrH / 2.0f + subtitleHeight, 0.2f);
}

void VideoScreen::SetSubtitlesText(std::string_view text)
{
    // Text that arrives before the subtitles are built is dropped, not kept for later.
    if (!subTextM || !subTextObj.Get()) return;
    subTextM->SetText(text);
    // A new caption can change the text's scale, which the band has to undo again.
    FitSubtitleBand();
}

void VideoScreen::FitSubtitleBand()
{
    const engine::Object* text = subTextObj.Get();
    PelSprite* band = bgrSpr.Get();
    if (!text || !band) return;
    const engine::Vec3 scale = text->LocalScale();
    // A text scaled to nothing has no inverse; the band keeps its last size and place.
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    band->GetObject().SetLocalScale({1.0f / scale.x, 1.0f / scale.y, 1.0f});
    // The offset is in the text's scaled units. For a band of 0.8 and a scale of 0.5 it is -0.8,
    // which is 0.4 on the screen, half the band's height, so the band's top meets the text's top.
    // The positive z puts it behind the letters.
    band->GetObject().SetLocalPosition({0.0f, -subtitleHeight / 2.0f / scale.y, 0.5f});
}

// ---- leaving ----

void VideoScreen::OnDisable()
{
    if (engine::VideoPlayer* player = videoPlayer.Get())
    {
        player->Stop();
        if (videoRT)
        {
            // The player lets go of the target before it is released, so it is not left with a
            // released texture.
            player->SetTargetTexture(nullptr);
            videoRT->Release();
            videoRT.reset();
        }
        // Cuts the bar's seek calls off before the player they act on is destroyed.
        if (AnimStoryProgress* bar = animStoryProgress.Get()) bar->SubscribeOnProgress(*this, nullptr);
        // The player goes before the sound source it was given as its target.
        GetWorld().DestroyImmediate(*player);
        if (engine::AudioSource* sound = audioSource.Get()) GetWorld().DestroyImmediate(*sound);
    }
}

void VideoScreen::OnDestroy()
{
    // A screen closed while its video is still loading never reaches FitPicture, so the indicator
    // is taken down here.
    HideLoadingIndicatorSimple();
    // Any screen's end clears the current one, a newer screen's too.
    shared.instance = nullptr;
    SetScreenAutoRotation(false, false);
    if (NaviBarVisible())
    {
        // With hideNaviBarOnDestroy off the navigation bar stays on screen, but its button
        // subscribers are released all the same.
        if (hideNaviBarOnDestroy) TaskScreenEvents::naviBarVisibleRequested.Raise(false);
        naviButtonsReleased.Raise();
    }
    if (AppConfig::flavor == AppConfig::Flavor::Tovenka) InitSafeArea();
}

} // namespace pelluvia
