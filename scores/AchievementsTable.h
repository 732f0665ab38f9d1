#pragma once

#include "scores/Achievement.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class AchievementsHandler;
class ButtonS_UI;
class IPelText;
class PelSprite;
class ScrollingHelper;

// The achievements table: a sheet of 0.85 screen heights that slides up over the home screen
// with a cup and the count of unlocked achievements, one line per achievement (icon, title,
// description, reward, unlock date), a close button and a games-service sign-in button. A
// short tap on a line opens an info sheet with the large icon and the texts. Both sheets close
// by a tap outside, by dragging their top down past -0.42 screen heights, by the close button
// (the table) or by the back key. The handler owns it (on its object) and runs its input once
// per frame after the popups. Scene units; W, H the screen, p the padding unit. Main thread.
class AchievementsTable final : public engine::Component
{
public:
    static constexpr float lineHeight = 150.0f;
    // A pointer that moves this many pixels vertically between press and release scrolls.
    static constexpr float tapSlopPixels = 20.0f;
    // The depth of the covers that clip the lines: in front of the lines, behind the header.
    static constexpr float coverZ = -13.0f;
    // The top of the header band left unmasked, so the overlay shows round the sheet's corners;
    // a line leaving the view never reaches it.
    static constexpr float cornerClear = 50.0f;
    static constexpr float cupMaxHeight = 100.0f;

    // Opens the table over `achievements` (sorted for display first); nothing while a table
    // exists or is closing.
    void ShowAchievements(std::vector<Achievement>& achievements);
    void HideAndDestroyAchievementsTable();
    void HideAndDestroyAchievementInfo();
    // Opens the info sheet of a line: a copy of its "back" object (with the icon), the texts of
    // its key and its date.
    void ShowInfo(engine::Object* icon, std::string_view key, engine::Object* date);
    // Newest unlock first; equal dates (all locked share the unset date) by progress, highest
    // first; otherwise the table order.
    static void SortList(std::vector<Achievement>& achievements);
    // While the text is wider than preferredWidth, its last two characters give way to "…";
    // a text that cannot get shorter stays as it is.
    static void TruncateText(IPelText& text, float preferredWidth);
    // "achevements_counter" with "99" replaced by the number of achievements and then "5" by
    // the unlocked count (only the first of each).
    static std::string CounterText(std::string_view pattern, int total, int unlocked);
    // The date in the app language's pattern: month and day in the current year, else the
    // short date.
    static std::string DateText(Achievement::LocalSeconds date, Achievement::LocalSeconds now);

    bool IsShown() const { return panelIsShown; }
    bool IsClosing() const { return goingDestroy; }
    engine::Object* Table() const { return panelObj.Get(); }
    engine::Object* Info() const { return infoObj.Get(); }
    // The unlocked count of the last opening.
    int UnlockedCount() const { return unlockedCount; }

    // One frame of input (the handler calls it).
    void Step();

private:
    engine::Object* CreateAchieveLine(engine::Object* parent, float y, float width, const Achievement& a);
    void CullLines();
    void PressedAt(engine::Vec2 pixels);
    void DragTo(engine::Vec2 pixels);
    void Released(engine::Vec2 pixels);
    float ScreenY(engine::Vec2 pixels) const;
    engine::Object* HitObject(engine::Vec2 pixels) const;

    engine::Handle<engine::Object> panelObj;
    engine::Handle<engine::Object> infoObj;
    PelSprite* sr = nullptr;
    PelSprite* srInfo = nullptr;
    ButtonS_UI* buttonBack = nullptr;
    ButtonS_UI* buttonSignIn = nullptr;
    ScrollingHelper* scrollingHelper = nullptr;
    bool panelIsShown = false;
    bool goingDestroy = false;
    bool goingDestroyInfo = false;
    float panelObjViewPosY = 0.0f;
    float infoObjViewPosY = 0.0f;
    bool scrolling = false;
    bool hitToAchievementLine = false;
    bool hitToInfo = false;
    bool hitToTableHeader = false;
    engine::Handle<engine::Object> icon;
    engine::Handle<engine::Object> date;
    std::string id;
    engine::Vec2 firstPressPos{0.0f};
    float diffBetweenMouseAndInfo = 0.0f;
    float diffBetweenMouseAndTblHead = 0.0f;
    int unlockedCount = 0;
    std::vector<engine::Handle<engine::Object>> lines;
    float viewTopY = 0.0f;
    float viewBottomY = 0.0f;
    // The date shown on each line, by key.
    std::map<std::string, std::string> dateTexts;
};

} // namespace pelluvia
