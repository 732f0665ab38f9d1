#pragma once

#include "app/PelluviaController.h"
#include "home/HomeGridLayout.h"
#include "home/IconsLazyLoader.h"
#include "tasks/media/TextScene.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"
#include "engine/io/JsonUtil.h"
#include "engine/tween/TweenHandle.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class LineRenderer;
class Texture;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;
class CircleTimerScript;
class HomeHand;
class Lesson;
class LessonIconController;
class PelSprite;
class ScrollingHandler;
class ScrollingHelper;

class HomeScene;

// The class-wide state of the home screen: it outlives the screen (the hidden state, the lesson
// to scroll to, the waiting catalogue and the update prompt), with its values at start.
struct HomeSceneState
{
    engine::Handle<HomeScene> instance;
    // The screen's object while one exists (set by the screen; tests may set it alone).
    engine::Handle<engine::Object> gameObject;
    bool isCurrenStateHidden = false;
    bool showLessonIconLabel = true;
    bool longLessonIconLabel = false;
    // Lesson to scroll to at the next grid build; the last one scrolled to.
    int lessonNumberLast = 0;
    int lessonNumberLast1 = 0;
    std::string currentLessonsLanguage;
    // A downloaded catalogue waiting to be applied.
    std::string newLessonsJsonString;
    std::optional<engine::Json> newLessonsJsonObj;
    std::string newLessonsLanguage;
    // Lesson numbers already known, for spotting lessons a refresh adds.
    std::vector<int> lessonsIdxForScroll;
    // The update prompt.
    bool showUpdateMessage = false;
    bool updateMessageWasShown = false;
    bool isMustUpdate = false;
    bool shouldTestForAppUpdate = false;
    std::string testForAppUpdateMessage;
    // The bands' built-in tiling pictures by resource path, decoded once for every screen built.
    std::map<std::string, std::shared_ptr<engine::Texture>> builtInTiles;
};

// The home screen: one full-screen object "Home" under the Objects root holding the top bar
// (score panels and the difficulty selector), the scrolling catalogue of lesson icons grouped
// into sections on coloured or pictured bands, and the bottom bar of round buttons. One
// instance, created on first use; other screens hide it (depth 700) instead of destroying it;
// a regular lesson destroys it. The hidden state, the lesson to scroll to, a waiting catalogue
// and the update prompt are class-wide and survive the screen.
//
// Scene units (one unit per pixel at the design height); padding is PelluviaController::padding.
// Scroll positions are distances from the top of the content (0 shows the first row). The
// grid's icons are LessonIconController objects; only the visible ones and 7 slots on each side
// hold pictures while unloading is on. Nothing clips the scrolled grid: the top and bottom bars
// stand in front of it and cover whatever scrolls beyond its view, texts included. Main thread
// only.
class HomeScene final : public PelluviaController
{
public:
    // One row of the searchable lessons list: the icon's visual index, the lesson's title, its
    // section's title (with " – " and the subtitle when there is one), the series label and the
    // Bible references joined by "; ".
    using LessonInfo = TextScene::LessonInfo;

    static inline HomeSceneState state;
    static inline engine::Handle<engine::Object>& gameObject = state.gameObject;

    // ---- events for the layers above (subscriptions outlive ResetForTests) ----
    // The built-in catalogue replaced a missing one: the refresh's "updated" mark is cleared.
    static inline engine::Signal<> preloadedCatalogueUnpacked;
    // The donate (true) or gift (false) screen is asked for; the subscriber opens it behind
    // the parental gate.
    static inline engine::Signal<bool> donateOrGiftRequested;
    // The lessons list is asked for with its rows; a pick comes back through OnLessonsListPick.
    static inline engine::Signal<const std::vector<LessonInfo>&> lessonsListRequested;
    // The chat badge is hidden and the chat is asked whether a room has news; the answer comes
    // back through ShowChatBadge. Raised only when chat is enabled and a chat button exists.
    static inline engine::Signal<> chatNewsCheckRequested;
    // A catalogue could not be built in developer mode: the developer console is asked for.
    static inline engine::Signal<> developerConsoleRequested;
    // Whether the lesson scene that exists was created for a regular (not system) lesson; the
    // asker puts true in first.
    static inline engine::Signal<bool&> regularLessonOpenAsked;
    // An anonymous chat user is asked to register (after every layout refresh).
    static inline engine::Signal<> chatRegistrationRequested;

    // ---- class-wide operations ----
    // The single instance; created (Init, then RefreshScene with the stored hidden state)
    // when there is none. nullptr before start-up built the Objects root.
    static HomeScene* Instance();
    // The instance or nullptr; never creates.
    static HomeScene* InstanceOrNull() { return state.instance.Get(); }
    // The screen's object or nullptr (an existence test that never creates).
    static engine::Object* isGameObject() { return gameObject.Get(); }
    // True when there is no screen or it is hidden.
    static bool IsHidden();
    // true hides (creates nothing); false shows, creating the screen when missing.
    static void HideScene(bool value);
    static void DestroyInstance();
    // Destroys and rebuilds the screen, keeping its hidden or shown state.
    static void RecreateInstance();
    // Hides the chat badge and asks the chat for news (chatNewsCheckRequested).
    static void CheckNewChatMessages();
    // The chat's answer: a room has news.
    static void ShowChatBadge(bool news);

    // Every registered icon of the grid whose lesson has l's number and language, without the
    // icons standing for a group of lessons; empty without a screen. Without a grid, the icons
    // under the screen's object.
    static std::vector<LessonIconController*> GetLessonIconControllers(const Lesson& lesson);
    // The last registered icon of that lesson (grouped ones included), or nullptr.
    static LessonIconController* GetLessonIconController(const Lesson& lesson);

    // Catalogue hand-over: keeps a downloaded catalogue (an empty text is ignored).
    static void StoreNewLessonsJson(std::string_view json, std::string_view language,
                                    const engine::Json* parsed = nullptr);
    static void ClearNewLessonsJson();
    // Applies the waiting catalogue when its text is set, its language is the app's and the
    // shown one's, and the child is not inside a regular lesson (isOnlyInHome false: always
    // allowed, the home loader calls it before showing); then, with the server flag
    // "scrollToNewLesson", scrolls once to the first lesson it added. True when applied.
    static bool MaybeRefreshLessons(bool isOnlyInHome);
    // Records the lesson numbers known at start-up (server flag "scrollToNewLesson").
    static void InitLessonsIdxForScroll();
    // Asks for the update prompt; ignored while one is open or requested. The home screen's
    // next shown frame serves it.
    static void TestForAppUpdate(std::string_view message);
    // Shows the prompt now when a version rule holds (the optional standard prompt at most once
    // per run; the mandatory one every time).
    static void TestForAppUpdate_Sync(std::string_view message);
    // Serves a request while the home screen is shown with its grid.
    static void TestForMustUpdate_Update();
    // Restores the class-wide state (tests).
    static void ResetForTests();

    // ---- instance operations ----
    void Init();
    void RefreshScene(bool isHidden, bool force);
    void HideSceneInternal(bool value);
    void PositionElements();
    ButtonS_UI* GetBottomBarButton(ButtonTypes btnType) const;
    void OnBottomBarButton(const std::string& name, ButtonTypes btnType);
    void ShowGroupPanel(bool show);
    void SetButtonsPause(bool enable);
    void UpdateTotalScore();
    void ShowDifficultySelector();
    // The selector's local y on the top bar for a bar h units high, before it is kept inside.
    float SelectorRestY(float h) const;
    // Brings the selector of a bar h units high down as far as keeps its tap areas inside the
    // window (none without a selector).
    void KeepSelectorInsideWindow(float h);
    void HideDifficultySelector();
    void SetLevelOfDifficultySize();
    void RefreshIconsMRLabels();

    // Catalogue and grid.
    bool InitLessonsAndIcons(std::string_view json, bool forceLessonRefresh, const engine::Json* jsonObj);
    bool RefreshLessons(std::string_view json, const engine::Json* jsonObj);
    void RefreshLessonsIconsStatus();
    void CreateIcons();
    void RecreateIcons(bool isLevelChange);
    void RefreshIconsUponLevelChanged();
    int GetIconIdxByLess(int lessonNum) const;
    void OnClickBtnFindLesson();
    // The lessons list's pick (item id = the row's idx).
    void OnLessonsListPick(int idx);

    // Scrolling and lazy loading.
    float IconToScrollPosition(float iconPos) const;
    // The largest scroll position at which the section title plate standing directly above
    // the icon row at local y iconPos shows whole, a padding below the top bar; none when no
    // title stands right above the row.
    std::optional<float> LastScrollShowingTitleAbove(float iconPos) const;
    bool AnimHelperIsIconVisible(int id, float& dir) const;
    bool AnimHelperIsIconVisible(int id) const;
    bool AnimHelperScrollTo(int id, bool isFast);
    // The scroll position nearest to the current one at which the icon of slot `id` (its side
    // iconSize about its button, in scene units) stands whole between the top and the bottom bar,
    // within the catalogue's scroll range; nullopt without that icon or a scroller.
    std::optional<float> WholeIconScrollPosition(int id) const;
    // The room the bars leave on the screen, in world units: the main camera's whole width,
    // from the top edge of the bottom bar to the bottom edge of the top bar. Panels over the
    // catalogue stand inside it so that no bar hides part of them.
    engine::Rect BetweenBars() const;
    // Whether the icon of slot `id` needs a scroll to stand whole between the bars (false when it
    // already does, or when no scroll can bring more of it into view).
    bool IconNeedsScrollToShowWhole(int id) const;
    // Scrolls over `seconds` (ease-in-exponential, user scrolling not blocked) to
    // WholeIconScrollPosition; true when a scroll was started.
    bool ScrollToShowIconWhole(int id, float seconds);
    // A value below -7773 stands for the scroller's current position.
    void StoreScrollerPosition(float position);
    void UpdateOrRestoreScrollerPosition(float posToScroll, bool animated, bool isLevelChange, bool force);
    void ScrollToLessonIconByLessId(int lessonNum, bool isAnimated);
    engine::Routine ScrollToLessonIconByLessIdIe(int lessonNum, bool isAnimated);
    void IconsLazyLoaderInit();
    // viewMoved: the grid moved without a scrolling frame (a jump), so the view is measured anew.
    void IconsLazyLoaderUpdate(int minAmount, bool force, bool viewMoved = false);
    void GetVisibleIconsIdxs(int& startIdx, int& endIdx) const;

    // ---- read by the hand, the selector and tests ----
    const std::vector<engine::Handle<LessonIconController>>& IconCtrls() const { return iconCtrls; }
    float IconShiftPosY() const { return iconShiftPosY; }
    float ViewHeight() const { return viewHeight; }
    float ContentHeight() const { return contentHeight; }
    float IconSizeValue() const { return iconSize; }
    bool IsScrolling() const { return scrolling; }
    bool IsLoaded() const { return isLoaded; }
    bool IsPaused() const { return isPaused; }
    bool GroupHidden() const { return groupHidden; }
    bool UnloadIcons() const { return unloadIcons; }
    int ActiveIconsCount() const { return activeIconsCount; }
    ScrollingHandler* Scroller() const;
    engine::Object* ScrollerViewArea() const { return scrollerViewArea.Get(); }
    engine::Object* TopBar() const { return topbarObj.Get(); }
    engine::Object* BottomBar() const { return btmbarObj.Get(); }
    engine::Object* GroupButtonsPanel() const { return groupBtnPanel.Get(); }
    const std::vector<engine::Handle<ButtonS_UI>>& BottomBarButtons() const { return bottombarButtons; }
    const std::vector<engine::Handle<ButtonS_UI>>& GroupedButtons() const { return bottombarGroupedButtons; }
    const std::vector<LessonInfo>& LessonsTitles() const { return lessonsTitles; }
    const IconsLazyLoader& LazyLoader() const { return lazyLoader; }
    PelSprite* ChatBadge() const;
    int SelectedIconIdx() const { return selectedIconIdx; }
    // The section bands drawn, in order.
    const std::vector<engine::Handle<PelSprite>>& GroupBands() const { return groupBands; }
    // Adventure mode: the path line of the last section drawn and the avatar's object (null
    // before them).
    engine::LineRenderer* PathLine() const;
    engine::Object* AvatarObject() const { return avatarObj.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnLowMemory() override;

private:
    class GridSlots;

    // The update prompt's answer: the update button (0 mandatory, 1 optional) or cancel.
    static void OnUpdatePromptButton(int pressed);

    void CreateBars();
    void CreateBottomBarButtons();
    void CreateGroupPanel(const std::vector<ButtonTypes>& panelTypes, float b);
    void LayoutBars();
    void FadeSettingsButton();
    // The red "OFFLINE" of the developer offline mode on the top bar, removed when that is off.
    void ShowOfflineMark();
    void ButtonCollider();
    void UpdatePlayProgress();
    void UpdateShopButton();
    bool IsShopAvailable() const;
    void ReactToLowMemory(bool shown);
    void UnloadUnusedAssets();
    // The icon placed, or nullptr when none could be made.
    LessonIconController* CreateAnIcon(engine::Object& parent, const std::shared_ptr<Lesson>& lesson,
                                       int visualIdx, bool isNewGroup, const std::string& currentTag,
                                       bool showTitle, bool showLabels, bool longLabels,
                                       HomeGridLayout& layout, bool withSections);
    // Adventure mode: the path line "PathLine_<section>" through a section's icon centres.
    void DrawPathLine(engine::Object& parent, const std::string& section,
                      const std::vector<engine::Vec3>& points);
    // Adventure mode with avatars: the avatar beside the last lesson played, walking on to the
    // next one when that lesson is finished and the next is not begun.
    void CreateAvatar();
    void CreateListButton(engine::Object& parent);
    void DrawBand(engine::Object& parent, const HomeGridLayout::Band& band);
    void SetGroupAreasBg();
    // A built-in tiling picture of the bands (resource path), decoded on first use; null when
    // it cannot be read.
    std::shared_ptr<engine::Texture> BuiltInTile(const std::string& path) const;
    void ScrollToLastLesson();
    // Switches off the icons lying more than one view height above or below the view and
    // switches the others on, once per scroll position: the drawing, the pointer's picking and
    // the components then pass over the far icons, which no one can see or touch.
    void ShowIconsNearView(bool force);
    // Hides the names of the cards that lie across a bar's edge (HideNameAcross), and each
    // section's title with its plate while the plate lies across one: scrolled to a lesson, the
    // next section's title stood cut in half by the bottom bar.
    void HideNamesAcrossBars();

    // ---- bars ----
    bool groupBtn = false;
    bool groupHidden = true;
    float topbarHeight = 0.0f;
    float botbarHeight = 0.0f;
    float topbarHightBase = 0.0f;
    float btmbarHightBase = 0.0f;
    engine::Handle<engine::Object> topbarObj;
    engine::Handle<engine::Object> btmbarObj;
    engine::Handle<engine::Object> groupBtnPanel;
    engine::Vec3 groupBtnPanelHidePos{0.0f};
    engine::Vec3 groupBtnPanelShowPos{0.0f};
    std::vector<engine::Handle<ButtonS_UI>> bottombarButtons;
    std::vector<engine::Handle<ButtonS_UI>> bottombarGroupedButtons;
    engine::Handle<PelSprite> newMessageMark;
    engine::Handle<CircleTimerScript> musicCircleTimer;
    bool isInitProgress = false;
    bool isShowMusicProgress = false;
    engine::Handle<HomeHand> hand;
    std::string language;
    int level = 1;

    // ---- grid ----
    bool isLoaded = false;
    bool isPaused = false;
    bool scrolling = false;
    bool prevScrolling = false;
    bool shouldTryToUpdateLessonsJson = true;
    float iconSize = 0.0f;
    float iconShiftPosY = 0.0f;
    float groupTitleHeight = 0.0f;
    float contentHeight = 0.0f;
    float viewHeight = 0.0f;
    engine::Vec2 btnSize{0.0f};
    engine::Handle<engine::Object> scrollerViewArea;
    engine::Handle<ScrollingHelper> scrollingHelper;
    engine::Handle<ScrollingHandler> scroller;
    std::vector<engine::Handle<LessonIconController>> iconCtrls;
    std::vector<LessonInfo> lessonsTitles;
    int selectedIconIdx = -1;
    engine::Color selectedIconColorDef{0.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<engine::Texture> groupBgrTex;
    // Section bands with their records, in the order made, for their pictures.
    std::vector<std::pair<engine::Handle<PelSprite>, Lesson::TagProp>> groupAreaTrfs;
    std::vector<engine::Handle<PelSprite>> groupBands;
    int downlGrCountSt = 0;
    int downlGrCount = 0;
    int activeIconsCount = 0;
    engine::Handle<engine::LineRenderer> lineRenderer;
    engine::Handle<engine::Object> avatarObj;
    engine::TweenHandle avatarWobble;

    // The scroll position the icons were last switched on and off for.
    std::optional<float> iconsShownForScroll;

    // ---- lazy loader ----
    IconsLazyLoader lazyLoader;
    bool unloadIcons = true;
    engine::RoutineHandle scrollToIconCo;
    engine::RoutineHandle predownloadCo;
};

} // namespace pelluvia
