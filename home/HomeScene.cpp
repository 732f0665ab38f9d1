/*
 * Builds the home screen and keeps it running: a scrolling grid of lesson icons in section bands,
 * set between a top bar and a bottom bar. Instance() makes the screen on demand, Init builds the
 * bars, and RefreshScene lays them out and passes the stored catalogue through InitLessonsAndIcons
 * and CreateIcons to RecreateIcons, which builds the grid. The bars must be laid out before the
 * grid, because the height of the scrolling view is what their heights leave over. Update then
 * drives scrolling, button pausing, lazy icon loading and the update prompt while the screen is
 * shown. The static state outlives a screen, so the hidden flag, a catalogue waiting to be applied
 * and the last lesson number carry over to a rebuilt one.
 */
#include "home/HomeScene.h"
#include "ui/drawing/TaskUtilsAreas.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PlatformAPIs.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/BackgrdMusicController.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/Lesson.h"
#include "home/AvatarWalk.h"
#include "home/DifficultySelector.h"
#include "home/HomeHand.h"
#include "home/HomeRequests.h"
#include "home/LessonIconController.h"
#include "home/LessonsGroup.h"
#include "home/TagBackgroundTimestamps.h"
#include "scores/AchievementsHandler.h"
#include "scores/DiamondScorePanel.h"
#include "scores/PlayGamesScript.h"
#include "scores/ScorePanel.h"
#include "scores/Scores.h"
#include "scores/StarScorePanel.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/media/TextScene.h"
#include "tasks/toolkit/SkeletonAnimation.h"
#include "tasks/toolkit/SpineLoader.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CircleTimerScript.h"
#include "ui/dialogs/DialogM.h"
#include "ui/drawing/DrawingUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/drawing/SoftShadow.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/font/TextSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/text/Utf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace pelluvia
{

namespace
{

// The z a hidden screen is moved to. HideSceneInternal leaves the object active and just pushes it
// back, so the grid need not be rebuilt when the screen is shown again.
constexpr float hiddenDepth = 700.0f;
// The outline of the white section titles.
constexpr engine::Color titleOutline{0.12f, 0.16f, 0.22f, 0.85f};

// The plate under a section's white title: the band's own colour darkened until white reads on
// it at 4.5 : 1 or more, or a dark slate where the band has no colour of its own.
engine::Color TitlePlateOf(const engine::Color& band)
{
    // DrawBand's default red and green tints have an alpha of 0.1, so sections without their own
    // colour leave here with the slate.
    if (band.a < 0.9f) return titleOutline;
    engine::Color plate = ColorUtils::DarkOutlineOf(band, 0.7f);
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    // Each pass darkens the plate further and measures again. The loop can end only as long as
    // DarkOutlineOf moves a colour towards black, whose contrast with white is 21 : 1; keep that
    // in mind when changing the factor or the function.
    while (ColorUtils::ContrastRatio(white, plate) < 4.5f)
        plate = ColorUtils::DarkOutlineOf(plate, 0.85f);
    // The slight transparency is applied after the contrast loop, so it takes no part in the
    // colour measured there.
    plate.a = 0.92f;
    return plate;
}
// The old navigation's own top bar stands, like the bottom bar, in front of the catalogue it
// covers (whose nearest parts lie within 10 units of the home screen's plane), and behind the
// classic score counters at Depths::donePanelPosZ that show over it.
constexpr float oldTopBarDepth = -100.0f;
// A sentinel for StoreScrollerPosition: a position below this mark stands for "wherever the
// scroller is now". Callers pass the mark minus 4, which is -7777; the comparison is strict, so
// the mark itself would be stored as an ordinary position.
constexpr float currentPositionMark = -7773.0f;

// The clock handed to the lazy loader, in seconds since start-up. It reads 0 while there is no
// current world, so both loader calls must get their time from here to stay comparable.
double RealNow()
{
    engine::World* world = engine::World::Current();
    return world ? world->GetTime().RealtimeSinceStartup() : 0.0;
}

// A text that scrolls with the catalogue. It has no sorting canvas of its own: such a canvas
// draws above every depth of the scene, over the bars, while the catalogue's texts must pass
// behind the bars (in front of them at -600) as the icons and bands do.
IPelText* MakeText(engine::Object* parent, std::string name, engine::Vec2 box, float minSize, float maxSize,
                   engine::Color color, int alignment, engine::Vec2 pivot, std::string_view text)
{
    // The text is made with false as the last argument, which is how it goes without a canvas of
    // its own; the OFFLINE mark on the top bar passes true. A null result is passed on, so callers
    // test the label before using it.
    IPelText* label = UTextCreate::CreateUiTextGO(parent, std::move(name), false);
    if (!label) return nullptr;
    label->Init(box, minSize, maxSize, color, engine::Utf::ToUtf16(text), alignment, pivot);
    return label;
}

// A panel whose Instance() gives null is passed over, so the action always receives a live panel
// and callers need no checks.
void ForEachScorePanel(const std::function<void(ScorePanel&)>& action)
{
    if (StarScorePanel* stars = StarScorePanel::Instance()) action(*stars);
    if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance()) action(*diamonds);
}

// Hiding the screen pauses the two score buttons and showing it resumes them, since the panels are
// not children of this screen and moving it back does not take their taps away.
void PauseScorePanelButtons(bool paused)
{
    if (ButtonS* b = StarScorePanel::ButtonScript()) b->SetIsPaused(paused);
    if (ButtonS* b = DiamondScorePanel::ButtonScript()) b->SetIsPaused(paused);
}

} // namespace

// The grid's icon slots as the lazy loader sees them.
class HomeScene::GridSlots final : public IconsLazyLoader::Slots
{
public:
    // Keeps a bare reference to the scene. The adapters are built on the stack for the length of
    // one loader call and must not be stored beyond it.
    explicit GridSlots(HomeScene& home) : scene(home) {}
    // Counts slots, not icons: iconCtrls is sized before the icons are made, so a counted slot may
    // still be empty and Exists() has to be asked.
    int Count() const override { return static_cast<int>(scene.iconCtrls.size()); }
    bool Exists(int slot) const override { return Icon(slot) != nullptr; }
    bool IsVisible(int slot, float& dir) const override { return scene.AnimHelperIsIconVisible(slot, dir); }
    bool LoadingStarted(int slot) const override { return Icon(slot) && Icon(slot)->loadingStarted; }
    bool Updating(int slot) const override { return Icon(slot) && Icon(slot)->updating; }
    void Load(int slot) override
    {
        if (LessonIconController* icon = Icon(slot))
        {
            // The prefab comes before the picture: an icon that is still lazy has no frame or
            // button until SetPrefab has run.
            icon->SetPrefab();
            icon->TryToRenderLessonIcon();
        }
    }
    void Unload(int slot) override
    {
        // Drops the picture alone; the icon object and its slot stay, so it can be loaded again
        // when it scrolls back.
        if (LessonIconController* icon = Icon(slot)) icon->RemoveTexture();
    }

private:
    LessonIconController* Icon(int slot) const
    {
        // An index out of range and an icon that has been destroyed both come back as null, which
        // lets the methods above treat them alike.
        if (slot < 0 || slot >= Count()) return nullptr;
        return scene.iconCtrls[static_cast<std::size_t>(slot)].Get();
    }
    HomeScene& scene;
};

// ==== single instance ====

HomeScene* HomeScene::Instance()
{
    // Returns the living screen or builds one. Code that must not bring a screen into being, such
    // as the hiding branch of HideScene, reads state.instance instead of calling this.
    if (HomeScene* existing = state.instance.Get()) return existing;
    engine::World* world = engine::World::Current();
    engine::Object* root = PelluviaController::oObjects.Get();
    // The screen lives under the Objects root that start-up builds; before it nothing is built.
    if (!world || !root)
    {
        engine::Log::Warning("HomeScene: no Objects root to build the home screen under");
        return nullptr;
    }
    engine::Object& object = world->CreateObject("Home", root);
    HomeScene& home = object.AddComponent<HomeScene>();
    // Adding the component runs Awake, which registers the screen. If another screen holds the
    // registration, Awake has destroyed this new one, so only its address is compared here and the
    // registered screen is returned.
    if (state.instance.Get() != &home) return state.instance.Get();
    // Init has to come before RefreshScene, which sizes and places the bars that Init creates. The
    // stored hidden flag is passed on so that a screen built while hidden comes up hidden.
    home.Init();
    home.RefreshScene(state.isCurrenStateHidden, false);
    return &home;
}

bool HomeScene::IsHidden()
{
    // With a screen the stored flag decides, as a hidden screen's object stays active. With just
    // an object left its active state decides, and with neither the answer is hidden.
    if (state.instance) return state.isCurrenStateHidden;
    const engine::Object* object = gameObject.Get();
    return !object || !object->ActiveSelf();
}

void HomeScene::HideScene(bool value)
{
    // Hiding does not create anything: a screen is moved away, a bare object is switched off, and
    // without either the call does nothing.
    if (value)
    {
        if (HomeScene* home = state.instance.Get())
            home->HideSceneInternal(true);
        else if (engine::Object* object = gameObject.Get())
            object->SetActive(false);
        return;
    }
    // An object that has no registered screen on it is simply switched on. Without this test,
    // Instance() below would build a second Home object beside it.
    if (!state.instance && gameObject)
    {
        gameObject->SetActive(true);
        return;
    }
    if (HomeScene* home = Instance()) home->HideSceneInternal(false);
}

// Takes down the screen and its difficulty selector and leaves the static state ready for a new
// one. The stored hidden flag is not touched, which is what lets RecreateInstance bring the new
// screen up in the same condition.
void HomeScene::DestroyInstance()
{
    HomeScene* home = state.instance.Get();
    engine::Object* object = gameObject.Get();
    if (!home && !object) return;
    // The selector hangs on the top bar, which may be the shared bar that outlives this screen, so
    // destroying the screen's object would not be sure to take it along.
    DifficultySelector::DestroyInstance();
    if (home) home->SetEnabled(false);
    if (object)
    {
        if (engine::World* world = engine::World::Current())
        {
            if (PelluviaController::forDestroyTrf)
                TaskUtils::DestroyTrf(object);
            else
                world->DestroyImmediate(*object);
        }
    }
    // Cleared here as well as in OnDestroy, so the next Instance() call builds a new screen even
    // where the object's destruction is carried out later.
    state.instance.Reset();
    gameObject.Reset();
}

void HomeScene::RecreateInstance()
{
    // The new screen is shown or hidden once more after it is built: for a visible screen that
    // call is what sets up the score panels, the background and the music.
    DestroyInstance();
    if (HomeScene* home = Instance()) home->HideSceneInternal(state.isCurrenStateHidden);
}

void HomeScene::ResetForTests()
{
    // Puts the whole static state back to its defaults, including the cached tiles and a waiting
    // catalogue. It drops handles but does not destroy the objects behind them.
    state = HomeSceneState();
}

void HomeScene::Awake()
{
    // A second copy of the component destroys its own object and leaves before it touches any
    // shared state, so the first screen stays the registered one.
    if (state.instance && state.instance.Get() != this)
    {
        GetWorld().DestroyImmediate(GetObject());
        return;
    }
    state.instance = this;
    gameObject = &GetObject();
    // Decides between the two bottom bar arrangements in CreateBottomBarButtons; both the app's
    // configuration and the feature flag must allow the grouped one.
    groupBtn = AppConfig::EnableHomeNaviGroupBtns && !Features::HasFlag("disableHomeNaviGroupBtns");
    // Four paddings: the caption fitted into three read small on a phone.
    btnSize = {0.9f * ScreenWidth, 4.0f * padding};
    // A starting value: RecreateIcons replaces it with the height the grid layout works out, and
    // the scroll arithmetic uses that one.
    groupTitleHeight = 8.0f * padding;
    // Both label settings are kept in the static state, where the building of the grid and the
    // later status refresh read the same values.
    state.showLessonIconLabel =
        Features::HasFlag("hideMRCheckboxInSettings") || PelluviaController::IsTeacherMode;
    state.longLessonIconLabel = Features::HasFlag("longMRLabelOnIcons");
}

void HomeScene::OnDestroy()
{
    // Saves where the grid stands while the scroller may still be alive. A duplicate destroyed
    // from Awake has no scroller, so for it the call writes nothing and the real screen's saved
    // position is kept.
    StoreScrollerPosition(currentPositionMark - 4.0f);
    // Only the registered screen clears the handles. A duplicate on its way out would otherwise
    // unregister the screen that is in use.
    if (state.instance.Get() == this)
    {
        state.instance.Reset();
        gameObject.Reset();
    }
}

// ==== creation and the bars ====

void HomeScene::Init()
{
    GetObject().SetParent(PelluviaController::oObjects.Get(), false);
    GetObject().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Both panels are fetched before CreateBars, which looks for the shared top bar in
    // ScorePanel::shared and falls back to a bar of its own when there is none.
    StarScorePanel* stars = StarScorePanel::Instance();
    DiamondScorePanel* diamonds = DiamondScorePanel::Instance();
    // The bars come first because later steps hang things on them: the bottom buttons on
    // btmbarObj, the selector and the OFFLINE mark on topbarObj.
    CreateBars();
    // A plain white texture that every band and band extension shares; SetColor tints each one, so
    // a new section colour needs no new texture.
    groupBgrTex = TaskUtils::CreateTexture2x2({1.0f, 1.0f, 1.0f, 1.0f});
    ScorePanel::ShowLessonProgressInd(false);
    CreateBottomBarButtons();
    ShowDifficultySelector();
    // Works on the registered screen, not on this one directly, and needs the chat button, so it
    // has to follow Awake and CreateBottomBarButtons.
    CheckNewChatMessages();

    // The taps belong to this screen, so a rebuilt screen does not answer them twice.
    if (ButtonS* diamondButton = diamonds ? DiamondScorePanel::ButtonScript() : nullptr)
        diamondButton->SubscribeOnButtonClick(
            *this, ButtonS::IdHandler(
                       [](int)
                       {
                           // Until the story scene has been downloaded a tap on the diamonds does
                           // nothing, unlike the Shop button, which opens the store without this
                           // test.
                           if (Lesson::IsSystemSceneDownloaded(SystemLesson::StoryScene))
                               PelluviaController::LoadStore();
                       }));
    if (ButtonS* starButton = stars ? StarScorePanel::ButtonScript() : nullptr)
        starButton->SubscribeOnButtonClick(*this,
                                           ButtonS::IdHandler(
                                               [](int)
                                               {
                                                   if (StarScorePanel* panel = StarScorePanel::Instance())
                                                       panel->SwitchScoreLangPanel(false, true);
                                               }));
    PauseScorePanelButtons(false);

    // The feature flag is copied into the stored settings. Nothing here clears it again when the
    // feature is switched off.
    if (Features::HasFlag("enableBackController")) Settings::SetFlag("BackController", true);
    // Keeps far icons' pictures in memory. ReactToLowMemory sets unloadIcons again, so a memory
    // warning overrules this flag for the rest of the screen's life.
    if (Features::HasFlag("disableUnloadIcons")) unloadIcons = false;
    hand = &GetObject().AddComponent<HomeHand>();
}

// Takes over the shared top bar in the new navigation or makes a wooden one, then makes the bottom
// bar. Both sprites are anchored at the edge facing the grid, so their origins lie on that edge
// and a change of height grows away from the grid.
void HomeScene::CreateBars()
{
    const float naviHeight = PelluviaController::GetNaviBarHeight();
    if (PelluviaController::IsNewNavi && ScorePanel::shared.topbarObj)
    {
        // The shared bar is borrowed: it is not made a child of this screen, is not destroyed with
        // it, and LayoutBars and PositionElements leave its size and place alone.
        topbarObj = ScorePanel::shared.topbarObj;
    }
    else
    {
        PelSprite* top = PelSprite::CreateSpriteFromCollection(
            "TopBar", &GetObject(), {ScreenWidth + padding, naviHeight}, "", "wood-panel", true, false, 0.0f,
            1.0f, engine::Anchor::LowerCenter);
        if (top)
        {
            topbarObj = &top->GetObject();
            top->GetObject().SetLocalPosition({0.0f, 0.0f, oldTopBarDepth});
        }
    }
    const bool newNavi = PelluviaController::IsNewNavi;
    PelSprite* bottom =
        PelSprite::CreateSpriteFromCollection("BottomBar", &GetObject(), {ScreenWidth + padding, naviHeight},
                                              "", newNavi ? "128xNavibar" : "wood-panel", true, false,
                                              newNavi ? 0.5f : 0.0f, 1.0f, engine::Anchor::UpperCenter);
    // Without a bottom bar there is nothing for the shadow to hang on; btmbarObj then stays empty,
    // and the layout steps test for that.
    if (!bottom) return;
    btmbarObj = &bottom->GetObject();
    bottom->GetObject().SetLocalPosition({0.0f, 0.0f, Depths::naviBarPosZ});
    // A transparent bar is still created, with an alpha of 0, because it is the parent of the
    // bottom buttons and of the group panel.
    bottom->SetColor(AppConfig::naviBarTransparent ? engine::Color(1.0f, 1.0f, 1.0f, 0.0f)
                                                   : engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    // The grid runs on under the bar: the bar casts the top bar's soft shadow upwards, so a
    // section title or a row passing under it reads as under it rather than cut in half. It is
    // one unit wide, scaled to the bar's width wherever the bar is sized.
    if (!AppConfig::naviBarTransparent)
    {
        engine::Object& shadow = SoftShadow::Create(bottom->GetObject(), "BarShadow", 1.0f);
        // The shadow's centre is raised by half its height, so its lower edge meets the bar's
        // upper edge, and the negative y scale below turns the top bar's downward shadow upside
        // down.
        shadow.SetLocalPosition({0.0f, SoftShadow::Height() / 2.0f, 0.0f});
        shadow.SetLocalScale({ScreenWidth, -1.0f, 1.0f});
    }
}

// Picks the buttons for this configuration, spreads them over the bar and, in the grouped
// arrangement, puts the rest in a panel that slides out from behind the bar. The order in the two
// lists is the order on screen: left to right in the bar, top to bottom in the panel.
void HomeScene::CreateBottomBarButtons()
{
    using T = ButtonTypes;
    std::vector<T> barTypes;
    std::vector<T> panelTypes;
    const bool chat = AppConfig::EnableChatList && PelluviaController::enableChat();
    const bool tovenka = AppConfig::flavor == AppConfig::Flavor::Tovenka;
    // With the full Bible, achievements, chat and info all enabled, the bar holds Bible, Shop,
    // Chat and GroupV, and the panel Achievement, Info, UserBoy and Settings. Achievement goes to
    // the panel exactly when Bible has taken its place in the bar, so it is not shown twice.
    if (groupBtn)
    {
        if (PelluviaController::enableFullBible())
            barTypes.push_back(T::Bible);
        else if (AppConfig::EnableAchievements)
            barTypes.push_back(T::Achievement);
        barTypes.push_back(T::Shop);
        if (chat) barTypes.push_back(T::Chat);
        // GroupV must stay the last bar entry: CreateGroupPanel takes the x of
        // bottombarButtons.back() and would open the panel above another button.
        barTypes.push_back(T::GroupV);
        if (AppConfig::EnableAchievements && PelluviaController::enableFullBible())
            panelTypes.push_back(T::Achievement);
        if (AppConfig::EnableInfoButton) panelTypes.push_back(T::Info);
        panelTypes.push_back(T::UserBoy);
        panelTypes.push_back(T::Settings);
    }
    else
    {
        if (AppConfig::EnableInfoButton) barTypes.push_back(T::Info);
        barTypes.push_back(T::Shop);
        // Chat and Gift compete for the same place, and Chat wins when both are possible.
        if (chat)
            barTypes.push_back(T::Chat);
        else if (tovenka)
            barTypes.push_back(T::Gift);
        if (AppConfig::EnableAchievements) barTypes.push_back(T::Achievement);
        barTypes.push_back(T::UserBoy);
        if (tovenka) barTypes.push_back(T::Heart);
        barTypes.push_back(T::Settings);
    }

    const float b = 5.0f * padding;
    // The outer buttons stand as far in from the window's edges as the lesson navigation bar's,
    // a padding at the least: a wide window's bar no longer has them touching its sides.
    const float edge = std::max(padding, PelluviaController::NaviBarButtonEdgeMargin());
    // x0 is the centre of the leftmost button, measured from the bar's middle, and the rightmost
    // mirrors it. With a padding of 10, an edge of 10 and a width of 410, b is 50 and x0 is 25 +
    // 10 - 205 = -170; five buttons then stand 340 / 4 = 85 apart, at -170, -85, 0, 85 and 170.
    const float x0 = b / 2.0f + edge - ScreenWidth / 2.0f;
    const std::size_t n = barTypes.size();
    // A single button would make the divisor zero, so it gets no step and is put at the centre
    // below.
    const float step = n > 1 ? 2.0f * std::fabs(x0) / static_cast<float>(n - 1) : 0.0f;
    for (std::size_t i = 0; i < n; ++i)
    {
        const float x = n > 1 ? x0 + step * static_cast<float>(i) : 0.0f;
        ButtonS_UI* button =
            ButtonS_UI::CreateButtonS(btmbarObj.Get(), {x, -b / 2.0f - 0.8f * padding, -1.0f}, barTypes[i],
                                      {b, b}, ButtonColors::Red, "", 0.0f, 45);
        // A button that could not be made leaves a gap; the others keep the places worked out for
        // the full number.
        if (!button) continue;
        button->SubscribeOnButtonClick(*this, [this](const std::string& name, ButtonTypes type)
                                       { OnBottomBarButton(name, type); });
        // The ring around the Shop button shows the progress of the background music;
        // UpdatePlayProgress feeds it.
        if (barTypes[i] == T::Shop)
            musicCircleTimer = button->AttachTimer(1.0f, 12.0f, PelluviaColors::Yellow, 28.0f);
        bottombarButtons.emplace_back(button);
    }
    // Comes after the loop because the panel is placed by the last button of the finished bar.
    if (groupBtn && !panelTypes.empty()) CreateGroupPanel(panelTypes, b);
}

// Builds the sliding panel in its hidden position. It is a child of the bottom bar and stands
// behind it in depth, so it appears to rise out of the bar.
void HomeScene::CreateGroupPanel(const std::vector<ButtonTypes>& panelTypes, float b)
{
    const float m = static_cast<float>(panelTypes.size());
    // Room for m buttons of height b, a padding each, and five paddings that stay behind the bar.
    // With a padding of 10, b of 50 and four buttons, h is 50 + 4 * 60 = 290.
    const float h = 5.0f * padding + m * (b + padding);
    const float x = bottombarButtons.empty() || !bottombarButtons.back()
                        ? 0.0f
                        : bottombarButtons.back()->GetObject().LocalPosition().x;
    // Positions are of the panel's centre, measured from the bar's upper edge. For h = 290 and a
    // padding of 10 the shown centre is at 95, so the panel reaches from -50 to 240 with its empty
    // foot behind the bar; hidden it is at -150, its top 5 units below the edge.
    groupBtnPanelShowPos = {x, h / 2.0f - 5.0f * padding, 2.0f};
    groupBtnPanelHidePos = {x, -h / 2.0f - padding / 2.0f, 2.0f};
    engine::Object* panel = TaskUtils::CreatePanel(btmbarObj.Get(), groupBtnPanelHidePos, {b + padding, h},
                                                   0.5f, PelluviaColors::ShadeWhite, 0);
    // Without a panel groupBtnPanel stays empty, and ShowGroupPanel then does nothing.
    if (!panel) return;
    groupBtnPanel = panel;
    const float pitch = (h - 5.0f * padding) / m;
    for (std::size_t i = 0; i < panelTypes.size(); ++i)
    {
        // Counts down from the panel's top. In the example of h = 290 the pitch is 60 and the four
        // buttons stand at 115, 55, -5 and -65, which leaves the foot of the panel free.
        const float y = h / 2.0f - padding / 2.0f - b / 2.0f - pitch * static_cast<float>(i);
        ButtonS_UI* button = ButtonS_UI::CreateButtonS(panel, {0.0f, y, -0.1f}, panelTypes[i], {b, b},
                                                       ButtonColors::Red, "", 0.0f, 45);
        if (!button) continue;
        button->SubscribeOnButtonClick(*this, [this](const std::string& name, ButtonTypes type)
                                       { OnBottomBarButton(name, type); });
        bottombarGroupedButtons.emplace_back(button);
    }
}

// Finds a button by its type, in the bar first and then in the panel. Which buttons exist depends
// on the configuration, so null is an ordinary answer and callers must test for it.
ButtonS_UI* HomeScene::GetBottomBarButton(ButtonTypes btnType) const
{
    for (const auto& button : bottombarButtons)
        if (button && button->ButtonType() == btnType) return button.Get();
    for (const auto& button : bottombarGroupedButtons)
        if (button && button->ButtonType() == btnType) return button.Get();
    return nullptr;
}

void HomeScene::OnBottomBarButton(const std::string& name, ButtonTypes btnType)
{
    using T = ButtonTypes;
    // The cases that break go on to the last line, which closes the group panel. GroupV returns
    // instead, because it has just set the panel itself.
    switch (btnType)
    {
    case T::Chat:
        PelluviaController::LoadChatList();
        break;
    case T::Gift:
        // One event serves two buttons: false stands for the Gift button, true for the Heart
        // button.
        donateOrGiftRequested.Raise(false);
        break;
    case T::Heart:
        donateOrGiftRequested.Raise(true);
        break;
    case T::Info:
        PelluviaController::LoadInfoScene();
        break;
    case T::Settings:
        PelluviaController::LoadSettings(false);
        break;
    case T::UserBoy:
    case T::UserGirl:
        if (AppConfig::isAvatarsScene)
            PelluviaController::LoadAvatars();
        else
            PelluviaController::LoadAccount();
        break;
    case T::Achievement:
    {
        // A running hand hint is stopped before the achievements come up.
        if (HandHelper* helper = HandHelper::isGameObject()) helper->AnimHelperStop(true);
        // The handler is given a name and a type but not the button, so the tapped one is looked
        // up by name. The group panel hangs under the bottom bar, so this finds the button in
        // either place.
        const engine::Object* tapped = btmbarObj ? btmbarObj->FindDeep(name) : nullptr;
        const ButtonS* pressed = tapped ? tapped->GetComponent<ButtonS>() : nullptr;
        if (Settings::DeveloperMode() && pressed && pressed->isVeryLongPress)
        {
            // In developer mode a very long press starts downloading the available lessons in
            // place of opening the achievements. The running test keeps a second press from
            // starting the download twice.
            if (!predownloadCo.IsRunning())
                predownloadCo = StartRoutine(Lesson::PredownloadAllAvailableLessonsIe());
        }
        else if (AchievementsHandler* handler = PelluviaController::achievementHandler.Get())
        {
            handler->ShowAchievements();
        }
        break;
    }
    case T::Shop:
        PelluviaController::LoadStore();
        break;
    case T::GroupV:
        // Passing groupHidden makes the button a toggle: a hidden panel is shown and a shown one
        // is hidden.
        ShowGroupPanel(groupHidden);
        return;
    default:
        break;
    }
    ShowGroupPanel(false);
}

void HomeScene::ShowGroupPanel(bool show)
{
    engine::Object* panel = groupBtnPanel.Get();
    // Closing a closed panel (every frame of a scroll) starts no move.
    if (!panel || (!show && groupHidden)) return;
    // The flag changes as the move starts, not when it ends, so a second tap within the 0.3
    // seconds turns the panel round according to where it is heading.
    groupHidden = !show;
    const engine::Vec3 target = show ? groupBtnPanelShowPos : groupBtnPanelHidePos;
    GetWorld()
        .GetOrAddSystem<engine::TweenManager>()
        .LocalMove(*panel, target, 0.3f)
        .SetEase(engine::Ease::OutSine);
}

// Sets the bars' sizes and records their heights. The "Base" heights leave out the window's unsafe
// strips, while topbarHeight and botbarHeight include them; the grid's view is computed from the
// latter two.
void HomeScene::LayoutBars()
{
    const float naviHeight = PelluviaController::GetNaviBarHeight();
    if (PelluviaController::IsNewNavi && ScorePanel::shared.topbarObj)
    {
        // The shared bar is measured elsewhere, so its two heights are copied and its sprite is
        // left as it is.
        topbarHightBase = ScorePanel::shared.topbarHightBase;
        topbarHeight = ScorePanel::shared.topbarHeight;
    }
    else if (engine::Object* top = topbarObj.Get())
    {
        topbarHightBase = naviHeight;
        const engine::Vec2 size{ScreenWidth + padding / 6.0f,
                                naviHeight + PelluviaController::unsafeAreaTopHeight};
        // The bar grows by the unsafe strip at the top of the window, so its picture fills that
        // strip while topbarHightBase stays the height used for placing things on it.
        if (PelSprite* sprite = top->GetComponent<PelSprite>()) sprite->SetSize(size);
        topbarHeight = size.y;
    }
    btmbarHightBase = naviHeight;
    const float d = PelluviaController::IsNewNavi ? 0.0f : padding / 6.0f;
    if (engine::Object* bottom = btmbarObj.Get())
    {
        // The sprite is a sixth of a padding taller than the bar counts for. PositionElements
        // lowers it by the same amount, so the extra keeps its foot from rising off the window's
        // edge.
        if (PelSprite* sprite = bottom->GetComponent<PelSprite>())
            sprite->SetSize(
                {ScreenWidth + d, naviHeight + PelluviaController::unsafeAreaBotHeight + padding / 6.0f});
        if (engine::Object* shadow = bottom->FindChild("BarShadow"))
            shadow->SetLocalScale({ScreenWidth + d, -1.0f, 1.0f});
    }
    // Leaves out the extra sixth of a padding, which belongs to the sprite alone and must not
    // shrink the grid's view.
    botbarHeight = naviHeight + PelluviaController::unsafeAreaBotHeight;
}

// Places the bars from the heights LayoutBars has just recorded, so it has to run after it.
void HomeScene::PositionElements()
{
    if (!(PelluviaController::IsNewNavi && ScorePanel::shared.topbarObj))
        if (engine::Object* top = topbarObj.Get())
        {
            const engine::Vec3 p = top->LocalPosition();
            // The bar's origin is its lower edge, so it goes its base height below the top of the
            // screen; the part added for the unsafe strip then reaches past that top. The depth
            // given at creation is kept.
            top->SetLocalPosition({0.0f, ScreenHeight / 2.0f - topbarHightBase, p.z});
        }
    if (engine::Object* bottom = btmbarObj.Get())
    {
        const engine::Vec3 p = bottom->LocalPosition();
        // The origin is the bar's upper edge: the base height above the bottom of the screen, less
        // the sixth of a padding added to the sprite.
        bottom->SetLocalPosition({0.0f, btmbarHightBase - ScreenHeight / 2.0f - padding / 6.0f, p.z});
    }
    FadeSettingsButton();
}

void HomeScene::FadeSettingsButton()
{
    ButtonS_UI* settings = GetBottomBarButton(ButtonTypes::Settings);
    if (!settings)
    {
        engine::Log::Warning("Settings button script not found.");
        return;
    }
    // Yellow marks developer mode. The colour is set again at each layout and each resize of the
    // selector, so a change of mode shows up without rebuilding the bar.
    settings->FadeButtonColor(Settings::DeveloperMode() ? ButtonColors::Yellow : ButtonColors::Red, 0.5f);
}

void HomeScene::UpdateTotalScore()
{
    StarScorePanel* stars = StarScorePanel::Instance();
    DiamondScorePanel* diamonds = DiamondScorePanel::Instance();
    // Both panels are needed: if one is missing, neither number is written.
    if (!stars || !diamonds)
    {
        Dbg::Log("scoreFrame null");
        return;
    }
    const int total = Scores::TotalScores();
    // A negative total is not shown; the panel keeps the number it has. Zero is written like any
    // other score.
    if (total >= 0) stars->SetScoreText(total, false);
    const int additional = Scores::TotalAdditionalScores();
    if (additional >= 0) diamonds->SetScoreText(additional, false);
}

// ==== layout refresh ====

void HomeScene::RefreshScene(bool isHidden, bool force)
{
    // Sizes before positions, and both before the catalogue is read: InitLessonsAndIcons builds
    // the grid in the space the bars leave.
    LayoutBars();
    PositionElements();
    language = Settings::Language();
    level = Settings::Level();
    // Read again at each refresh, because the grid, the scroll arithmetic and the visibility tests
    // all measure in this size.
    iconSize = LessonIconController::LessonIconSize();

    // The catalogue is rebuilt when the caller forces it, when the language differs from the last
    // one used, or when there are no lessons yet. An empty stored language means no screen has
    // loaded one before and does not count as a change.
    const bool rebuild =
        force || (!state.currentLessonsLanguage.empty() && state.currentLessonsLanguage != language) ||
        Lesson::Count() < 1;
    state.currentLessonsLanguage = language;

    const std::string path = Storage::GetLessonsJsonPath(language, level);
    // With no stored catalogue the one packed with the app is unpacked, so the first start can
    // work without a network. In web-only mode this is left out and the empty text below leads to
    // a download request.
    if (!Storage::FileExists(path) && !Settings::LoadAllFromWebOnly())
    {
        Dbg::LogWarning("Lessons JSON missing - unpacking preloaded json & icons");
        preloadedCatalogueUnpacked.Raise();
        // If the unpacking fails, the flag makes the next CreateIcons ask for a fresh catalogue.
        if (!Storage::UnpackPreloadedJsonAndIcons()) shouldTryToUpdateLessonsJson = true;
    }
    const std::string text = Storage::GetStringFromStorage(path).value_or(std::string());
    // A refresh is requested when there is no text, when the text could not be built into lessons,
    // or when the controller asks for one. The order matters: an empty text skips the build, and
    // the controller's flag is read after the build.
    if (text.empty() || !InitLessonsAndIcons(text, rebuild, nullptr) ||
        PelluviaController::shouldTryToUpdateLevel1json)
        HomeRequests::catalogueRefreshWanted.Raise(true, false, 0);
    if (!PelluviaController::unloadUnusedAssetsNewMode()) UnloadUnusedAssets();

    ShowOfflineMark();
    // Turns a hidden screen visible when the caller wants it shown; the line after handles the
    // opposite case.
    if (state.isCurrenStateHidden && !isHidden) HideScene(false);
    // A screen built while the stored state is hidden starts hidden.
    if (isHidden) HideSceneInternal(true);
    // Closes whatever dialog is open, possibly the update prompt. TestForMustUpdate_Update notices
    // that and clears its flag.
    DialogM::Destroy();
    chatRegistrationRequested.Raise();
}

void HomeScene::ShowOfflineMark()
{
    engine::Object* bar = topbarObj.Get();
    if (!bar) return;
    // The shared top bar outlives the screen: a rebuilt screen finds the mark an earlier one left.
    engine::Object* existing = bar->FindChild("Offline");
    // The mark follows the present state both ways: it is removed when the app is online again and
    // added once when it is offline.
    if (!Settings::IsOffline())
    {
        if (existing) GetWorld().Destroy(*existing);
        return;
    }
    if (existing) return;
    if (IPelText* offline = UTextCreate::CreateUiTextGO(bar, "Offline", true))
    {
        offline->Init({100.0f, 20.0f}, 25.0f, {1.0f, 0.0f, 0.0f, 1.0f}, u"OFFLINE");
        // Left of the difficulty selector, which stands at the bar's centre; both bars grow
        // upwards from their origin, so half the bar's height is its middle.
        offline->Object().SetLocalPosition({-0.3f * ScreenWidth, topbarHightBase / 2.0f, -2.0f});
    }
}

// ==== hiding and showing ====

void HomeScene::HideSceneInternal(bool value)
{
    // Carries out both directions for an existing screen. Hiding changes depth, panels and buttons
    // and saves the scroll position; showing undoes that and also starts the music again, so a
    // repeated call to show is not without effect.
    engine::Object& object = GetObject();
    const engine::Vec3 p = object.LocalPosition();
    if (value)
    {
        object.SetLocalPosition({p.x, p.y, hiddenDepth});
        // The selector hangs on the top bar, not on the moved object, so it has to be put away
        // separately; the same goes for the score panels below.
        HideDifficultySelector();
        ForEachScorePanel([](ScorePanel& panel) { panel.SetVisibilityMode(ScorePanel::NEVER_VISIBLE); });
        if (PelluviaController::IsNewNavi)
            if (StarScorePanel* stars = StarScorePanel::Instance())
            {
                stars->SetFullHiddenMode(true);
                stars->SetTopBarPosition(true);
            }
        PauseScorePanelButtons(true);
        if (hand) hand->AnimHelperHide();
        state.isCurrenStateHidden = true;
        // Saves the current scroll position while the scroller exists, in case the screen is
        // destroyed or rebuilt before it is shown again.
        StoreScrollerPosition(currentPositionMark - 4.0f);
        return;
    }

    object.SetLocalPosition({p.x, p.y, 0.0f});
    if (hand) hand->ResetIdle();
    ForEachScorePanel([](ScorePanel& panel) { panel.SetVisibilityMode(ScorePanel::ALWAYS_VISIBLE); });
    // The sign-in question is put only to users older than the threshold, and only while the
    // stored "UserHasAskedAboutGoogleSignIn" is still 0.
    if (Settings::UserAge() > Features::GetInt("googleLoginThresholdAge", 0) &&
        Settings::GetInt("UserHasAskedAboutGoogleSignIn", 0) == 0)
        PlayGamesScript::GoogleSignInQuestion();
    PauseScorePanelButtons(false);
    // Uses the present screen height, so panels come back to the right place if the window changed
    // while the screen was hidden.
    ForEachScorePanel([this](ScorePanel& panel) { panel.SetBarShownPosition(ScreenHeight / 2.0f); });
    if (PelluviaController::IsNewNavi)
        if (StarScorePanel* stars = StarScorePanel::Instance()) stars->SetTopBarPosition(false);
    // Has to precede the sizing below, which does nothing unless a selector exists.
    ShowDifficultySelector();
    SetLevelOfDifficultySize();
    if (DifficultySelector* selector = DifficultySelector::Instance()) selector->Refresh();
    PelluviaController::LoadHomeBackground();
    state.isCurrenStateHidden = false;

    // Sends the voice-over's output to the voice group when both the audio source and the sound
    // control are there; if either is missing the routing is left as it was.
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get(); voice && voice->audioSource())
        if (const AudioSoundControl* sound = PelluviaController::soundControl.Get();
            sound && sound->voiceGroup)
            voice->audioSource()->SetOutputGroup(*sound->voiceGroup);
    if (CircleTimerScript* ring = musicCircleTimer.Get()) ring->UpdateProgress(-1.0f, false);
    const std::string musicPath = Settings::BackgroundAudioPath();
    if (BackgrdMusicController* music = PelluviaController::backgrdMusicController.Get())
    {
        music->PlayBackgrdMusic();
        AppRoot::SendEvent("BackgroundMusic",
                           {{"isMusicPlaying", Settings::MusicOn() && !PlatformAPIs::isOutputVolumeTooLow()},
                            {"isMusicDefault", musicPath == BackgrdMusicController::DEFAULT_MUSIC_PATH}});
    }
    // Without a music path the ring has nothing to follow, and this flag turns UpdatePlayProgress
    // off.
    isShowMusicProgress = !musicPath.empty();
    if (!isShowMusicProgress)
        if (CircleTimerScript* ring = musicCircleTimer.Get()) ring->UpdateProgress(-1.0f, false);
}

// ==== difficulty selector ====

void HomeScene::ShowDifficultySelector()
{
    // Without a top bar there is nothing to hang the selector on. The method runs at creation and
    // again at each showing, so it has to cope with a selector that already exists.
    if (!AppConfig::EnableDifficultySelector || !topbarObj) return;
    // A landscape window's paddings leave less than the two rows need at sizes a phone reads.
    const float h =
        std::max(padding * (PelluviaController::IsNewNavi ? 5.2f : 6.0f), DifficultySelector::readableHeight);
    DifficultySelector* selector = DifficultySelector::Instance();
    // The position carries a z of -10, which brings back a selector that HideDifficultySelector
    // had moved to 1000. The window check follows because it needs the tap areas of a selector of
    // this height.
    selector->Init(*topbarObj, {0.0f, SelectorRestY(h), -10.0f}, {130.0f, h});
    KeepSelectorInsideWindow(h);
}

float HomeScene::SelectorRestY(float h) const
{
    // The selector's centre, measured from the bar's lower edge: half its own height plus a small
    // gap. With a padding of 10 and h = 52 in the new navigation this is 26 + 5 = 31; with h = 60
    // in the old one it is 30 + 7 = 37.
    return h / 2.0f + padding * (PelluviaController::IsNewNavi ? 0.5f : 0.7f);
}

void HomeScene::KeepSelectorInsideWindow(float h)
{
    // IsInstance is tested before Instance() is called, so checking the position does not create a
    // selector where none is wanted.
    if (!DifficultySelector::IsInstance() || !topbarObj) return;
    // The shown bar reaches from its origin up to the window's top edge: the shared bar stands a
    // tenth of a padding lower than its height, the old one is placed its height below the top.
    const bool sharedBar = topbarObj.Get() == ScorePanel::shared.topbarObj.Get();
    const float windowTop = sharedBar ? ScorePanel::shared.topbarHightBase - 0.1f * padding
                                      : PelluviaController::GetNaviBarHeight();
    // The selector stands no higher than the bar's middle, so its plate keeps as much of the bar
    // above it as below; its tap areas would otherwise reach a little past the window's top
    // edge: it comes down just as far as keeps them inside. The numbers' areas move with their
    // size, so this follows every resize.
    DifficultySelector* selector = DifficultySelector::Instance();
    engine::Object& object = selector->GetObject();
    const engine::Vec3 at = object.LocalPosition();
    // Example with a shared bar of base height 60 and a padding of 10: windowTop is 59 and the
    // resting height for h = 52 is 31, so the middle of the bar, 29.5, is taken.
    const float y = std::min(SelectorRestY(h), windowTop / 2.0f);
    object.SetLocalPosition({at.x, y, at.z});
    const float reach = selector->TapAreaReach();
    // The reach is how far the tap areas extend above the selector's centre. Continuing the
    // example, a reach of 32 from 29.5 would end at 61.5, past 59, so the selector comes down to
    // 27.
    if (y + reach > windowTop) object.SetLocalPosition({at.x, windowTop - reach, at.z});
}

void HomeScene::HideDifficultySelector()
{
    // A hidden selector is moved far back and kept, so showing the screen again can reuse it.
    // Without an instance there is nothing to hide, and none is made.
    if (!DifficultySelector::IsInstance()) return;
    engine::Object& object = DifficultySelector::Instance()->GetObject();
    const engine::Vec3 p = object.LocalPosition();
    object.SetLocalPosition({p.x, p.y, 1000.0f});
}

// Fits the selector between the star panel on its left and the diamond panel on its right. Update
// calls it again whenever one of those panels reports a new width.
void HomeScene::SetLevelOfDifficultySize()
{
    StarScorePanel* stars = StarScorePanel::Instance();
    DiamondScorePanel* diamonds = DiamondScorePanel::Instance();
    if (DifficultySelector::IsInstance() && stars && diamonds)
    {
        // The free width is the screen less both panels and three paddings. With a width of 400, a
        // padding of 9 and panels of 70 and 80 it is 400 - 27 - 150 = 223; three levels give a cap
        // of max(180, 240) = 240, so 223 stands.
        float w = ScreenWidth - 3.0f * padding - (diamonds->Size().x + stars->Size().x);
        DifficultySelector* selector = DifficultySelector::Instance();
        // Twenty paddings are 180 units in a landscape window: the cap leaves room for every
        // level's 80-unit tap column.
        w = std::min(w, std::max(20.0f * padding, static_cast<float>(selector->LevelCount()) *
                                                      DifficultySelector::widthPerLevel));
        const float diamondLeft = diamonds->LeftSidePosX();
        const float starRight = stars->RightSidePosX();
        float x = 0.0f;
        // The selector stays in the middle of the screen unless a panel comes within one and a
        // half paddings of its edge. For w = 223 and a padding of 9 that limit is 125: with the
        // star panel ending at -130 and the diamond panel starting at 120, it moves to the middle
        // of the gap, -5.
        if (diamondLeft < w / 2.0f + 1.5f * padding || starRight > -w / 2.0f - 1.5f * padding)
            x = (starRight + diamondLeft) / 2.0f;
        selector->SetPanelXPos(x);
        selector->SetWidth(w);
        // The new width changes the size of the numbers and with it their tap areas, so the height
        // check is repeated last.
        KeepSelectorInsideWindow(selector->SelectorHeight());
    }
    FadeSettingsButton();
}

// ==== per frame ====

void HomeScene::Update()
{
    // A hidden screen does no work per frame: it does not scroll, load icons, take taps or show
    // the update prompt.
    if (state.isCurrenStateHidden) return;
    ScrollingHandler* handler = scroller.Get();
    ScrollingHelper* helper = scrollingHelper.Get();
    // While a group of lessons is open the grid beneath does not follow the pointer, and the
    // scrolling flag keeps its last value.
    if (handler && helper && !LessonsGroup::IsInstance())
    {
        // Through the helper, which counts the pointer as over the grid over its icons too: the
        // wheel and a drag scroll wherever the pointer is on the grid.
        helper->UpdateScrolling();
        // A running animation counts as scrolling too, so icon buttons are paused while the grid
        // glides to a target.
        if (handler->didScrolling || handler->animToPosCo.IsRunning())
        {
            scrolling = true;
            prevScrolling = true;
            ShowGroupPanel(false);
        }
        else if (prevScrolling)
        {
            // One more frame counts as scrolling after the movement ends. Icon clicks stay off
            // during it, and the lazy loader gets a last pass at the final position.
            scrolling = true;
            prevScrolling = false;
            ShowGroupPanel(false);
        }
        else
        {
            // The helper may still be sliding although the handler reports neither a scroll nor an
            // animation.
            scrolling = scrollingHelper && scrollingHelper->isSliding;
            prevScrolling = false;
            if (scrolling) ShowGroupPanel(false);
        }
    }
    // Reads the scrolling flag, so it has to come after the block above has settled it for this
    // frame.
    ButtonCollider();
    if (isLoaded)
    {
        // The loader runs while icons are still waiting, and later only when the grid moves and
        // far pictures may be unloaded. An idle, fully loaded grid costs nothing here.
        if (!lazyLoader.Done() || (scrolling && unloadIcons)) IconsLazyLoaderUpdate(0, false);
        TestForMustUpdate_Update();
        UpdateShopButton();
        UpdatePlayProgress();
        StarScorePanel* stars = StarScorePanel::Instance();
        DiamondScorePanel* diamonds = DiamondScorePanel::Instance();
        // Either counter growing or shrinking changes the room for the selector. Both flags are
        // cleared after the one resize, which has taken both widths into account.
        if ((stars && stars->scoreWidthChanged) || (diamonds && diamonds->scoreWidthChanged))
        {
            SetLevelOfDifficultySize();
            if (stars) stars->scoreWidthChanged = false;
            if (diamonds) diamonds->scoreWidthChanged = false;
        }
    }
    if (PelluviaController::NeedIconsLabelUpdate)
    {
        // A request flag set elsewhere; it is cleared before the work, so each request is answered
        // once.
        PelluviaController::NeedIconsLabelUpdate = false;
        RefreshIconsMRLabels();
    }
    // Switches icons on or off by distance first, since HideNamesAcrossBars passes over icons that
    // are off.
    ShowIconsNearView(false);
    HideNamesAcrossBars();
}

// Hides an icon's name or a section's title while it straddles the edge of a bar, where it would
// be cut in half. Fully inside or fully behind the bar it is left on.
void HomeScene::HideNamesAcrossBars()
{
    const engine::Rect room = BetweenBars();
    for (const auto& handle : iconCtrls)
        if (LessonIconController* icon = handle.Get(); icon && icon->GetObject().ActiveSelf())
            icon->HideNameAcross(room.y, room.YMax());
    for (const engine::Handle<PelSprite>& band : groupBands)
    {
        // The search starts from the band, which stays active, because the title itself may have
        // been switched off in an earlier frame and must be found to be switched on again.
        engine::Object* title = band ? band->GetObject().FindChild("GroupName") : nullptr;
        const engine::Object* plate = title ? title->FindDeep("GroupTitlePlate") : nullptr;
        const PelSprite* plateSprite = plate ? plate->GetComponent<PelSprite>() : nullptr;
        // A section without any words has no plate, and so no title to hide.
        if (!plateSprite) continue;
        const float half = 0.5f * plateSprite->Size().y * plate->LossyScale().y;
        const float y = plate->Position().y;
        // Both comparisons are strict, so touching an edge does not count. A plate of half height
        // 20 at y = 300 crosses an edge at 310, as it spans 280 to 320; at y = 330 it begins
        // exactly at 310 and is shown again.
        const auto across = [y, half](float edge) { return y - half < edge && y + half > edge; };
        const bool shown = !across(room.y) && !across(room.YMax());
        if (title->ActiveSelf() != shown) title->SetActive(shown);
    }
}

// Keeps icons switched on only within one view height above and below the visible part, so a long
// catalogue has few active objects while a moderate scroll still finds its icons ready.
void HomeScene::ShowIconsNearView(bool force)
{
    const ScrollingHandler* handler = scroller.Get();
    if (!handler) return;
    const float s = handler->Position().y;
    // Nothing changes while the grid stands still, so the pass over the icons is skipped. A
    // rebuilt grid may stand at the same position as the old one, which is why RecreateIcons
    // forces the pass.
    if (!force && iconsShownForScroll && *iconsShownForScroll == s) return;
    iconsShownForScroll = s;
    for (const auto& handle : iconCtrls)
    {
        LessonIconController* icon = handle.Get();
        if (!icon) continue;
        engine::Object& object = icon->GetObject();
        // As AnimHelperIsIconVisible measures: 0 .. viewHeight is inside the view.
        const float d = std::fabs(object.LocalPosition().y - iconShiftPosY) - s + iconSize / 2.0f;
        // With a view of 600, icons of 100, iconShiftPosY of -60 and a scroll of 100, an icon at y
        // = -860 gives d = 800 - 100 + 50 = 750 and stays on, since the limit is 1200; one at
        // -1460 gives 1350 and goes off.
        const bool near = d >= -viewHeight && d <= 2.0f * viewHeight;
        if (object.ActiveSelf() != near) object.SetActive(near);
    }
}

void HomeScene::ButtonCollider()
{
    // A press that hits a collider other than "star_score" calls SwitchScoreLangPanel with true as
    // its first argument, where a tap on the star button passes false. A press that hits nothing
    // leaves the panel alone.
    if (InputS::GetMouseButtonDown(0))
        if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        {
            const engine::Vec3 pointer = InputS::mousePosition();
            const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
                camera->ScreenPointToRay({pointer.x, pointer.y}), RayDistance);
            if (hit && hit->object->Name() != "star_score")
                if (StarScorePanel* stars = StarScorePanel::Instance())
                    stars->SwitchScoreLangPanel(true, true);
        }
    // Icons take clicks only while the grid is at rest. The comparison with isPaused makes each
    // change of state go over the buttons once and not in every frame.
    if (!scrolling)
    {
        if (isPaused) SetButtonsPause(false);
        // A switched-off icon (far from the view, ShowIconsNearView) takes no touches.
        for (const auto& handle : iconCtrls)
            if (LessonIconController* icon = handle.Get(); icon && icon->GetObject().ActiveSelf())
                icon->UpdateClickIcon();
    }
    else if (!isPaused)
    {
        SetButtonsPause(true);
    }
}

void HomeScene::SetButtonsPause(bool enable)
{
    // The flag is kept even when no grid is loaded; CreateIcons sets it back to false for the new,
    // unpaused icons.
    isPaused = enable;
    if (!isLoaded) return;
    for (const auto& icon : iconCtrls)
        if (icon)
            if (ButtonS* button = icon->ButtonScrt()) button->SetIsPaused(enable);
}

bool HomeScene::IsShopAvailable() const
{
    // The music scene is required. The story scene is required only if the catalogue has one, so a
    // language without it can still open the shop.
    return Lesson::IsSystemSceneDownloaded(SystemLesson::MusicScene) &&
           (Lesson::IsSystemSceneDownloaded(SystemLesson::StoryScene) ||
            !Lesson::IsSystemSceneExist(SystemLesson::StoryScene));
}

void HomeScene::UpdateShopButton()
{
    ButtonS_UI* shop = GetBottomBarButton(ButtonTypes::Shop);
    // Leaves early once the button reports IsOnLook(), so the download checks below are not
    // repeated in every frame from then on. The method can only enable the button;
    // InitLessonsAndIcons is what sets it either way.
    if (!shop || shop->IsOnLook() || !Lesson::IsSystemSceneDownloaded(SystemLesson::MusicScene)) return;
    if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance()) diamonds->RefreshTrebleClef();
    if (IsShopAvailable()) shop->EnableButtonUI(true);
}

void HomeScene::UpdatePlayProgress()
{
    if (!isShowMusicProgress) return;
    AudioControlBase* music = PelluviaController::backgroundAudio.Get();
    CircleTimerScript* ring = musicCircleTimer.Get();
    if (!music || !ring || !music->audioSource() || !music->IsPlaying()) return;
    // The first frame in which the music plays sends -1 to the ring and returns; the real progress
    // follows from the next frame on.
    if (!isInitProgress)
    {
        ring->UpdateProgress(-1.0f, false);
        isInitProgress = true;
        return;
    }
    ring->UpdateProgress(static_cast<float>(music->playProgress), false);
}

void HomeScene::RefreshIconsMRLabels()
{
    // Reads the current settings, not the value kept in the state when the screen awoke, so a
    // change of teacher mode reaches icons that are already on the grid.
    const bool show = Features::HasFlag("hideMRCheckboxInSettings") || Settings::HasFlag("TeacherMode");
    for (const auto& icon : iconCtrls)
        if (icon && icon->HasLabelText()) icon->ShowLabel(show);
}

// The feature flag turns the reaction off altogether. Otherwise a hidden screen frees its pictures
// just as a shown one does, and only the log request differs.
void HomeScene::OnLowMemory()
{
    if (Features::HasFlag("disableLowMemoryWarning")) return;
    ReactToLowMemory(!state.isCurrenStateHidden);
}

void HomeScene::ReactToLowMemory(bool shown)
{
    // Stays on from here, also when "disableUnloadIcons" had switched it off. The forced loader
    // pass comes before UnloadUnusedAssets, so that pictures dropped by the icons can be released
    // in the same call.
    unloadIcons = true;
    IconsLazyLoaderUpdate(0, true);
    if (shown) HomeRequests::lowMemoryLogRequested.Raise("HOMESCENE");
    UnloadUnusedAssets();
}

void HomeScene::UnloadUnusedAssets()
{
    // GetSystem does not add the system: where no resources were used there is nothing to release.
    if (engine::Resources* resources = GetWorld().GetSystem<engine::Resources>())
        resources->UnloadUnusedAssets();
}

// ==== chat badge ====

void HomeScene::CheckNewChatMessages()
{
    HomeScene* home = state.instance.Get();
    if (!home || !PelluviaController::enableChat()) return;
    ButtonS_UI* chat = home->GetBottomBarButton(ButtonTypes::Chat);
    if (!chat) return;
    // The badge is built once and then reused. It starts out shrunk and is brought to full size by
    // ShowChatBadge.
    if (!home->newMessageMark)
    {
        const engine::Vec2 size = chat->Size();
        PelSprite* mark = PelSprite::CreateSpriteFromCollection("mark", &chat->GetObject(), {15.0f, 15.0f},
                                                                "ButtonIconCollection", "circleR40");
        if (!mark) return;
        mark->SetColor(ColorUtils::Theme(PelluviaColors::Yellow));
        // Puts the badge in the button's upper right corner: for a 50 by 50 button its centre is
        // 16 units right of and above the middle. The border is a disc of 19 lying just behind the
        // 15-unit mark, which leaves a red rim 2 units wide.
        mark->GetObject().SetLocalPosition({(size.x - 18.0f) / 2.0f, (size.y - 18.0f) / 2.0f, -2.0f});
        if (PelSprite* border = PelSprite::CreateSpriteFromCollection(
                "markBorder", &mark->GetObject(), {19.0f, 19.0f}, "ButtonIconCollection", "circleR40"))
        {
            border->SetColor(ColorUtils::Theme(PelluviaColors::Red));
            border->GetObject().SetLocalPosition({0.0f, 0.0f, 0.2f});
        }
        home->newMessageMark = mark;
    }
    // Every new check shrinks the badge to almost nothing, so an old result does not stay visible
    // while the answer is awaited.
    home->newMessageMark->GetObject().SetLocalScale(PelluviaController::nearZeroVector);
    chatNewsCheckRequested.Raise();
}

void HomeScene::ShowChatBadge(bool news)
{
    HomeScene* home = state.instance.Get();
    // An answer of "no news" needs no work, as the check has already shrunk the badge. The answer
    // may arrive after the screen or its badge is gone, hence the other tests.
    if (!home || !news || !home->newMessageMark) return;
    home->newMessageMark->GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
}

// ==== icon lookups ====

std::vector<LessonIconController*> HomeScene::GetLessonIconControllers(const Lesson& lesson)
{
    // Collects every icon of the lesson, since a lesson listed in two sections has two. Language
    // is compared along with the number, and icons that stand for a group of lessons are left out.
    std::vector<LessonIconController*> icons;
    const auto matches = [&lesson](const LessonIconController* icon)
    {
        return icon && icon->lesson && !icon->lesson->groupedLessons &&
               icon->lesson->number == lesson.number && icon->lesson->language == lesson.language;
    };
    if (HomeScene* home = state.instance.Get(); home && home->isLoaded)
    {
        for (const auto& icon : home->iconCtrls)
            if (matches(icon.Get())) icons.push_back(icon.Get());
        return icons;
    }
    // Before the grid counts as loaded the slot list cannot be relied on, so the icons are
    // searched among the children of the screen's object.
    if (engine::Object* object = gameObject.Get())
        for (LessonIconController* icon : object->GetComponentsInChildren<LessonIconController>(true))
            if (matches(icon)) icons.push_back(icon);
    return icons;
}

LessonIconController* HomeScene::GetLessonIconController(const Lesson& lesson)
{
    HomeScene* home = state.instance.Get();
    if (!home) return nullptr;
    // The loop runs to the end, so a lesson shown in two sections yields its last icon.
    // GetIconIdxByLess stops at the first, and the two can therefore name different icons.
    LessonIconController* found = nullptr;
    for (const auto& icon : home->iconCtrls)
        if (icon && icon->lesson && icon->lesson->number == lesson.number &&
            icon->lesson->language == lesson.language)
            found = icon.Get();
    return found;
}

ScrollingHandler* HomeScene::Scroller() const
{
    return scroller.Get();
}

PelSprite* HomeScene::ChatBadge() const
{
    return newMessageMark.Get();
}

int HomeScene::GetIconIdxByLess(int lessonNum) const
{
    // Compares the number alone. The result is a visual slot index, or -1 when the lesson has no
    // icon.
    for (std::size_t i = 0; i < iconCtrls.size(); ++i)
        if (iconCtrls[i] && iconCtrls[i]->lesson && iconCtrls[i]->lesson->number == lessonNum)
            return static_cast<int>(i);
    return -1;
}

// ==== catalogue and grid ====

bool HomeScene::InitLessonsAndIcons(std::string_view json, bool forceLessonRefresh,
                                    const engine::Json* jsonObj)
{
    // The result tells whether the catalogue could be read, not whether it held lessons: a valid
    // catalogue without lessons returns true. False means there was no input or the build failed,
    // and RefreshScene then asks for a download.
    if (json.empty() && !jsonObj) return false;
    const int countBefore = Lesson::Count();
    const bool built = Lesson::InitializeLessonsFromJson(json, forceLessonRefresh, jsonObj);
    // Reported when there were no lessons before this call, whether or not the build succeeded, so
    // an app with a damaged catalogue still tells the platform that it has started.
    if (countBefore == 0) PlatformAPIs::OnEngineLoaded();
    if (built && Lesson::Count() > 0)
    {
        // The catalogue decides whether a story scene exists, so the shop's state is worked out
        // again after each build.
        if (ButtonS_UI* shop = GetBottomBarButton(ButtonTypes::Shop)) shop->EnableButtonUI(IsShopAvailable());
        CreateIcons();
        return true;
    }
    if (built)
    {
        // The user is told and sent to the settings only for a forced refresh, such as a change of
        // language; an ordinary start with an empty catalogue stays quiet.
        if (forceLessonRefresh)
        {
            engine::Log::Warning("No lessons created, Lesson.Count = " + std::to_string(Lesson::Count()));
            MessageBox::Show(Localization::Translate("NoLessonsInThisLanguage"), "", 0, "", false);
            PelluviaController::LoadSettings(false);
        }
        AppRoot::HideLoadingIndicator();
        return true;
    }
    // The automatic test runs unattended: no console window stops it.
    if (Settings::DeveloperMode() && !Settings::AutoTest()) developerConsoleRequested.Raise();
    AppRoot::HideLoadingIndicator();
    return false;
}

bool HomeScene::RefreshLessons(std::string_view json, const engine::Json* jsonObj)
{
    // Applies a catalogue that has just arrived. Language and level are read again first, because
    // the screen may have been built before they were changed and the grid's reading direction
    // depends on the language.
    language = Settings::Language();
    level = Settings::Level();
    // The build that follows applies a fresh download: it asks for no further refresh.
    shouldTryToUpdateLessonsJson = false;
    return InitLessonsAndIcons(json, true, jsonObj);
}

void HomeScene::RefreshLessonsIconsStatus()
{
    // Updates progress and labels on the existing icons without rebuilding the grid. Without a
    // loaded grid there is nothing to update.
    if (!isLoaded) return;
    const auto evaluationStart = std::chrono::steady_clock::now();
    for (const auto& icon : iconCtrls)
        if (icon) icon->SetStatusForThisLesson(false, state.showLessonIconLabel, state.longLessonIconLabel);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - evaluationStart).count();
    Dbg::Log("Lesson#  icon status setting duration: " + std::to_string(seconds), Dbg::Cyan, false);
    if (state.isCurrenStateHidden && hand) hand->AnimHelperInit();
}

void HomeScene::CreateIcons()
{
    // The grid must be complete before isLoaded is set, because the lookups and the per-frame work
    // take that flag to mean that iconCtrls can be used.
    RecreateIcons(false);
    isLoaded = true;
    isPaused = false;
    AppRoot::HideLoadingIndicator();
    if (!Settings::LoadAllFromWeb())
    {
        // The request goes out only if the flag was set before this build, and the flag is set
        // afterwards. A later rebuild therefore asks for a refresh, unless it comes through
        // RefreshLessons, which clears the flag first.
        if (shouldTryToUpdateLessonsJson) HomeRequests::catalogueRefreshWanted.Raise(false, false, 0);
        shouldTryToUpdateLessonsJson = true;
    }
    else
    {
        Dbg::Log("Loading all assets from web for some testing purposes.");
    }
    if (!state.isCurrenStateHidden && hand) hand->AnimHelperInit();
}

// Throws the old grid away and builds a new one: view, bands, icons, path lines, scrolling, avatar
// and section pictures, in that order. It changes no catalogue data except each lesson's group
// name and new badge.
void HomeScene::RecreateIcons(bool)
{
    selectedIconIdx = -1;
    // CreateAnIcon reads Scores::currLangScores for each lesson, so the scores must be loaded
    // before the first icon is made.
    Scores::InitLessonsScores(false);
    if (engine::Object* old = scrollerViewArea.Get())
    {
        if (PelluviaController::forDestroyTrf)
            TaskUtils::DestroyTrf(old);
        else
            GetWorld().Destroy(*old);
    }
    // The old view may not be gone until later, so the handles into it are cleared now and nothing
    // below can mistake an old icon or band for a new one.
    scrollerViewArea.Reset();
    scrollingHelper.Reset();
    scroller.Reset();
    iconCtrls.clear();
    groupAreaTrfs.clear();
    groupBands.clear();
    // The wobble repeats without end and would go on turning an avatar that belongs to the old
    // grid, so it is stopped by hand.
    if (avatarWobble.IsActive()) avatarWobble.Kill();
    lineRenderer.Reset();
    avatarObj.Reset();

    // The full window height less both bars: a window of 800 with bars of 100 and 80 leaves a view
    // of 620.
    viewHeight = PelluviaController::ScreenHeightUnSafe - (topbarHeight + botbarHeight);
    engine::Object& view = GetWorld().CreateObject("ScrollerViewArea", &GetObject());
    // The view's origin is its top edge and the content runs down from it, so icon positions have
    // negative y values that grow in size down the grid.
    view.SetLocalPosition({0.0f, viewHeight / 2.0f - PelluviaController::objectsPosYoffset, -1.0f});
    view.SetAsFirstSibling();
    scrollerViewArea = &view;

    // One slot per expected icon, with a negative count taken as zero before the cast. The loader
    // and the layout work with this number, so it is fixed before either starts.
    iconCtrls.resize(static_cast<std::size_t>(std::max(0, Lesson::VisibleWithAllTagsCount())));
    IconsLazyLoaderInit();
    // Must be read before SavePreviouslyPublishedList below, which stores the present catalogue as
    // the known one.
    const bool previouslyEmpty = Lesson::PublishedLessonsForLanguageCount() == 0;
    // Saved beside the scroll position, so UpdateOrRestoreScrollerPosition can tell that a stored
    // position belongs to a grid with a different number of lessons.
    activeIconsCount = Lesson::PublishedCount();

    HomeGridLayout::Metrics metrics;
    metrics.screenWidth = ScreenWidth;
    metrics.screenHeight = ScreenHeight;
    metrics.padding = padding;
    metrics.iconSize = iconSize;
    metrics.iconMargin = LessonIconController::IconMargin();
    metrics.columns = LessonIconController::IconsColumnCount();
    // Centres the grid: what the icons' width leaves over is split between both sides, so a grid
    // of 360 on a screen of 400 starts 20 units in.
    metrics.sideInset = (ScreenWidth - LessonIconController::GridWidth()) / 2.0f;
    metrics.hasListButton = AppConfig::EnableLessonsListBtn;
    metrics.btnSizeY = btnSize.y;
    metrics.adventureMode = AppConfig::isAdvetureMode;
    metrics.rightToLeft = Localization::IsRightToLeftLanguage(language);
    HomeGridLayout layout(metrics);
    // The scroll and visibility arithmetic must use the same offsets as the layout that places the
    // icons, so both values are taken from it here.
    iconShiftPosY = layout.IconShiftPosY();
    groupTitleHeight = layout.GroupTitleHeight();

    const std::optional<std::vector<Lesson::TagProp>> sections = Lesson::GetSortedTagsProp();
    const bool showLabels = state.showLessonIconLabel;
    const bool longLabels = state.longLessonIconLabel;
    bool haveMrLesson = false;
    // The visual index runs on through all sections and counts shown lessons only. A lesson listed
    // in two sections therefore takes two slots.
    int v = 0;
    const auto markNotNew = [previouslyEmpty](Lesson& lesson)
    {
        // The first showing of a language's catalogue gives no lesson the new badge.
        if (previouslyEmpty && lesson.published) lesson.SetIsNewlyPublished(false);
    };
    if (sections && !sections->empty())
    {
        std::vector<engine::Vec3> pathPoints;
        for (const Lesson::TagProp& section : *sections)
        {
            if (!section.lessonIds) continue;
            bool first = true;
            pathPoints.clear();
            for (int number : *section.lessonIds)
            {
                // A section may name a lesson that the catalogue does not have; it is passed over
                // without using up a slot.
                std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(number);
                if (!lesson) continue;
                // Done before the visibility test, so a lesson hidden for now does not turn up
                // later with a new badge left from the first showing.
                markNotNew(*lesson);
                if (!lesson->IsVisibleAlways()) continue;
                // Set before the icon is made, because the layout and the lessons list look up the
                // section by it. For a lesson in two sections the later section's name is what
                // remains.
                lesson->groupName = section.name;
                if (LessonIconController* icon = CreateAnIcon(view, lesson, v, first, section.name, true,
                                                              showLabels, longLabels, layout, true))
                {
                    engine::Vec3 point = icon->GetObject().LocalPosition();
                    point.z = 0.0f;
                    pathPoints.push_back(point);
                }
                // Cleared only after a lesson has really been placed, so a section whose first
                // lessons are hidden still opens its band at the first visible one.
                first = false;
                if (!lesson->mrCourse.empty()) haveMrLesson = true;
                // Advances even when the icon could not be made, so the slot stays empty and later
                // icons keep their own places.
                ++v;
            }
            // In adventure mode each section gets its own path through its icons, drawn once their
            // positions are known.
            if (AppConfig::isAdvetureMode && !pathPoints.empty())
                DrawPathLine(view, section.name, pathPoints);
        }
    }
    else
    {
        // A catalogue without sections is laid out as one run in catalogue order, with no titles
        // and no section breaks.
        for (int i = 0; i < Lesson::Count(); ++i)
        {
            std::shared_ptr<Lesson> lesson = Lesson::GetLessonByIndex(i);
            if (!lesson) continue;
            markNotNew(*lesson);
            if (!lesson->IsVisibleAlways()) continue;
            CreateAnIcon(view, lesson, v, false, "", false, showLabels, longLabels, layout, false);
            if (!lesson->mrCourse.empty()) haveMrLesson = true;
            ++v;
        }
    }

    Settings::SetInt("HaveMRLesson", haveMrLesson ? 1 : 0);
    // Comes after the loops, which still needed the earlier list to judge what is new.
    Lesson::SavePreviouslyPublishedList();
    Dbg::Log("================ Icons created count: " + std::to_string(v), Dbg::Green, false);

    // Added once the view holds its bands, icons and lines, and before CreateAvatar, which hangs
    // the avatar on the helper's content object.
    ScrollingHelper& helper = view.AddComponent<ScrollingHelper>();
    scrollingHelper = &helper;
    const float extension = iconSize * (AppConfig::EnableHomeSceneBorder ? 0.5f : 0.2f);
    if (ScrollingHandler* handler = helper.SetScrollController(
            DirectionMode::Vertical, {ScreenWidth, viewHeight}, false, true, extension, 0.0f, nullptr, false,
            false, engine::Color(0.0f, 0.0f, 0.0f, 0.0f)))
    {
        scroller = handler;
        // The scroll target calculations limit their results by this height, so it must be set
        // before ScrollToLastLesson.
        contentHeight = handler->contentHeight();
    }
    // Order matters from here: the grid is moved first, then icons are switched by distance for
    // that position, and then the loader fills those in view. CreateAvatar also needs the lesson
    // number this call leaves in lessonNumberLast1.
    ScrollToLastLesson();
    ShowIconsNearView(true);
    if (AppConfig::isAdvetureMode && AppConfig::isAvatarsScene) CreateAvatar();
    IconsLazyLoaderUpdate(12, false);
    SetGroupAreasBg();
    UpdateTotalScore();
}

void HomeScene::ScrollToLastLesson()
{
    // In adventure mode a fresh start takes the lesson from the stored settings, so the avatar
    // returns to where the child left off.
    if (AppConfig::isAdvetureMode && state.lessonNumberLast == 0)
        state.lessonNumberLast = Settings::LessonNumberLast();
    if (state.lessonNumberLast <= 0) return;
    ScrollToLessonIconByLessId(state.lessonNumberLast, false);
    if (AppConfig::isAdvetureMode) Settings::SetLessonNumberLast(state.lessonNumberLast);
    // The number is used once: it moves to lessonNumberLast1, where CreateAvatar looks for it, and
    // is cleared so that the next rebuild does not jump to the same lesson again.
    state.lessonNumberLast1 = state.lessonNumberLast;
    state.lessonNumberLast = 0;
}

void HomeScene::CreateListButton(engine::Object& parent)
{
    // A padding under the view's top edge rather than two: the first row stands raised, and its
    // section's title plate with it, so the strip leaves that padding between itself and the plate.
    ButtonS_UI* button = ButtonS_UI::CreateButtonS(&parent, {0.0f, -padding - btnSize.y / 2.0f, -2.0f},
                                                   ButtonTypes::NoIcon, btnSize, ButtonColors::Gray,
                                                   Localization::Translate("OpenLessonsList"), 0.0f, 45);
    // With a padding of 10 the strip is 40 high and centred at y = -30, so it covers -10 to -50.
    // The collider set further down is 60 high about the same centre and takes taps from 0 to -60.
    if (!button) return;
    button->GetObject().SetName("btnOpenLessonsList");
    // The strip is a faint see-through grey, and a button's shadow would show through it.
    if (engine::Object* shadow = button->GetObject().FindChild("shadow"))
        GetWorld().DestroyImmediate(*shadow);
    button->SetSpriteName("circleR40");
    if (engine::SlicedSprite* sprite = button->ButtonSprite()) sprite->SetColor({0.0f, 0.0f, 0.0f, 0.2f});
    // The strip is four paddings thin, under a finger's width on a landscape screen: it takes
    // taps a padding above and below it too, in the free space between the view's edge and the
    // first section.
    if (auto* collider = button->GetObject().GetComponent<engine::BoxCollider>())
        collider->size.y = btnSize.y + 2.0f * padding;
    if (IPelText* caption = button->ButtonTextObj())
    {
        // It scrolls with the catalogue, so it passes behind the bars and the dialogs as the
        // catalogue's other texts do (a canvas of its own would draw it over them).
        caption->SetEnableCanvas(false);
        // The strip is thin and its caption small: thin regular strokes read pale on it.
        caption->SetFontStyle(engine::FontStyle::Bold);
    }
    // A dark caption reads on the faint strip over the pale top area without a rim.
    button->SetButtonCaptionTextColor(PelluviaColors::Black);
    button->SubscribeOnButtonClick(*this, [this](const std::string&) { OnClickBtnFindLesson(); });
}

// Places one lesson: asks the layout for its position, draws the bands that begin or end there,
// makes the icon, files it in its slot and adds a row to the lessons list. Calls must come in
// rising order of visualIdx, because the icon before it is read from the previous slot. Returns
// null, with the slot left empty, if the icon could not be made.
LessonIconController* HomeScene::CreateAnIcon(engine::Object& parent, const std::shared_ptr<Lesson>& lesson,
                                              int visualIdx, bool isNewGroup, const std::string& currentTag,
                                              bool showTitle, bool showLabels, bool longLabels,
                                              HomeGridLayout& layout, bool withSections)
{
    // The first icon marks the start of a new grid, so the parts that belong to the grid as a
    // whole are made here: an empty title list and the list button above the first row.
    if (visualIdx == 0)
    {
        lessonsTitles.clear();
        if (AppConfig::EnableLessonsListBtn) CreateListButton(parent);
        // The catalogue is rebuilt when the language's texts arrive after the screen was shown:
        // the level selector's header takes them too.
        if (DifficultySelector* selector = DifficultySelector::Instance()) selector->Refresh();
    }
    // Points into the catalogue and is null when it has no sections; it is used only within this
    // call.
    const std::vector<Lesson::TagProp>* tags =
        Lesson::catalogue.tagsProp ? &*Lesson::catalogue.tagsProp : nullptr;
    const int slots = static_cast<int>(iconCtrls.size());
    // The same layout object is passed along for the whole grid, and the answer for one icon also
    // says which bands have to be drawn now.
    const HomeGridLayout::Placement placed =
        layout.PlaceIcon(visualIdx, isNewGroup, slots, lesson->groupName, tags, withSections);
    for (const HomeGridLayout::Band& band : placed.bands)
        DrawBand(parent, band);

    LessonIconController* icon = LessonIconController::CreateInstance(
        parent, lesson, visualIdx, placed.position, !PelluviaController::disableIconLazyLoad(), false,
        showTitle, showLabels, longLabels);
    if (!icon) return nullptr;
    icon->pictureAtDrawnSize = true;
    if (visualIdx >= slots)
    {
        // An icon on screen always takes taps: the grid grows a slot for it.
        engine::Log::Warning(
            "Visual index is out of `iconCtrls` bounds, this is because some lesson has two or "
            "more tags.");
        iconCtrls.resize(static_cast<std::size_t>(visualIdx) + 1);
    }
    icon->currentTag = currentTag;
    // The icon is told its predecessor's section and whether that lesson is done. An empty
    // previous slot counts as no section and not done.
    const LessonIconController* previous =
        visualIdx > 0 ? iconCtrls[static_cast<std::size_t>(visualIdx) - 1].Get() : nullptr;
    icon->tagNamePrev = previous ? previous->tagName : std::string();
    icon->isDonePrev = previous && previous->isDone;
    icon->tagName = currentTag;
    // Without scores for the current language the lesson counts as not done.
    icon->isDone = Scores::currLangScores &&
                   Scores::currLangScores->GetLessonScoresAndIsDoneForCurrLevel(lesson->number).isDone;
    iconCtrls[static_cast<std::size_t>(visualIdx)] = icon;
    icon->visualIdx = visualIdx;

    // The list offers published lessons only, except in developer mode. Its rows carry the visual
    // slot, so a picked row leads straight back to its icon in OnLessonsListPick.
    if (lesson->published || Settings::DeveloperMode())
    {
        LessonInfo row;
        row.idx = visualIdx;
        row.title = engine::Utf::ToUtf8(lesson->title);
        const Lesson::TagProp* own = HomeGridLayout::FindTag(tags, lesson->groupName);
        // If the section is not among the catalogue's tags, a tag that has just the name is used,
        // so the row still gets a heading.
        Lesson::TagProp fallback;
        fallback.name = lesson->groupName;
        row.groupTitle = HomeGridLayout::GroupTitle(own ? *own : fallback);
        row.mrLabel = HomeGridLayout::MrLabel(*lesson);
        row.bibleRefs = HomeGridLayout::BibleRefs(*lesson);
        lessonsTitles.push_back(std::move(row));
    }
    return icon;
}

void HomeScene::DrawPathLine(engine::Object& parent, const std::string& section,
                             const std::vector<engine::Vec3>& points)
{
    // The holder sits at the view's origin, so the icons' local positions can serve as the line's
    // points unchanged.
    engine::Object& holder = GetWorld().CreateObject("PathLine_" + section, &parent);
    holder.SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (engine::LineRenderer* line = DrawingUtils::DrawLine(holder, points, ColorUtils::HexToColor("2da0dc"),
                                                            2.0f * padding, 2.0f * padding))
        lineRenderer = line;
}

engine::LineRenderer* HomeScene::PathLine() const
{
    // Each section's line replaces the last one in the handle, so with several sections this is
    // the line of the last one drawn.
    return lineRenderer.Get();
}

void HomeScene::CreateAvatar()
{
    ScrollingHelper* helper = scrollingHelper.Get();
    engine::Object* content = helper ? helper->ContentObject() : nullptr;
    if (!content) return;
    // Stands the avatar at the lesson last opened. If that is unknown or has no icon, slot 0 is
    // used.
    int at = state.lessonNumberLast1 >= 1 ? GetIconIdxByLess(state.lessonNumberLast1) : -1;
    if (at < 0) at = 0;
    engine::Object& holder = GetWorld().CreateObject("avatarObj", content);
    holder.SetLocalPosition({0.0f, 0.0f, 0.0f});
    avatarObj = holder;

    // The avatar's skeleton is an object template of the app's resources; without one the app's
    // own walker (scripts/make-skeletons.py) stands in for that avatar.
    const std::string path = "Avatars/" + Settings::Avatar() + "_spine/skeleton";
    engine::Templates& templates = GetWorld().GetOrAddSystem<engine::Templates>();
    engine::Object* skeleton = templates.Has(path) ? templates.Instantiate(path, &holder) : nullptr;
    if (skeleton)
        skeleton->SetLocalScale(skeleton->LocalScale() * 0.07f);
    else
    {
        engine::Log::Warning("No spine file! " + path);
        // About an icon tall: the walker is 218 skeleton units from feet to hair.
        skeleton = SpineLoader::BuildFromResources(holder, "Spine/avatar/skeleton",
                                                   0.8f * LessonIconController::LessonIconSize() / 218.0f);
        // With an icon size of 109 the walker's scale is 0.8 * 109 / 218 = 0.4, which makes it
        // 87.2 units tall. If this source gives no skeleton either, the empty holder stays and
        // nothing walks.
        if (!skeleton) return;
    }
    SkeletonAnimation* walker = skeleton->GetComponent<SkeletonAnimation>();
    if (walker) walker->SetAnimation("idle", true, 1.0f);

    const auto iconAt = [this](int i) -> LessonIconController*
    {
        return i >= 0 && i < static_cast<int>(iconCtrls.size()) ? iconCtrls[static_cast<std::size_t>(i)].Get()
                                                                : nullptr;
    };
    const auto positionOf = [&iconAt](int i)
    {
        const LessonIconController* icon = iconAt(i);
        // A neighbour that does not exist, as before the first icon or after the last, is reported
        // to the planner as the origin.
        return icon ? icon->GetObject().LocalPosition() : engine::Vec3(0.0f);
    };
    LessonIconController* current = iconAt(at);
    LessonIconController* next = iconAt(at + 1);
    // The avatar walks on only if the current lesson is complete and the next one has not been
    // touched: progress of 100 and 0 qualifies, 100 and 5 does not, since the child is already at
    // work there.
    const bool walkOn = current && next && current->lesson && next->lesson &&
                        current->lesson->LessonProgress() >= 100.0f && next->lesson->LessonProgress() == 0.0f;
    const AvatarWalk::Plan plan =
        AvatarWalk::PlanFor(positionOf(at), positionOf(at - 1), positionOf(at + 1),
                            LessonIconController::LessonIconSize(), padding, walkOn);
    // The facing is used as the x scale, so a negative value mirrors the figure to look the other
    // way.
    holder.SetLocalScale({plan.facing, 1.0f, 1.0f});
    holder.SetLocalPosition(plan.stand);
    if (!plan.walks) return;

    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // Rocks the avatar to and fro without end; the arrival handler below or the next RecreateIcons
    // stops it.
    if (plan.wobble)
        avatarWobble =
            tweens.LocalRotate(holder, {0.0f, 0.0f, AvatarWalk::wobbleDegrees}, AvatarWalk::wobbleSeconds)
                .SetEase(engine::Ease::InOutQuad)
                .SetLoops(-1, engine::LoopType::Yoyo);
    if (plan.toX || plan.toY)
    {
        // The plan may name one direction only; the other coordinate then stays where the avatar
        // stands.
        const engine::Vec3 to{plan.toX.value_or(plan.stand.x), plan.toY.value_or(plan.stand.y), plan.stand.z};
        // The walk can outlast the grid or the screen, so the completion handler holds handles and
        // tests each one where a captured pointer could be left dangling.
        engine::Handle<engine::Object> mover(holder);
        engine::Handle<SkeletonAnimation> legs(walker);
        engine::Handle<HomeScene> self(*this);
        if (walker) walker->SetAnimation("walk", true, 1.0f);
        tweens.LocalMove(holder, to, AvatarWalk::walkSeconds)
            .SetEase(engine::Ease::InSine)
            .OnComplete(
                [self, mover, legs]
                {
                    HomeScene* home = self.Get();
                    // The wobble is stopped before the rotation is set back to zero; otherwise it
                    // would turn the avatar again in the next frame.
                    if (home && home->avatarWobble.IsActive()) home->avatarWobble.Kill();
                    if (engine::Object* avatar = mover.Get()) avatar->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
                    if (SkeletonAnimation* animation = legs.Get())
                        animation->SetAnimation("idle", true, 1.0f);
                });
    }
    // Remembers the goal as soon as the walk begins, so a rebuild in the meantime puts the avatar
    // at the new lesson. It relies on PlanFor answering walks only when walkOn was true, which is
    // what guarantees that next exists.
    state.lessonNumberLast1 = next->lesson->number;
}

// Draws one section: its coloured band, the extensions beyond the ends of the grid, and the title
// and subtitle on a plate sized to their words.
void HomeScene::DrawBand(engine::Object& parent, const HomeGridLayout::Band& band)
{
    // Sections without a colour alternate between a faint red and a faint green; a colour given by
    // the section replaces either.
    engine::Color color =
        band.oddGroup ? engine::Color(1.0f, 0.0f, 0.0f, 0.1f) : engine::Color(0.0f, 1.0f, 0.0f, 0.1f);
    if (!band.section.bgColorHex.empty())
        color = ColorUtils::HexToColor(band.section.bgColorHex, "section band");
    // The band is one unit higher than its section, so neighbouring bands overlap and no gap shows
    // between them. If it cannot be made, the section goes without a title as well.
    PelSprite* sprite =
        PelSprite::CreateSpriteFromTexture("GroupIdx = " + std::to_string(band.nameIndex), &parent,
                                           {ScreenWidth + padding, band.height + 1.0f}, groupBgrTex);
    if (!sprite) return;
    sprite->SetColor(color);
    sprite->GetObject().SetLocalPosition({0.0f, band.centerY, 1.0f});
    // Two lists of the same band: this one carries the section data for SetGroupAreasBg, the next
    // serves the title checks during scrolling.
    groupAreaTrfs.emplace_back(engine::Handle<PelSprite>(*sprite), band.section);
    groupBands.emplace_back(*sprite);

    // A sheet one screen high in the band's colour, so that pulling the grid past its first or
    // last row shows more of the section and not the bare background.
    const auto extension = [&](float y)
    {
        if (PelSprite* ext = PelSprite::CreateSpriteFromTexture(
                "TopExtension = " + std::to_string(band.nameIndex), &parent,
                {ScreenWidth + padding, ScreenHeight + 1.0f}, groupBgrTex))
        {
            ext->SetColor(color);
            ext->GetObject().SetLocalPosition({0.0f, y, -1.0f});
        }
    };
    if (band.topExtension) extension(band.topExtensionY);
    if (band.bottomExtension) extension(band.bottomExtensionY);

    // HideNamesAcrossBars finds the title by the name "GroupName" directly under the band, so the
    // name and the parent must be kept.
    engine::Object& group = GetWorld().CreateObject("GroupName", &sprite->GetObject());
    group.SetLocalPosition({0.0f, band.titleY, -1.0f});
    // White titles over any band colour or tiled picture stand on a plate of the band's colour,
    // darkened, that hugs them: the tile's stars stay out from behind the letters, which read
    // on it without a rim.
    const engine::Color white = ColorUtils::Theme(PelluviaColors::White);
    const float boxWidth = 0.9f * ScreenWidth;
    IPelText* title = MakeText(&group, "title", {boxWidth, 60.0f}, 10.0f, 40.0f, white, 7, {0.5f, 0.5f},
                               HomeGridLayout::ShownTitle(band.section));
    if (title)
    {
        title->SetHorizontalOverflow(0);
        title->SetVerticalOverflow(1);
        title->Object().SetLocalPosition({0.0f, 18.0f, -1.0f});
    }
    // The title shrinks to fit its box, so the size it really got is used for the subtitle and the
    // plate: a title fitted at 25 gives a subtitle of at most 17.
    const float titleSize = title ? title->GetFontSize() : 40.0f;
    // The subtitle stays readable on a phone, where half the title's size was under 12 pixels.
    const float subSize = std::floor(0.7f * titleSize);
    IPelText* sub = MakeText(&group, "subTitle", {boxWidth, 40.0f}, 10.0f, subSize, white, 1, {0.5f, 1.0f},
                             HomeGridLayout::ShownSubtitle(band.section));
    if (sub)
    {
        sub->SetHorizontalOverflow(0);
        sub->SetVerticalOverflow(1);
        // Comes to 18 - 27 + 4 = -5 for the subtitle's upper edge. The title's box is 60 high
        // about y = 18 and ends at -12, so the two boxes overlap by 7 units.
        sub->Object().SetLocalPosition({0.0f, 18.0f - 0.45f * 60.0f + 0.1f * 40.0f, -1.0f});
    }
    const engine::Color noRim{0.0f, 0.0f, 0.0f, 0.0f};
    float wordsWidth = 0.0f;
    // The lower edge of the title's box, -12. The plate's top is counted up from it by the font
    // size: for a title of 40 it is -12 + 50 = 38.
    float bottom = 18.0f - 30.0f;
    const float top = bottom + 1.25f * titleSize;
    if (title)
    {
        title->SetOutline(noRim);
        wordsWidth = title->PreferredWidth();
    }
    if (sub && !sub->Text().empty())
    {
        sub->SetOutline(noRim);
        // The subtitle's box reaches up into the title's: where the title's ink hangs low or the
        // subtitle's marks stand high (Arabic), the subtitle comes down to keep a gap between them.
        if (title)
            if (const auto titleInk = IPelText::InkSpan(*title), subInk = IPelText::InkSpan(*sub);
                titleInk && subInk)
            {
                const float gap = 0.1f * subSize;
                // A positive value is how far the subtitle's highest ink stands above the allowed
                // line. With a subtitle size of 28 the gap is 2.8; title ink down to -10 and
                // subtitle ink up to -9 give -9 - (-12.8) = 3.8, and the subtitle moves down by
                // that much.
                const float overlap = subInk->second - (titleInk->first - gap);
                if (overlap > 0.0f)
                {
                    const engine::Vec3 at = sub->Object().LocalPosition();
                    sub->Object().SetLocalPosition({at.x, at.y - overlap, at.z});
                }
            }
        wordsWidth = std::max(wordsWidth, sub->PreferredWidth());
        // Measured after any move, so the plate follows the subtitle down. Its pivot is at the
        // top, so a subtitle at -5 that is 30 high ends at -35.
        bottom = sub->Object().LocalPosition().y - sub->PreferredHeight();
    }
    // A section with no words gets no plate, and the code that looks for "GroupTitlePlate" passes
    // over it.
    if (wordsWidth <= 0.0f) return;
    // Four paddings more than the wider text, but no more than the screen. With a top of 38, a
    // bottom of -35 and a padding of 10 the plate is 83 high and centred at 1.5.
    const engine::Vec2 plateSize{std::min(wordsWidth + 4.0f * padding, ScreenWidth), top - bottom + padding};
    if (PelSprite* plate =
            TaskUtilsAreas::CreatePanel(&group, {0.0f, 0.5f * (top + bottom), -0.5f}, plateSize, 0.5f))
    {
        // HideNamesAcrossBars and LastScrollShowingTitleAbove search for the plate by this name.
        plate->GetObject().SetName("GroupTitlePlate");
        plate->SetColor(TitlePlateOf(color));
    }
}

// Gives each band its picture: a downloaded one if the section names an address, otherwise, in one
// flavour of the app, a built-in tile. It also keeps a list of the pictures' timestamps.
void HomeScene::SetGroupAreasBg()
{
    // Bookkeeping for one run, shared by its download callbacks. A rebuild of the grid during a
    // download starts its own, so the counts of two runs do not mix.
    struct Pass
    {
        TagBackgroundTimestamps list;
        bool changed = false;
        int requested = 0;
        int arrived = 0;
    };
    // Held by shared pointer because the callbacks may come after this method has returned; the
    // last one to finish lets it go.
    auto pass = std::make_shared<Pass>();
    pass->list.Load();
    downlGrCountSt = 0;
    downlGrCount = 0;
    engine::Handle<HomeScene> self(*this);
    for (const auto& [band, section] : groupAreaTrfs)
    {
        if (!band) continue;
        if (!section.bgTexUrl.empty())
        {
            std::string path;
            std::string ts;
            TagBackgroundTimestamps::SplitUrl(section.bgTexUrl, path, ts);
            const std::string name = TagBackgroundTimestamps::FileName(path);
            // A picture counts as known only if both its file and its list entry exist; then the
            // entry is rewritten just when the timestamp differs. In every other case the entry is
            // added anew.
            if (Storage::FileExists(path) && !pass->list.Empty() && pass->list.Has(name))
            {
                if (pass->list.Get(name) != ts)
                {
                    pass->list.Set(name, ts);
                    pass->changed = true;
                }
            }
            else
            {
                pass->list.Set(name, ts);
                pass->changed = true;
            }
            // Counted before the request, as the callback may run at once and compares its own
            // count with this one.
            ++pass->requested;
            ++downlGrCountSt;
            std::uint64_t stamp = 0;
            // Only a timestamp made of digits alone is turned into a number; an empty or
            // differently written one leaves the stamp at 0.
            if (!ts.empty() && std::all_of(ts.begin(), ts.end(), [](char c) { return c >= '0' && c <= '9'; }))
                stamp = std::strtoull(ts.c_str(), nullptr, 10);
            const float tiling = section.bgTexTiling;
            engine::Handle<PelSprite> target = band;
            Storage::GetTexture(
                path,
                [self, target, tiling, pass](std::shared_ptr<engine::Texture> texture)
                {
                    // If the screen is gone the picture is ignored, and so is the timestamp list,
                    // which is then not saved.
                    HomeScene* home = self.Get();
                    if (!home) return;
                    ++pass->arrived;
                    ++home->downlGrCount;
                    PelSprite* sprite = target.Get();
                    // A texture of one by one pixel is taken as no picture, so the band keeps its
                    // colour.
                    if (sprite && texture && (texture->Width() > 1 || texture->Height() > 1))
                    {
                        // The tint is set to white first, or the picture would be drawn in the
                        // section's colour.
                        sprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
                        sprite->SetTilingTexture(texture, tiling);
                    }
                    // Saved when the answers have caught up with the requests. If pictures are
                    // delivered at once this can happen several times in a run, each time with the
                    // entries made so far.
                    if (pass->changed && pass->arrived == pass->requested) pass->list.Save();
                },
                pass->changed, false, stamp, false);
        }
        else if (AppConfig::flavor == AppConfig::Flavor::Pelluvia)
        {
            // The tile is chosen by the section's name: one containing "Christmas" gets its own
            // tile and a tiling of 10, the others share a second tile at 5.5. Here the band keeps
            // its tint.
            const bool christmas = section.name.find("Christmas") != std::string::npos;
            if (std::shared_ptr<engine::Texture> texture =
                    BuiltInTile(christmas ? "Textures/regularTextures_Christmas_1"
                                          : "Textures/regularTextures_StarAndDiamond"))
                band->SetTilingTexture(texture, christmas ? 10.0f : 5.5f);
        }
    }
}

std::shared_ptr<engine::Texture> HomeScene::BuiltInTile(const std::string& path) const
{
    // Every band of a section without its own picture shows one of two tiles: each is decoded
    // once, shared by the bands (and by their drawing) and kept for the screens built later.
    auto found = state.builtInTiles.find(path);
    if (found != state.builtInTiles.end()) return found->second;
    const auto bytes = GetWorld().GetOrAddSystem<engine::Resources>().LoadBytes(path, {".png"});
    std::shared_ptr<engine::Texture> texture = bytes ? engine::ImageCodec::Decode(*bytes) : nullptr;
    // A failed load is stored as well, as null, so a missing tile is not looked for again for each
    // band.
    state.builtInTiles.emplace(path, texture);
    return texture;
}

// Rebuilds the grid for another difficulty while keeping the reader's place.
void HomeScene::RefreshIconsUponLevelChanged()
{
    if (DifficultySelector* selector =
            DifficultySelector::IsInstance() ? DifficultySelector::Instance() : nullptr)
        selector->HilightLevel(Settings::LevelOfDifficulty());
    // The rebuild drops the scroller, so its position is saved before and restored after. The
    // restore is marked as a level change, so a different number of lessons does not discard the
    // saved position.
    StoreScrollerPosition(currentPositionMark - 4.0f);
    RecreateIcons(false);
    UpdateOrRestoreScrollerPosition(0.0f, false, true, false);
    UnloadUnusedAssets();
}

void HomeScene::OnClickBtnFindLesson()
{
    lessonsListRequested.Raise(lessonsTitles);
}

void HomeScene::OnLessonsListPick(int idx)
{
    Dbg::Log("Click id = " + std::to_string(idx), Dbg::Green, false);
    // Uses the icon's slot, so it also works for an icon that is switched off for being far from
    // the view.
    AnimHelperScrollTo(idx, true);
    // The earlier pick gets its own colour back before the new icon's colour is read. If the same
    // lesson is picked twice, the order keeps the highlight from being remembered as its normal
    // colour.
    if (selectedIconIdx >= 0 && selectedIconIdx < static_cast<int>(iconCtrls.size()))
        if (LessonIconController* previous = iconCtrls[static_cast<std::size_t>(selectedIconIdx)].Get())
            previous->SetIconFrameColor(selectedIconColorDef);
    if (idx >= 0 && idx < static_cast<int>(iconCtrls.size()))
        if (LessonIconController* icon = iconCtrls[static_cast<std::size_t>(idx)].Get())
        {
            // A far icon may still be lazy: its frame must exist to take the highlight.
            icon->SetPrefab();
            selectedIconColorDef = icon->IconFrameColor();
            icon->SetIconFrameColor(ColorUtils::HexToColor("#F7F722"));
        }
    selectedIconIdx = idx;
    if (TextScene* list = TextScene::OpenPage("LessonsListScene")) list->ReturnToPreviousScene(0.2f);
}

// ==== catalogue hand-over ====

void HomeScene::StoreNewLessonsJson(std::string_view json, std::string_view language,
                                    const engine::Json* parsed)
{
    // Holds a downloaded catalogue until MaybeRefreshLessons finds a good moment. A later download
    // replaces one that is still waiting, and an empty text is ignored so that it cannot wipe it
    // out.
    if (json.empty()) return;
    state.newLessonsJsonString = std::string(json);
    state.newLessonsLanguage = std::string(language);
    // The parsed form is dropped first, so a text that comes without one is not paired with the
    // tree of an earlier catalogue.
    state.newLessonsJsonObj.reset();
    if (parsed) state.newLessonsJsonObj = *parsed;
}

void HomeScene::ClearNewLessonsJson()
{
    // An empty text is what marks that nothing is waiting, so clearing it is enough to withdraw
    // the catalogue.
    state.newLessonsJsonString.clear();
}

// Applies a waiting catalogue if place and language allow it, then may scroll to a newly added
// lesson. Returns whether a catalogue was taken up, even if building it failed.
bool HomeScene::MaybeRefreshLessons(bool isOnlyInHome)
{
    HomeScene* home = state.instance.Get();
    const bool lessonScene = engine::Instance::Resolve(PelluviaController::_LessonScene.RawSlot()) != nullptr;
    // Without an answer a lesson scene counts as a regular lesson: the catalogue then waits.
    bool regularLesson = lessonScene;
    // The listener answers by changing the variable it is given.
    if (lessonScene) regularLessonOpenAsked.Raise(regularLesson);
    // With isOnlyInHome set, the catalogue waits while a regular lesson is open over a hidden or
    // absent home screen. It goes ahead if the home screen is visible, if no lesson scene exists,
    // or if the open scene is not a regular lesson.
    const bool placeAllows = !isOnlyInHome || (home && !IsHidden()) || !lessonScene || !regularLesson;
    const std::string appLanguage = Settings::Language();
    bool applied = false;
    // A catalogue for a language the user has since left stays unused: its language must match the
    // app's and, once a screen has loaded one, the language of the lessons shown.
    if (!state.newLessonsJsonString.empty() && placeAllows && state.newLessonsLanguage == appLanguage &&
        (state.currentLessonsLanguage.empty() || state.newLessonsLanguage == state.currentLessonsLanguage))
    {
        Dbg::Log("MaybeRefreshLessons: isOnlyHome=" + std::string(isOnlyInHome ? "true" : "false") +
                 " hidden=" + (IsHidden() ? "true" : "false") +
                 " lessonScene=" + (lessonScene ? "true" : "false") +
                 " regular=" + (regularLesson ? "true" : "false") + " home=" + (home ? "true" : "false"));
        Dbg::Log("Applying refreshed " + state.newLessonsLanguage + "/Level1.json via " +
                 (home ? "HomeScene" : " direct Lessons init"));
        // Text and tree are taken out of the state before the build, so a call made while the
        // build is running finds nothing waiting and does not apply it twice.
        const std::string text = std::move(state.newLessonsJsonString);
        std::optional<engine::Json> parsed = std::move(state.newLessonsJsonObj);
        state.newLessonsJsonString.clear();
        state.newLessonsJsonObj.reset();
        const engine::Json* root = parsed ? &*parsed : nullptr;
        // With no home screen only the lessons are built; the grid follows when a screen is
        // created.
        const bool built =
            home ? home->RefreshLessons(text, root) : Lesson::InitializeLessonsFromJson(text, true, root);
        if (built) Lesson::DownloadFirstAvailableLesson();
        applied = true;
    }
    else if (home && Settings::HasFlag("KeepHomeScene"))
    {
        // There was nothing to apply, so a home screen that is kept between lessons just updates
        // the progress on its icons.
        home->RefreshLessonsIconsStatus();
    }

    if (isOnlyInHome || !Features::HasFlag("scrollToNewLesson")) return applied;
    std::vector<int>& known = state.lessonsIdxForScroll;
    const auto& index = Lesson::catalogue.lessonsIdx;
    // An empty list means the known lessons have not been recorded yet, and equal sizes are taken
    // to mean that nothing was added.
    if (known.empty() || known.size() == index.size()) return applied;
    // The catalogue has become smaller: the known list is written afresh and no scroll is made.
    if (index.size() < known.size())
    {
        known.clear();
        for (const auto& [number, lesson] : index)
            known.push_back(number);
        return applied;
    }
    bool scrolled = false;
    const int level = Settings::LevelOfDifficulty();
    for (const auto& [number, lesson] : index)
    {
        // Each new number is recorded, but only the first that the user can see starts a scroll.
        // With 1, 2 and 3 known and 1, 2, 3, 7 and 9 in the catalogue, both 7 and 9 are recorded
        // and the grid moves to one of them.
        if (std::find(known.begin(), known.end(), number) != known.end()) continue;
        known.push_back(number);
        if (scrolled || !lesson || !lesson->IsVisibleByLevel(level) || !lesson->published || lesson->isSystem)
            continue;
        if (home)
        {
            // Any earlier move to an icon is stopped first, so two routines do not pull the grid
            // in different directions.
            home->StopRoutine(home->scrollToIconCo);
            home->scrollToIconCo = home->StartRoutine(home->ScrollToLessonIconByLessIdIe(number, true));
        }
        scrolled = true;
    }
    return applied;
}

void HomeScene::InitLessonsIdxForScroll()
{
    // Records the lessons known at the start. It adds to the list without clearing it, so it is
    // meant for one call per run; a second would enter every number twice.
    if (!Features::HasFlag("scrollToNewLesson")) return;
    for (const auto& [number, lesson] : Lesson::catalogue.lessonsIdx)
        state.lessonsIdxForScroll.push_back(number);
}

// ==== update prompt ====

void HomeScene::TestForAppUpdate(std::string_view message)
{
    // Only notes the request, as it may come when the home screen is hidden or not loaded;
    // TestForMustUpdate_Update acts on it later. While a request waits or the prompt is open,
    // further ones are dropped, so the first message is the one shown.
    if (state.showUpdateMessage || state.shouldTestForAppUpdate) return;
    state.shouldTestForAppUpdate = true;
    state.testForAppUpdateMessage = std::string(message);
}

void HomeScene::TestForAppUpdate_Sync(std::string_view message)
{
    if (state.showUpdateMessage) return;
    // A mandatory update takes precedence: it offers the update button alone, with no way to
    // cancel.
    const bool mandatory = Settings::isMustUpdate();
    const bool optional = Settings::isMayUpdate();
    if (!mandatory && !optional) return;
    // The standard prompt shows once a run; one with its own message whenever asked.
    if (state.updateMessageWasShown && message.empty()) return;
    // Kept for the answer: the update button has index 0 in the mandatory prompt and index 1 after
    // Cancel in the optional one.
    state.isMustUpdate = mandatory;
    std::vector<std::string> buttons;
    if (mandatory)
        buttons = {Localization::Translate("UpdateButton")};
    else
        buttons = {Localization::Translate("Cancel"), Localization::Translate("UpdateButton")};
    const std::string text = !message.empty()
                                 ? std::string(message)
                                 : Localization::Translate(mandatory ? "ForceUpdate" : "UpdateAvailable");
    DialogM::Show(mandatory ? "alert" : "info", Localization::Translate("UpdateButton"), text, buttons, false,
                  0, false);
    // The dialog polls its own buttons; the answer comes back through its handler.
    DialogM::SubscribeToButtonClick([](int id) { OnUpdatePromptButton(id); });
    state.showUpdateMessage = true;
    state.updateMessageWasShown = true;
    Dbg::Log(std::string("Showing ") + (mandatory ? "must update" : "update available") + " message");
}

void HomeScene::OnUpdatePromptButton(int pressed)
{
    // The handler is removed and the dialog closed before the answer is handled, so one prompt
    // gives one answer.
    DialogM::UnSubscribeToButtonClick();
    DialogM::Destroy();
    // Button 0 means update in a mandatory prompt but Cancel in an optional one, so the same index
    // has to be read by the kind of prompt.
    const bool update = state.isMustUpdate ? pressed == 0 : pressed == 1;
    Dbg::Log(update ? "Update button pressed - going to App Store" : "Update message cancelled");
    state.showUpdateMessage = false;
    AppRoot::SendEvent("updateShown", {{"mustUpdate", std::string(state.isMustUpdate ? "true" : "false")},
                                       {"goingToUpdate", std::string(update ? "true" : "false")},
                                       {"appVersion", Settings::APP_VERSION()}});
    // Comes last, after the event is sent, because the user may leave the app here.
    if (update) PlatformAPIs::GoToAppUpdate();
}

void HomeScene::TestForMustUpdate_Update()
{
    if (!AppConfig::isCheckForUpdateVersion) return;
    HomeScene* home = state.instance.Get();
    // A request waits until the screen is visible and its grid is loaded; it is not lost in
    // between.
    if (!home || state.isCurrenStateHidden || !home->isLoaded) return;
    if (state.showUpdateMessage)
    {
        // Closed by another screen's clean-up: the next request may show it again.
        if (!DialogM::isShown()) state.showUpdateMessage = false;
        return;
    }
    if (state.shouldTestForAppUpdate)
    {
        // The request is taken out of the state before the prompt opens, so it is handled once and
        // a new one can be made afterwards.
        const std::string message = std::move(state.testForAppUpdateMessage);
        state.shouldTestForAppUpdate = false;
        state.testForAppUpdateMessage.clear();
        TestForAppUpdate_Sync(message);
    }
}

// ==== scrolling ====

float HomeScene::IconToScrollPosition(float iconPos) const
{
    // The distance from the first row to the icon, less the room for the section title. With icons
    // of 100, iconShiftPosY of -60 and a title height of 80, an icon at y = -860 gives |-860 +
    // 137| = 723.
    float p = std::fabs(iconPos - (iconShiftPosY + 0.03f * iconSize - groupTitleHeight));
    // A title with its subtitle stands taller than the title band: scrolled to its first row by
    // the band alone, the section's title plate stood cut under the top bar.
    if (const std::optional<float> titleWhole = LastScrollShowingTitleAbove(iconPos))
        p = std::min(p, std::max(0.0f, *titleWhole));
    // The grid cannot scroll past its end: a content of 1200 in a view of 620 limits the 723 of
    // the example to 580. Content shorter than the view gives 0.
    return std::min(p, std::max(0.0f, contentHeight - viewHeight));
}

// Finds the section title standing just above the icon's row and returns the largest scroll
// position at which its plate is still whole under the top bar. There is no value for a row
// without such a title or before the scroller exists.
std::optional<float> HomeScene::LastScrollShowingTitleAbove(float iconPos) const
{
    const ScrollingHandler* handler = scroller.Get();
    if (!handler) return std::nullopt;
    const float iconTop = iconPos + iconSize / 2.0f;
    for (const engine::Handle<PelSprite>& band : groupBands)
    {
        const PelSprite* sprite = band.Get();
        const engine::Object* content = sprite ? sprite->GetObject().Parent() : nullptr;
        const engine::Object* plate = content ? sprite->GetObject().FindDeep("GroupTitlePlate") : nullptr;
        const PelSprite* plateSprite = plate ? plate->GetComponent<PelSprite>() : nullptr;
        if (!plateSprite) continue;
        const float half = 0.5f * plateSprite->Size().y * plate->LossyScale().y;
        // The lower limit keeps a content scaled to nothing from causing a division by zero.
        const float contentScale = std::max(content->LossyScale().y, 0.0001f);
        const float bottom = content->InverseTransformPoint(plate->Position()).y - half / contentScale;
        // Only the title directly above the icon's row, which may reach into the top of the
        // icon's cell: another row between them is a card height or more.
        if (bottom < iconTop - 0.5f * iconSize || bottom - iconTop >= iconSize) continue;
        // A larger scroll position moves the content up by as many of its own units.
        const float plateTop = plate->Position().y + half;
        // The present position plus the room left above the plate. At a scroll of 200 with the
        // bar's edge at 300, a padding of 10, the plate's top at 250 and a scale of 1, the result
        // is 200 + 40 = 240.
        return handler->Position().y + (BetweenBars().YMax() - padding - plateTop) / contentScale;
    }
    return std::nullopt;
}

// Tells whether the icon's middle region is in view and, if not, how far off it is. The lazy
// loader and the hand both depend on this measure, and ShowIconsNearView repeats it.
bool HomeScene::AnimHelperIsIconVisible(int id, float& dir) const
{
    dir = 0.0f;
    if (id < 0 || id >= static_cast<int>(iconCtrls.size())) return false;
    const LessonIconController* icon = iconCtrls[static_cast<std::size_t>(id)].Get();
    if (!icon) return false;
    const float y = icon->GetObject().LocalPosition().y;
    // Before the scroller exists the saved position is used, which is where the grid is likely to
    // open.
    const float s = scroller ? scroller->Position().y : Settings::LessonIconScrollPosY();
    const float d = std::fabs(y - iconShiftPosY) - s + iconSize / 2.0f;
    // The distance is given in icon pitches of 1.2 icon sizes, negative above the view and
    // positive below. With icons of 100 and a view of 600, d = -60 gives -0.5 and d = 720 gives 1.
    if (d < 0.0f)
        dir = d / (1.2f * iconSize);
    else if (d > viewHeight)
        dir = (d - viewHeight) / (1.2f * iconSize);
    return d >= 0.0f && d <= viewHeight;
}

bool HomeScene::AnimHelperIsIconVisible(int id) const
{
    float dir = 0.0f;
    return AnimHelperIsIconVisible(id, dir);
}

bool HomeScene::AnimHelperScrollTo(int id, bool isFast)
{
    // True means a move has been started. An unknown slot, a missing scroller or a grid that is
    // already close enough gives false, so a caller waiting for a move knows there is none.
    if (id < 0 || id >= static_cast<int>(iconCtrls.size()) || !iconCtrls[static_cast<std::size_t>(id)])
        return false;
    ScrollingHandler* handler = scroller.Get();
    if (!handler) return false;
    const float target =
        IconToScrollPosition(iconCtrls[static_cast<std::size_t>(id)]->GetObject().LocalPosition().y);
    // Half an icon's size counts as being there, which avoids small moves that gain nothing.
    if (std::fabs(handler->Position().y - target) <= iconSize / 2.0f) return false;
    handler->AnimToPos({0.0f, target}, isFast ? 0.23f : 2.3f, false, engine::Ease::InExpo);
    return true;
}

// Works out the smallest scroll that brings the whole card between the bars. If the card is in
// view already the present position is the answer, and nothing is returned without a live icon,
// scroller and view.
std::optional<float> HomeScene::WholeIconScrollPosition(int id) const
{
    if (id < 0 || id >= static_cast<int>(iconCtrls.size())) return std::nullopt;
    const LessonIconController* icon = iconCtrls[static_cast<std::size_t>(id)].Get();
    const ScrollingHandler* handler = scroller.Get();
    const engine::Object* view = scrollerViewArea.Get();
    if (!icon || !handler || !view) return std::nullopt;
    // The hand taps the button: the card is measured about it, in world units, where the bars are.
    const ButtonS* button = icon->ButtonScrt();
    const float y = (button ? button->GetObject() : icon->GetObject()).Position().y;
    const engine::Rect room = BetweenBars();
    const float viewTop = view->Position().y;
    // The visible room is the smaller of the scrolling view and the space between the bars, at
    // each end on its own.
    const float top = std::min(viewTop, room.YMax());
    const float bottom = std::max(viewTop - viewHeight, room.y);
    const float half = iconSize / 2.0f;
    // A larger scroll position moves the content up.
    const float current = handler->Position().y;
    // With a half size of 50, a button at y = 290 and the top at 300, the card sticks out by 40,
    // so the target is 40 less than now and the content moves down. If it sticks out at both ends
    // the upper one decides.
    float target = current;
    if (y + half > top)
        target = current - (y + half - top);
    else if (y - half < bottom)
        target = current + (bottom - (y - half));
    return std::clamp(target, 0.0f, std::max(0.0f, contentHeight - viewHeight));
}

// The free area in world units, taken from the camera's middle, or from the origin when there is
// no camera. For a window 800 high with the camera at y = 0 and bars of 100 and 80 it reaches from
// -320 to 300.
engine::Rect HomeScene::BetweenBars() const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const engine::Vec3 middle = camera ? camera->GetObject().Position() : engine::Vec3(0.0f);
    const float bottom = middle.y - PelluviaController::ScreenHeightUnSafe / 2.0f + botbarHeight;
    const float top = middle.y + PelluviaController::ScreenHeightUnSafe / 2.0f - topbarHeight;
    return {middle.x - ScreenWidth / 2.0f, bottom, ScreenWidth, top - bottom};
}

bool HomeScene::IconNeedsScrollToShowWhole(int id) const
{
    const std::optional<float> target = WholeIconScrollPosition(id);
    // Half a unit of difference is treated as none, so rounding does not start a move. A target
    // exists only when the scroller does, so it is tested before the scroller is used.
    return target && std::fabs(*target - scroller->Position().y) > 0.5f;
}

bool HomeScene::ScrollToShowIconWhole(int id, float seconds)
{
    if (!IconNeedsScrollToShowWhole(id)) return false;
    scroller->AnimToPos({0.0f, *WholeIconScrollPosition(id)}, seconds, false, engine::Ease::InExpo);
    return true;
}

// Saves a scroll position together with the present number of lessons, which
// UpdateOrRestoreScrollerPosition compares later. The two have to be written as a pair.
void HomeScene::StoreScrollerPosition(float position)
{
    if (position < currentPositionMark)
    {
        ScrollingHandler* handler = scroller.Get();
        // With no scroller there is no position to read, so the earlier saved one is kept.
        if (!handler) return;
        position = handler->Position().y;
    }
    Settings::SetInt("icons_active", activeIconsCount);
    Settings::SetLessonIconScrollPosY(position);
}

// Moves the grid to the saved position, or first replaces that position with the one for
// posToScroll. A target is therefore always saved and then read back, so the grid and the settings
// agree.
void HomeScene::UpdateOrRestoreScrollerPosition(float posToScroll, bool animated, bool isLevelChange,
                                                bool force)
{
    const float stored = Settings::LessonIconScrollPosY();
    // The saved position is given up if the caller insists, if it is negative, or if the number of
    // lessons has changed since; a change of level is exempt from the last test, as its grid
    // differs on purpose.
    if (force || stored < 0.0f || (!isLevelChange && Settings::GetInt("icons_active", 0) != activeIconsCount))
        StoreScrollerPosition(IconToScrollPosition(posToScroll));
    const float position = Settings::LessonIconScrollPosY();
    ScrollingHandler* handler = scroller.Get();
    if (position < 0.0f || !handler) return;
    if (animated)
        handler->AnimToPos({0.0f, position}, 0.5f, true, engine::Ease::OutQuad);
    else
        handler->SetPosition({0.0f, position});
}

void HomeScene::ScrollToLessonIconByLessId(int lessonNum, bool isAnimated)
{
    // A move that is still waiting to start would otherwise override this one.
    StopRoutine(scrollToIconCo);
    scrollToIconCo = StartRoutine(ScrollToLessonIconByLessIdIe(lessonNum, isAnimated));
}

engine::Routine HomeScene::ScrollToLessonIconByLessIdIe(int lessonNum, bool isAnimated)
{
    // The animated move gives way once before it looks up the icon, so a grid being rebuilt in
    // this frame can be finished. The direct move does not wait, and RecreateIcons counts on the
    // position being set when it goes on.
    if (isAnimated) co_await engine::WaitSeconds(0.0f);
    const int idx = GetIconIdxByLess(lessonNum);
    if (idx < 0) co_return;
    // Forced, so the lesson's place replaces whatever position was saved.
    UpdateOrRestoreScrollerPosition(iconCtrls[static_cast<std::size_t>(idx)]->GetObject().LocalPosition().y,
                                    isAnimated, false, true);
    // A jump moves the grid without a scrolling frame: the loader finds the icons now in view and
    // loads them (else an icon far down never gets its button).
    IconsLazyLoaderUpdate(14, false, true);
}

void HomeScene::IconsLazyLoaderInit()
{
    // Starts the loader's delay from the present time; RecreateIcons calls it for each new grid.
    lazyLoader.Init(Features::GetInt("iconsLazyLoaderDelay", 1), RealNow());
}

void HomeScene::IconsLazyLoaderUpdate(int minAmount, bool force, bool viewMoved)
{
    // With lazy loading disabled the icons are created complete, as CreateAnIcon passes the same
    // setting on, and there is nothing to load later.
    if (iconCtrls.empty() || PelluviaController::disableIconLazyLoad()) return;
    GridSlots slots(*this);
    const int direction = scroller ? scroller->lastDirection : 0;
    // A jump counts as scrolling through viewMoved, because the scrolling flag is set only from
    // movement seen in Update.
    lazyLoader.Update(slots, minAmount, force, scrolling || viewMoved, direction, unloadIcons, RealNow());
}

void HomeScene::GetVisibleIconsIdxs(int& startIdx, int& endIdx) const
{
    // The adapter needs a scene it may change, as its Load and Unload act on icons. This lookup
    // asks only for a range, which is why the cast is acceptable in a const method.
    GridSlots slots(const_cast<HomeScene&>(*this));
    IconsLazyLoader::GetVisibleIconsIdxs(slots, startIdx, endIdx);
}

} // namespace pelluvia
