/*
 * Measures the screen, resolves fonts and feature flags, carries out start-up steps and opens
 * screens through AppRoot. InitBaseObjs has to come before InitSafeArea, which moves the root
 * object made there; LoadHomeBackground then relies on both the object and the measurements. The
 * navigation bar sizes are computed from the last measurement, so a changed screen shape needs
 * another InitSafeArea. Most loaders record the screen name first and build afterwards, while
 * LoadLesson builds first.
 */
#include "app/PelluviaController.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/BackController.h"
#include "app/ColorUtils.h"
#include "app/CoreSettings.h"
#include "app/Dbg.h"
#include "app/PlatformAPIs.h"
#include "app/SafeAreaHelper.h"
#include "app/DeveloperFlags.h"
#include "app/FeatureSwitches.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/render/DepthMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Templates.h"

namespace pelluvia
{
namespace
{

engine::World* CurrentWorld()
{
    engine::World* world = engine::World::Current();
    if (!world) engine::Log::Warning("PelluviaController: no world exists.");
    return world;
}

// The template's object, or a plain object of that name when no template is registered
// (Templates logs the miss), so start-up goes on.
engine::Object& InstantiateOrCreate(engine::World& world, std::string_view path, std::string name)
{
    auto& templates = world.GetOrAddSystem<engine::Templates>();
    // The name argument serves only the fallback object, which is why LoadHomeBackground sets its
    // object's name again afterwards.
    if (engine::Object* object = templates.Instantiate(path)) return *object;
    return world.CreateObject(std::move(name));
}

// The camera registered in mainCamera wins over the world's own. The result can be null, which
// InitSafeArea checks.
engine::Camera* CurrentCamera(engine::World& world)
{
    if (engine::Camera* camera = PelluviaController::mainCamera.Get()) return camera;
    return world.MainCamera();
}

// A mask band of the unsafe area, created once under no parent.
engine::DepthMask& MaskBand(engine::Handle<engine::Object>& handle, std::string name)
{
    // A world must exist when the handle is empty. Later calls reuse the object and its mask
    // component, so measuring again moves the band instead of adding another.
    if (!handle) handle = &CurrentWorld()->CreateObject(std::move(name));
    engine::Object& object = *handle;
    auto* mask = object.GetComponent<engine::DepthMask>();
    return mask ? *mask : object.AddComponent<engine::DepthMask>();
}

} // namespace

// ---- metrics ----

float PelluviaController::NaviBarHeight()
{
    // Taken from the safe height, not the full one: a ScreenHeight of 10 gives a bar of 0.8.
    return ScreenHeight * 0.08f;
}

float PelluviaController::GetNaviBarHeight()
{
    return NaviBarHeight();
}

float PelluviaController::NaviBarTopYPos()
{
    // The y axis starts at the centre of the safe area, so its bottom edge is at minus half the
    // height: for a height of 10 the bar's top is at 0.8 - 5 = -4.2.
    return NaviBarHeight() - ScreenHeight * 0.5f;
}

float PelluviaController::NaviBarWidth()
{
    return landscape ? ScreenWidth * 0.9f : ScreenWidth;
}

float PelluviaController::NaviBarButtonSide()
{
    return NaviBarHeight() * 0.8f;
}

float PelluviaController::NaviBarButtonGap()
{
    // Centres the button in the bar and the unsafe strip below it taken together. With a bar of
    // 0.8, a strip of 0.3 and a button of 0.64 the gap is (0.8 + 0.3 - 0.64) / 2 = 0.23.
    return (NaviBarHeight() + unsafeAreaBotHeight - NaviBarButtonSide()) / 2.0f;
}

float PelluviaController::NaviBarButtonEdgeMargin()
{
    // The first term is the bar's own side inset: 0 in portrait, and 0.8 for a landscape width of
    // 16, where the bar is 14.4 wide.
    return (ScreenWidth - NaviBarWidth()) / 2.0f + NaviBarButtonGap();
}

float PelluviaController::GetPadding()
{
    return padding;
}

// ---- fonts ----

std::string PelluviaController::CurrentFont()
{
    // An empty cached name counts as not chosen yet, so the stored preference is asked; without a
    // store the result is empty and InitFontPref takes its last branch.
    if (!state.currentFont.empty()) return state.currentFont;
    const engine::Preferences* store = CoreSettings::store;
    return store ? store->GetString(DeveloperFlags::CurrentFontKey, "") : std::string();
}

void PelluviaController::SetCurrentFont(std::string_view font)
{
    // The cached copy is set even without a store, so the choice still holds for this run.
    state.currentFont = std::string(font);
    if (engine::Preferences* store = CoreSettings::store)
        store->SetString(DeveloperFlags::CurrentFontKey, font);
}

const std::string& PelluviaController::FontPrefabName()
{
    return state.fontPrefabName;
}

float PelluviaController::defaultFontLineSpacing()
{
    return state.defaultLineSpacing;
}

float PelluviaController::customFontLineSpacing()
{
    return state.customLineSpacing;
}

// Derives the text prefab and line spacings from the current font name. SetCurrentFont does not do
// this itself, so a caller that changes the font has to call this afterwards.
void PelluviaController::InitFontPref()
{
    const std::string font = CurrentFont();
    if (font == "NotoSans")
    {
        state.fontPrefabName = "TextUI";
        state.defaultLineSpacing = 1.0f;
        state.customLineSpacing = 0.95f;
    }
    else if (font == "PequenaNeo")
    {
        state.fontPrefabName = "TextUINew";
        state.defaultLineSpacing = 1.3f;
        state.customLineSpacing = 1.05f;
    }
    else if (font == "Siddhanta Orlev")
    {
        state.fontPrefabName = "TextUiHindi";
        state.defaultLineSpacing = 0.7f;
        state.customLineSpacing = 0.7f;
    }
    else
    {
        state.fontPrefabName = "TextUI";
        state.defaultLineSpacing = 1.0f;
    }
}

void PelluviaController::InitFont()
{
    // The old name must be read before SetCurrentFont overwrites it. With nothing stored it is
    // empty, so the first run also raises fontChanged. The event comes after InitFontPref so that
    // listeners read the new prefab and spacings.
    const std::string oldFont = CurrentFont();
    SetCurrentFont(CoreSettings::HasFlag(DeveloperFlags::IsNewFont) ? "PequenaNeo" : "NotoSans");
    InitFontPref();
    if (oldFont != CurrentFont()) fontChanged.Raise();
}

// ---- properties ----

bool PelluviaController::unloadUnusedAssetsNewMode()
{
    // This and the following switch properties are looked up on every call and not cached here,
    // unlike the list in CantReadTaskTypes.
    return FeatureSwitches::HasFlag("unloadAssetsAfterInit");
}

bool PelluviaController::disableIconLazyLoad()
{
    return FeatureSwitches::HasFlag("disableIconLazyLoad");
}

bool PelluviaController::disableRateLesson()
{
    return FeatureSwitches::HasFlag("disableRateLesson");
}

bool PelluviaController::enableBibleHints()
{
    return FeatureSwitches::HasFlag("enableBibleHints");
}

bool PelluviaController::NotUseSafeScreenAreaOnly()
{
    return FeatureSwitches::HasFlag("NotUseSafeScreenAreaOnly");
}

bool PelluviaController::NotUseSilenceInAnimStory()
{
    return FeatureSwitches::HasFlag("NotUseSilenceInAnimStory");
}

bool PelluviaController::AbbreviateScores()
{
    return FeatureSwitches::HasFlag("abbreviateScores");
}

bool PelluviaController::IsThumbCarousel()
{
    return CoreSettings::HasFlag(DeveloperFlags::NaviThumbCarousel);
}

bool PelluviaController::IsBackController()
{
    return CoreSettings::HasFlag(DeveloperFlags::IsBackController);
}

bool PelluviaController::enableChat()
{
    // The local flag is required in every case; developer mode only overrides the "disableChat"
    // switch.
    return CoreSettings::HasFlag(DeveloperFlags::EnableChat) &&
           (CoreSettings::developerMode || !FeatureSwitches::HasFlag("disableChat"));
}

bool PelluviaController::enableFullBible()
{
    // The switch can only take the feature away; it cannot enable it in an edition whose AppConfig
    // leaves it out.
    return AppConfig::EnableFullBible && !FeatureSwitches::HasFlag("disableFullBible");
}

const std::vector<std::string>& PelluviaController::CantReadTaskTypes()
{
    // The parsed list is kept, so later changes of the switch have no effect once it holds an
    // entry. An empty list is looked up again on each call.
    if (state.cantReadTaskTypes.empty())
    {
        const std::string list = FeatureSwitches::GetString("cantReadTaskTypes", "");
        std::size_t start = 0;
        while (start <= list.size())
        {
            // The last piece has no comma after it, so the end is clamped to the text's length.
            // Empty pieces are dropped but blanks are kept: "a,,b" gives "a" and "b", while "a, b"
            // gives "a" and " b".
            const auto end = std::min(list.find(',', start), list.size());
            if (end > start) state.cantReadTaskTypes.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    return state.cantReadTaskTypes;
}

// ---- start-up steps ----

void PelluviaController::InitBaseObjs()
{
    // Each call creates new objects and points the handles at them, so this belongs once in a
    // start-up. The event is raised last so that listeners find the handles set.
    engine::World* world = CurrentWorld();
    if (!world) return;
    world->GetTime().targetFrameRate = 60;
    engine::Object& objects = InstantiateOrCreate(*world, "Prefabs/Common/Objects", "Objects");
    oObjects = objects;
    objectsTrf = objects;
    forDestroyTrf = world->CreateObject("forDestroyObj");
    baseObjectsBuilt.Raise();
}

// Converts the safe rectangle, given as fractions of the full screen, into world units, then
// covers the unsafe strips and shifts the root object. It can run again after a turn of the
// device. Without a camera it returns early and the earlier measurements stay in place.
void PelluviaController::InitSafeArea()
{
    engine::World* world = CurrentWorld();
    if (!world) return;
    const engine::Camera* camera = CurrentCamera(*world);
    if (!camera)
    {
        engine::Log::Warning("PelluviaController: the safe area needs the main camera.");
        return;
    }
    const bool simulate = CoreSettings::HasFlag(DeveloperFlags::SimulateSafeArea);
    // Either way of disabling the safe area takes precedence over simulating one; the full unit
    // rectangle then makes both strips 0 high.
    const engine::Rect safe =
        (CoreSettings::HasFlag(DeveloperFlags::DisableSafeArea) || NotUseSafeScreenAreaOnly())
            ? engine::Rect{0.0f, 0.0f, 1.0f, 1.0f}
            : SafeAreaHelper::GetSafeAreaScale(simulate ? SafeAreaHelper::SimDevice::iPhoneX
                                                        : SafeAreaHelper::SimDevice::None);
    Dbg::LogDebug("saferect = " + SafeAreaHelper::RectText(safe));

    const float aspect = camera->Aspect();
    // An orthographicSize of 5 gives a full height of 10. A safe rectangle with y 0.04 and height
    // 0.9 then gives a ScreenHeight of 9, a bottom strip of 0.4 and a top strip of 0.6.
    ScreenHeightUnSafe = 2.0f * camera->orthographicSize;
    ScreenHeight = safe.height * ScreenHeightUnSafe;
    // The width comes from the full height and the camera's aspect; the rectangle's own x and
    // width are not used, so cut-outs at the sides do not narrow it.
    ScreenWidth = ScreenHeightUnSafe * aspect;
    safeAspect = ScreenHeight > 0.0f ? ScreenWidth / ScreenHeight : 0.0f;
    // This is the distance from the centre of the full screen to the centre of the safe area: 0.4
    // - (10 - 9) / 2 = -0.1, so content moves down when the top strip is the larger one.
    objectsPosYoffset = ScreenHeightUnSafe * safe.y - (ScreenHeightUnSafe - ScreenHeight) * 0.5f;
    unsafeAreaBotHeight = ScreenHeightUnSafe * safe.y;
    unsafeAreaTopHeight = ScreenHeightUnSafe - ScreenHeight - unsafeAreaBotHeight;
    landscape = aspect > 1.0f;

    // Listeners are told the new height before padding and doneStarPosY are recomputed, so they
    // should work from the value passed to them.
    screenHeightMeasured.Raise(ScreenHeight);
    padding = ScreenHeight * 0.5f * 0.025f;
    doneStarPosY = ScreenHeight * 0.16f;

    if (safe.height >= 1.0f)
        // After a turn to a screen without cut-outs the old bands would cover content.
        unsafeBandsCovering.Raise(false);
    else if (isSafeAreaOverlay)
        unsafeBandsCovering.Raise(true);
    else
        SetUnSafeAreaMask();

    if (engine::Object* objects = objectsTrf.Get())
    {
        // Only y is replaced; x and z keep what was set on the object elsewhere.
        engine::Vec3 position = objects->LocalPosition();
        position.y = objectsPosYoffset;
        objects->SetLocalPosition(position);
    }
}

void PelluviaController::SetUnSafeAreaMask()
{
    SetTopMaskPos(false);
    if (objectsPosYoffset == 0.0f) return;
    engine::DepthMask& mask = MaskBand(state.bottomMask, "BottomMask");
    // The band has no parent, so y counts from the centre of the full screen. Its centre lies half
    // a strip above the bottom edge: 0.2 - 5 = -4.8 for a strip of 0.4 on a height of 10.
    mask.GetObject().SetLocalPosition(
        {0.0f, unsafeAreaBotHeight * 0.5f - ScreenHeightUnSafe * 0.5f, defTopMaskPosZ});
    mask.depth = 414.0f;
    mask.anchor = engine::Anchor::MiddleCenter;
    mask.size = {ScreenWidth + padding, unsafeAreaBotHeight};
}

// Places the strip above the safe area and picks its depth. SetUnSafeAreaMask passes false, so
// measuring the safe area again while a lesson is open can put the depth back to 420, and the
// lesson's 400 then needs another call.
void PelluviaController::SetTopMaskPos(bool isLesson)
{
    engine::DepthMask& mask = MaskBand(state.topMask, "TopMask");
    mask.GetObject().SetLocalPosition(
        {0.0f, ScreenHeightUnSafe * 0.5f - unsafeAreaTopHeight * 0.5f, defTopMaskPosZ});
    mask.depth = isLesson ? 400.0f : 420.0f;
    mask.anchor = engine::Anchor::MiddleCenter;
    mask.size = {ScreenWidth + padding, unsafeAreaTopHeight};
}

void PelluviaController::InitNewNav()
{
    // A style requested for this run bypasses the flags and is not written to the preferences, so
    // the next run decides afresh.
    if (const std::optional<bool> asked = state.newNaviForThisRun)
    {
        IsNewNavi = *asked;
        navigationStyleChosen.Raise(IsNewNavi);
        ColorUtils::UpdateColorTheme();
        return;
    }
    const bool stored = CoreSettings::HasFlag(DeveloperFlags::NaviNewMode);
    const bool developerSet = CoreSettings::HasFlag(DeveloperFlags::NaviModeDevSetted);
    // Once true, isForceNewNav is not cleared here, even if the switch disappears during the run.
    isForceNewNav = isForceNewNav || FeatureSwitches::HasFlag("ForceNewNav");
    // A stored true wins, and a developer's stored false beats the forced style. The forced style
    // applies only when neither flag is set, so the save further down happens just when it turns
    // the new navigation on, and the value written is 1.
    IsNewNavi = (stored || developerSet) ? stored : isForceNewNav;

    navigationStyleChosen.Raise(IsNewNavi);

    // Once forced by the server, the new navigation stays even when the flag goes away.
    if (!developerSet && stored != IsNewNavi)
        if (engine::Preferences* store = CoreSettings::store)
            store->SetInt(DeveloperFlags::NaviNewMode, IsNewNavi ? 1 : 0);
    ColorUtils::UpdateColorTheme();
}

void PelluviaController::InitMode()
{
    IsTeacherMode = CoreSettings::HasFlag(DeveloperFlags::TeacherMode);
    IsDisableBiblePanel = CoreSettings::HasFlag(DeveloperFlags::DisableBiblePanel);
    IsDisableHandHelper = CoreSettings::HasFlag(DeveloperFlags::DisableHandHelper);
    IsDemoMode = CoreSettings::HasFlag(DeveloperFlags::DemoMode);
    IsMovieMode = CoreSettings::HasFlag(DeveloperFlags::MovieMode);
    // The panel is only ever switched off here: calling this again after the modes are cleared
    // does not bring it back.
    if (IsDemoMode || IsMovieMode) IsDisableDevPanel = true;
    // This has to follow the plain flag reads, since IsDisableBiblePanel was assigned from its own
    // flag above and would otherwise be overwritten.
    if (CoreSettings::HasFlag(DeveloperFlags::FennowMode))
    {
        IsDisableDevPanel = true;
        IsDisableBiblePanel = true;
    }
    ShowMemPanel = CoreSettings::HasFlag(DeveloperFlags::ShowMemPanel);
    IsCalcBrushSize = CoreSettings::HasFlag(DeveloperFlags::CalcBrushSize);
    IsDrawLineUseCircles = CoreSettings::HasFlag(DeveloperFlags::DrawLineUseCircles);
}

// Shows the home background, creating it on first use and reactivating it later. Returns null when
// the edition has none or no world exists.
engine::Object* PelluviaController::LoadHomeBackground()
{
    if (!AppConfig::isShowHomeBackGrd) return nullptr;
    engine::World* world = CurrentWorld();
    if (!world) return nullptr;
    engine::Object* background = homeBackgroundObj.Get();
    if (!background)
    {
        background = &InstantiateOrCreate(*world, "Prefabs/Common/Background", "HomeBackground");
        homeBackgroundObj = background;
        // The size is set only on creation, with 2 units to spare in each direction; a reused
        // background keeps it even if the screen was measured again.
        if (auto* sprite = background->GetComponent<engine::SpriteRenderer>())
            sprite->size = {ScreenWidth + 2.0f, ScreenHeightUnSafe + 2.0f};
    }
    else
    {
        background->SetActive(true);
    }
    background->SetName("HomeBackground");
    background->SetParent(objectsTrf.Get(), false);
    // The parent is shifted by objectsPosYoffset, so the opposite shift centres the picture on the
    // full screen, including the unsafe strips: an offset of -0.1 gives a local y of 0.1.
    background->SetLocalPosition({0.0f, -objectsPosYoffset, 5.0f});
    return background;
}

void PelluviaController::UnloadHomeBackground()
{
    // Hidden and not destroyed, so that LoadHomeBackground and LoadSettings can bring the same
    // object back.
    if (engine::Object* background = homeBackgroundObj.Get()) background->SetActive(false);
}

// The forceLandscape argument matters only when value is false; with auto-rotation on, the
// orientation is left untouched.
void PelluviaController::SetScreenAutoRotation(bool value, bool forceLandscape)
{
    engine::World* world = CurrentWorld();
    if (!world) return;
    engine::Screen& screen = world->GetScreen();
    screen.autorotateToPortrait = value;
    screen.autorotateToLandscapeLeft = value;
    screen.autorotateToLandscapeRight = value;
    // With auto-rotation the device decides; otherwise the orientation is fixed.
    if (!value)
        screen.orientation =
            forceLandscape ? engine::ScreenOrientation::LandscapeLeft : engine::ScreenOrientation::Portrait;
}

// The comparison is exact and case-sensitive; an empty or unknown word, also "Height", gives Best.
PelluviaController::Fit PelluviaController::GetFitFromString(std::string_view fitStr)
{
    if (fitStr == "height") return Fit::Height;
    if (fitStr == "width") return Fit::Width;
    if (fitStr == "stretch") return Fit::Stretch;
    return Fit::Best;
}

// ---- screen loaders ----

namespace
{

using SceneType = BackController::SceneType;

// The three steps of a screen change: the name, the back entry (None: no entry), the build.
template <typename Build>
void ChangeScreen(std::string_view scene, bool isOverlay, SceneType backEntry, Build build)
{
    // The name and back entry are recorded even without a root component; only the build is
    // skipped. Recording first means the build already runs under the new screen name.
    AppRoot::SetSceneNameAndSendEvent(scene, isOverlay, false);
    if (backEntry != SceneType::None) BackController::Push(backEntry, -1, -1);
    if (AppRoot* root = AppRoot::GetInstance()) build(*root);
}

} // namespace

void PelluviaController::LoadHome(bool forceNotLoadSysScene)
{
    ChangeScreen("HomeScene", false, SceneType::Home,
                 [forceNotLoadSysScene](AppRoot& root) { root.LoadHome(forceNotLoadSysScene); });
}

void PelluviaController::LoadLesson(bool isSysLesson)
{
    // A missing root and a refused lesson both lead to the home screen, and "LessonScene" is then
    // not recorded. No back entry is pushed here.
    AppRoot* root = AppRoot::GetInstance();
    if (!root || !root->LoadLesson(isSysLesson))
    {
        Dbg::LogWarning("LoadLesson: no lesson to open, going home.");
        LoadHome(true);
        return;
    }
    // After the build: the event carries the lesson and task the lesson scene has set.
    AppRoot::SetSceneNameAndSendEvent("LessonScene", false, false);
}

void PelluviaController::LoadSettings(bool developerMode)
{
    // Brings back a background hidden by UnloadHomeBackground but does not create one. Both kinds
    // of settings share the same back entry type and are not overlays.
    if (engine::Object* background = homeBackgroundObj.Get(); background && !background->ActiveSelf())
        background->SetActive(true);
    ChangeScreen(developerMode ? "DeveloperSettingsScene" : "SettingsScene", false, SceneType::Settings,
                 [developerMode](AppRoot& root) { root.LoadSettings(developerMode); });
}

void PelluviaController::LoadInfoScene()
{
    // As in the other loaders that pass SceneType::None, no back entry is pushed here.
    ChangeScreen("InfoScene", true, SceneType::None, [](AppRoot& root) { root.LoadInfoScene(); });
}

void PelluviaController::LoadStore()
{
    ChangeScreen("StoreScene", true, SceneType::None, [](AppRoot& root) { root.LoadShopScene(); });
}

void PelluviaController::LoadAudioStory()
{
    ChangeScreen("StoryScene", true, SceneType::None, [](AppRoot& root) { root.LoadAudioStoryScene(); });
}

void PelluviaController::LoadHowToPlay()
{
    ChangeScreen("HowToPlay", true, SceneType::HowToPlay, [](AppRoot& root) { root.LoadHowToPlay(); });
}

void PelluviaController::LoadAbout()
{
    ChangeScreen("AboutScene", true, SceneType::About, [](AppRoot& root) { root.LoadAbout(); });
}

void PelluviaController::LoadAccount()
{
    ChangeScreen("AccountScene", true, SceneType::UserInfo, [](AppRoot& root) { root.LoadAccount(); });
}

void PelluviaController::LoadLangScene()
{
    // Not the same screen as "LanguageScene" of LoadLanguageSelection: this one pushes a back
    // entry and that one does not.
    ChangeScreen("LangScene", true, SceneType::Language, [](AppRoot& root) { root.LoadLangScene(); });
}

void PelluviaController::LoadAvatars()
{
    ChangeScreen("AvatarsScene", true, SceneType::Avatars, [](AppRoot& root) { root.LoadAvatars(); });
}

void PelluviaController::LoadChatList()
{
    ChangeScreen("ChatList", true, SceneType::Chat, [](AppRoot& root) { root.LoadChatList(); });
}

void PelluviaController::LoadShareScene()
{
    ChangeScreen("ShareScene", true, SceneType::None, [](AppRoot& root) { root.LoadShareScene(); });
}

void PelluviaController::LoadRateScene()
{
    ChangeScreen("RateScene", true, SceneType::None, [](AppRoot& root) { root.LoadRateScene(); });
}

void PelluviaController::LoadWelcomeScene()
{
    ChangeScreen("WelcomeScene", true, SceneType::None, [](AppRoot& root) { root.LoadWelcomeScene(); });
}

void PelluviaController::LoadNotifyScene()
{
    ChangeScreen("NotifyScene", true, SceneType::None, [](AppRoot& root) { root.LoadNotifyScene(); });
}

void PelluviaController::LoadPaperScene()
{
    ChangeScreen("PaperScene", true, SceneType::None, [](AppRoot& root) { root.LoadPaperScene(); });
}

void PelluviaController::LoadLabScene()
{
    ChangeScreen("LabScene", true, SceneType::None, [](AppRoot& root) { root.LoadLabScene(); });
}

void PelluviaController::LoadLanguageSelection()
{
    ChangeScreen("LanguageScene", true, SceneType::None, [](AppRoot& root) { root.LoadLanguageSelection(); });
}

void PelluviaController::LoadTextStory(std::string_view nameScene, std::string_view titleStr,
                                       std::string_view sVerse, std::string_view sRef)
{
    // The caller chooses the recorded name. Capturing by reference is fine because ChangeScreen
    // runs the build before it returns and does not keep it.
    ChangeScreen(nameScene, true, SceneType::None,
                 [&](AppRoot& root) { root.LoadTextStory(nameScene, titleStr, sVerse, sRef); });
}

void PelluviaController::RecordOverlayScene(std::string_view nameScene)
{
    // For an overlay that is built by other code: the name is recorded and the event sent, with no
    // back entry and no build.
    AppRoot::SetSceneNameAndSendEvent(nameScene, true, false);
}

void PelluviaController::UnloadTopScene()
{
    // Without a root component the name is still taken off, matching ChangeScreen, which records
    // names without a root too.
    if (AppRoot* root = AppRoot::GetInstance())
        root->UnloadTopSceneAndReturnToPrevious();
    else
        AppRoot::UnloadTopSceneName();
}

// ---- loading indicators ----

void PelluviaController::ShowLoadingIndicator(bool bHidden)
{
    if (AppRoot* root = AppRoot::GetInstance()) root->ShowLoadingBar(bHidden, true, 0.0f);
}

void PelluviaController::HideLoadingIndicator()
{
    if (AppRoot* root = AppRoot::GetInstance()) root->HideLoadingBar();
}

void PelluviaController::ShowLoadingIndicatorSimple()
{
    // The spinner is separate from the loading bar: HideLoadingIndicator does not hide it, and
    // IsLoadingIndicatorActive reports only the bar.
    if (AppRoot* root = AppRoot::GetInstance()) root->ShowSpinner();
}

void PelluviaController::HideLoadingIndicatorSimple()
{
    if (AppRoot* root = AppRoot::GetInstance()) root->HideSpinner();
}

bool PelluviaController::IsLoadingIndicatorActive()
{
    const AppRoot* root = AppRoot::GetInstance();
    // Without a root component no bar can be showing, so the answer is false.
    return root && root->IsLoadingBarActive();
}

// ---- tests ----

void PelluviaController::ResetForTests()
{
    // Drops the cached font, the parsed task types, the mask handles and the style requested for
    // the run together. Stored preferences are not touched, so CurrentFont can still find a saved
    // name.
    state = PelluviaControllerState{};
}

} // namespace pelluvia
