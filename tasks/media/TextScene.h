#pragma once

#include "ui/scrolling/ScrollArea.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine
{
class Instance;
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class ButtonS;
class PelInputText;

// The class-wide state of TextScene.
struct TextSceneState
{
    // The last lesson search, kept for the next opening of the list.
    std::string lastSearchText;
};

// A titled reading page over a ScrollArea: a Bible verse with its reference, a list of text
// lines (how to play, about) or the searchable list of every lesson. A page made by
// CreateTextScene or CreateBibleTextScene stands under the Objects root; while it is open the
// score panels are never visible and the lesson's bar and pause menu (or the home screen) are
// hidden; closing it (its back button, the back key, or the owner's ReturnToPreviousScene)
// restores them, destroys the page and pops the overlay screen name. CreateCustomArea makes
// the same frame as a part of another screen (the pause menu's text windows), which fills it.
//
// The page's object carries the component; its panel is the child "Panel" at its origin.
// Scene units; p is PelluviaController::padding, W x H the scroll view (scrollViewSize). The
// page owns its objects. Main thread only.
class TextScene : public ScrollArea
{
    static inline TextSceneState state;

public:
    // One lesson of the list page; idx is passed back on a tap.
    struct LessonInfo
    {
        int idx = 0;
        std::string title;
        std::string groupTitle;
        // Shown before the title with " : " when not empty.
        std::string mrLabel;
        std::string bibleRefs;
    };
    // One entry of a list page: a plain text line or a lesson.
    using InfoItem = std::variant<std::string, LessonInfo>;

    // ---- factories ----
    // The frame alone (no back or home button, a line, no bottom line) on a White panel of
    // corner scale 0.8 under parentTrf at lpos; a zero size is the screen minus 2p each way.
    // Null without a world.
    static TextScene* CreateCustomArea(std::string scrollName, engine::Object* parentTrf, engine::Vec3 lpos,
                                       engine::Vec2 sizeA, std::string sTitle = "",
                                       bool isPlayButton = false);
    // A list page named name under the Objects root at z -300, with a back button and the
    // lines; with isSearch the search field holds the last search and the lines are filtered by
    // it. itemStep 0 gives each item its own height + p. Null, building nothing, when infoItems
    // is null.
    static TextScene* CreateTextScene(std::string_view name, std::string_view sTitle,
                                      const std::vector<InfoItem>* infoItems, int itemFontSize = 36,
                                      float itemStep = 0.0f, bool isSearch = false);
    // A verse page under the Objects root at z -410 with a back button. Null without a world.
    static TextScene* CreateBibleTextScene(std::string_view nameScene, std::string_view sTitle,
                                           std::string_view sVerse, std::string_view sReference);

    // The lessons whose title, label, group title or references hold searchText, ignoring case
    // in the app language (in "ru" with ё and е alike); plain lines are left out, an empty
    // search keeps every lesson. The entries are copied unchanged.
    static std::vector<InfoItem> FilterLessonsList(const std::vector<InfoItem>& lessonInfo,
                                                   std::string_view searchText);
    // The newest open page under the Objects root (named name when not empty), or null.
    static TextScene* OpenPage(std::string_view name = {});
    static const std::string& LastSearchText() { return state.lastSearchText; }
    static void ResetForTests() { state = TextSceneState(); }

    // ShowLessonObj asks: show (true) or hide the lesson's navigation bar and pause menu and,
    // unless the info menu is open, the home screen.
    static inline engine::Signal<bool> lessonObjectsShowRequested;

    // ---- filling ----
    // A verse (trimmed, font 24) and its reference under it, scrolled.
    void AddTextVerseObjects(std::string_view text, std::string_view reference);
    // The list of entries (a star before each), scrolled; nothing for null. Replaces the list
    // shown before.
    void AddTextInfoObjects(const std::vector<InfoItem>* lessonInfo, int itemFontSize = 36,
                            float itemStep = 0.0f);
    // A column of picture buttons with their captions; returns their buttons.
    std::vector<ButtonS*>
    AddButtonImgObjects(const std::vector<std::shared_ptr<engine::Texture>>& buttonsImgs,
                        const std::vector<std::string>& imgNames);
    // The search field "PelInputText" (at most 15 characters, text defText) under the title and
    // the search button "btnSearch"; parentTrf null is the page. labelText is not shown.
    void CreateSearchPanel(engine::Object* parentTrf = nullptr, std::string_view defText = "",
                           std::string_view labelText = "");

    // ---- operations ----
    // Closes the page after delay seconds (once; later calls while closing do nothing).
    void ReturnToPreviousScene(float delay = 0.0f);
    // Replaces the tap handler: callback(idx) while listener lives.
    void SubscribeOnTextItemClick(const engine::Instance& listener, std::function<void(int)> callback);
    // The tap handler runs unless the list is scrolling.
    void OnClickTextAsBtn(int id);
    // Starts the search with the field's text, unless one runs.
    void OnClickFindBtn();
    // Hides the lesson objects.
    void InitScene();
    void ShowLessonObj(bool value);
    bool IsClosing() const { return closeCo.IsRunning(); }

    const std::string& Verse() const { return verseStr; }
    void SetVerse(std::string value) { verseStr = std::move(value); }
    const std::string& Refer() const { return referStr; }
    void SetRefer(std::string value) { referStr = std::move(value); }
    const std::vector<InfoItem>& AllLessonsInfoList() const { return alllessonsInfoList; }
    PelInputText* InputText() const;
    engine::Object* TextsScrolled() const { return oTextsScrolled.Get(); }

    // ---- fields ----
    int ScoreBoardVisibilityMode = 1;
    int StarBoardVisibilityMode = 1;
    std::string verseStr;
    std::string referStr;
    TitleProp titleProp;
    engine::Handle<PelInputText> pelInputText;
    engine::RoutineHandle SearchTextCo;
    engine::Handle<engine::Object> oTextsScrolled;
    std::vector<InfoItem> alllessonsInfoList;
    int fontSize = 36;
    float verticalStep = 0.0f;

    // Takes the counters' visibility modes and makes them never visible.
    void Awake() override;

protected:
    // The frame of CreateCustomArea on this component's object.
    void BuildCustomArea(std::string scrollName, engine::Object* parentTrf, engine::Vec3 lpos,
                         engine::Vec2 sizeA, std::string sTitle, bool isPlayButton);
    void OnUpdate() override;
    void OnBackBtnClick(int) override;

private:
    // The child "Panel" of page at its origin: the sprite "panelCircle", or White with corner
    // scale 0.8.
    static void AddPanel(engine::Object& page, engine::Vec2 panelSize, bool circlePanel);
    // A new page component on a new panel under the Objects root.
    static TextScene* CreatePage(engine::Vec3 lpos, engine::Vec2 panelSize, bool circlePanel);
    // The scrolled object "oTextsScrolled" with its canvas at the top of the view.
    engine::Object& NewTextsScrolled();
    // Scrolls oTextsScrolled with a content of the given height.
    void AddTextsScroller(float contentHeight, bool isTopProtect);
    void RestorePanels();
    engine::Routine Close(float delay);
    engine::Routine SearchText();

    engine::Signal<int> onClick;
    engine::RoutineHandle closeCo;
};

} // namespace pelluvia
