/*
 * Builds the achievements screen as a sheet that slides up over the app, lists the badges in lines
 * that scroll, and opens a second sheet with the details of a tapped badge. ShowAchievements makes
 * the whole object tree and starts the slide. When the slide ends it sets panelIsShown, and from
 * then on Step scrolls, culls and passes the pointer to PressedAt, DragTo and Released. Presses
 * are told apart by the name of the object that the ray hits, so the names given while building
 * are part of the input logic. Closing is a tween too: goingDestroy and goingDestroyInfo block new
 * actions until its callback destroys the objects and resets the state.
 */
#include "scores/AchievementsTable.h"

#include "app/ButtonColors.h"
#include "app/ButtonTypes.h"
#include "app/ColorUtils.h"
#include "app/DirectionMode.h"
#include "app/PelluviaController.h"
#include "platform/TimeUtils.h"
#include "scores/PlayGamesScript.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CircleTimerScript.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/DepthMask.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace pelluvia
{
namespace
{

using PC = PelluviaController;

engine::Color WithAlpha(engine::Color c, float a)
{
    c.a = a;
    return c;
}

// Title and description: the achievement's text split at "|", English where the language has
// no title.
std::pair<std::string, std::string> Texts(std::string_view key)
{
    // The prefix is spelled as in the header and counter keys used further down; a different
    // spelling here would look up other texts.
    const std::string textKey = "achevements_" + std::string(key);
    std::string text = Localization::Translate(textKey);
    // The fallback replaces the whole text, so a missing title also brings the English
    // description. The bar is searched for again afterwards because its place may have changed.
    // "Rain | Water it" gives "Rain" and "Water it"; a text without a bar is all title.
    if (text.substr(0, text.find('|')).empty()) text = Localization::Translate(textKey, "en");
    const std::size_t bar = text.find('|');
    const auto trim = [](std::string s)
    {
        const auto first = s.find_first_not_of(" \t\n");
        const auto last = s.find_last_not_of(" \t\n");
        // A string of nothing but blanks becomes empty here, and so gets the placeholder below.
        return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
    };
    std::string title = trim(text.substr(0, bar));
    std::string description = bar == std::string::npos ? std::string() : trim(text.substr(bar + 1));
    if (title.empty()) title = "Achievement title";
    if (description.empty()) description = "Achievement description";
    return {title, description};
}

// Returns null when the text object can't be created, which is why the callers wrap each use in an
// if. `at` is relative to the parent.
IPelText* MakeText(engine::Object* parent, std::string name, engine::Vec2 box, float size,
                   engine::Color color, int alignment, engine::Vec3 at)
{
    IPelText* text = UTextCreate::CreateUiTextGO(parent, std::move(name), true);
    if (!text) return nullptr;
    text->SetTextContainerSize(box);
    text->SetCanvasOverrideSorting(true);
    text->FontSize(size);
    text->SetColor(color);
    text->SetAlignment(alignment);
    text->Object().SetLocalPosition(at);
    return text;
}

} // namespace

// ==== pure helpers ====

void AchievementsTable::SortList(std::vector<Achievement>& achievements)
{
    // Newest unlock first. A badge without a date counts as INT64_MIN and so comes after the dated
    // ones, where higher progress goes first; full ties keep their incoming order. Dates 100 and
    // 200 with undated progress 40 and 70 come out as 200, 100, 70, 40.
    std::stable_sort(achievements.begin(), achievements.end(),
                     [](const Achievement& a, const Achievement& b)
                     {
                         const auto da = a.UnlockDate().value_or(INT64_MIN);
                         const auto db = b.UnlockDate().value_or(INT64_MIN);
                         if (da != db) return da > db;
                         return a.Progress() > b.Progress();
                     });
}

// Shortens the text two characters a round until it fits, measuring again after each SetText:
// "Gardener" becomes "Garden…", then "Gard…". It stops at two characters or fewer even if that is
// still too wide, so the loop ends for any width.
void AchievementsTable::TruncateText(IPelText& text, float preferredWidth)
{
    std::u16string value = text.Text();
    while (text.PreferredWidth() > preferredWidth && value.size() > 2)
    {
        // The ellipsis of an earlier round goes too, so the text really shrinks.
        if (!value.empty() && value.back() == u'\u2026') value.pop_back();
        value.resize(value.size() >= 2 ? value.size() - 2 : 0);
        value += u'\u2026';
        text.SetText(std::u16string_view(value));
    }
}

// The pattern is a translated sample in which "99" stands for the total and "5" for the unlocked
// count. "99: 5" with 15 and 4 first becomes "15: 5"; the 5 inside "15" is skipped and the result
// is "15: 4".
std::string AchievementsTable::CounterText(std::string_view pattern, int total, int unlocked)
{
    std::string text(pattern);
    if (const auto at = text.find("99"); at != std::string::npos) text.replace(at, 2, std::to_string(total));
    // Only the placeholder: the total just put in may itself hold a "5".
    const std::string totalText = std::to_string(total);
    // Searched for after the replacement, so that the position fits the changed text.
    const auto totalAt = text.find(totalText);
    for (std::size_t at = text.find('5'); at != std::string::npos; at = text.find('5', at + 1))
    {
        if (totalAt != std::string::npos && at >= totalAt && at < totalAt + totalText.size()) continue;
        text.replace(at, 1, std::to_string(unlocked));
        // One placeholder is replaced and no more; going on could hit a 5 in the number just
        // written.
        break;
    }
    return text;
}

std::string AchievementsTable::DateText(Achievement::LocalSeconds date, Achievement::LocalSeconds now)
{
    using namespace std::chrono;
    // Both values already count local seconds, so they are split into calendar days with no time
    // zone conversion. floor, unlike a cast, also puts negative values on the right day.
    const year_month_day d{floor<days>(sys_seconds{seconds(date)})};
    const year_month_day n{floor<days>(sys_seconds{seconds(now)})};
    const bool english = Settings::Language() == "en";
    const unsigned m = static_cast<unsigned>(d.month());
    const unsigned day = static_cast<unsigned>(d.day());
    char text[32];
    // The year is left out when it is the current one. 5 March reads "3/5" in English and "05.03"
    // elsewhere; from another year it reads "3/5/2023" and "05.03.2023".
    if (d.year() == n.year())
        std::snprintf(text, sizeof text, english ? "%u/%u" : "%02u.%02u", english ? m : day,
                      english ? day : m);
    else if (english)
        std::snprintf(text, sizeof text, "%u/%u/%d", m, day, static_cast<int>(d.year()));
    else
        std::snprintf(text, sizeof text, "%02u.%02u.%d", day, m, static_cast<int>(d.year()));
    return text;
}

// ==== the table ====

void AchievementsTable::ShowAchievements(std::vector<Achievement>& achievements)
{
    // The second condition covers the closing slide, whose callback would otherwise reset the
    // state of a newly built table.
    if (panelObj || goingDestroy) return;
    const float W = PC::ScreenWidth;
    const float H = PC::ScreenHeight;
    const float p = PC::padding;
    engine::Object* root = PC::objectsTrf.Get();
    const std::string panelSprite = PC::IsNewNavi ? "panelCircle" : "circleR40";

    PelSprite* sheet = PelSprite::CreateSpriteFromCollection(
        "AchievementTable", root, {W, 0.85f * H}, "ButtonIconCollection", panelSprite, false, false, 0.3f);
    if (!sheet) return;
    engine::Object& table = sheet->GetObject();
    // The sheet is 0.85 H high, so this centre puts its top edge exactly on the window's bottom
    // edge: with H = 1000 it starts at -925. The closing slide goes back to the same height.
    table.SetLocalPosition({0.0f, -H / 2.0f - 0.425f * H, PC::topBarPosZ - 20.0f});
    panelObj = &table;
    // The resting height, which Released also uses to bring a dragged sheet back. With H = 1000 it
    // is -115, so the sheet reaches from -540 to 310 and its lowest 40 units stay below the
    // window.
    panelObjViewPosY = -0.075f * H - 40.0f;

    if (PelSprite* line = PelSprite::CreateSpriteFromCollection("Line", &table, {W, 1.0f},
                                                                "ButtonIconCollection", "square16x16"))
    {
        line->SetColor(WithAlpha(ColorUtils::Theme(PelluviaColors::Brown), 0.5f));
        line->GetObject().SetLocalPosition({0.0f, 0.425f * H - 205.0f, -15.0f});
    }
    // The overlay hangs on the root and not on the sheet, so it stays in place while the sheet
    // slides, and it has to be faded out separately. Its name is what PressedAt looks for.
    sr = WidgetParts::OverlayFadeIn(root, table.Position().z + 1.0f, 0.4f, 0.3f);
    if (sr) sr->GetObject().SetName("TableOverlay");

    // The buttons lie in front of the covers that clip the lines.
    buttonBack = ButtonS_UI::CreateButtonS(&table, {W / 2.0f - 40.0f, 0.425f * H - 40.0f, coverZ - 2.0f},
                                           ButtonTypes::Close, ButtonColors::Blue);
    if (buttonBack) buttonBack->GetObject().SetName("buttonBack");
    buttonSignIn = ButtonS_UI::CreateButtonS(&table, {40.0f - W / 2.0f, 0.425f * H - 40.0f, coverZ - 2.0f},
                                             ButtonTypes::Google, ButtonColors::Blue);
    if (buttonSignIn)
    {
        buttonSignIn->GetObject().SetName("GoogleSignIn");
        if (auto* body = buttonSignIn->ButtonSprite()) body->SetColor({0.33f, 0.33f, 0.33f, 1.0f});
        buttonSignIn->GetObject().SetActive(PlayGamesScript::SignInOffered());
    }

    const engine::Color headColor = PC::IsNewNavi ? ColorUtils::Theme(PelluviaColors::DarkBrown)
                                                  : ColorUtils::Theme(PelluviaColors::Black);
    if (IPelText* header = MakeText(&table, "Header", {0.9f * W, 60.0f}, 30.0f, headColor, 4,
                                    {0.0f, 0.425f * H - 40.0f, coverZ - 1.0f}))
    {
        header->FontSize(30.0f, 15.0f);
        header->SetText(Localization::Translate("achevements_header"));
    }

    engine::Object& view = GetWorld().CreateObject("Table");
    view.SetParent(&table, false);
    // The view is centred 40 below the sheet's centre; it hangs from its top edge so the lines
    // count down from there.
    const float viewHeight = 0.82f * H - 300.0f;
    // With H = 1000 the view is 520 high and runs from 220 down to -300 in sheet coordinates,
    // while the sheet itself runs from 425 to -425. The covers and masks below fill the two bands
    // that are left.
    const float viewTop = -40.0f + viewHeight / 2.0f;
    view.SetLocalPosition({0.0f, viewTop, -5.0f});
    // The engine's depth masks would hide the sheet and the overlay behind them as well, so the
    // lines are clipped by two sheet-coloured covers in front of them instead (and lines wholly
    // outside the view are switched off, Step).
    const float sheetTop = 0.425f * H;
    if (PelSprite* cover = PelSprite::CreateSpriteFromCollection(
            "HeaderCover", &table, {W, sheetTop - viewTop}, "ButtonIconCollection", panelSprite, false, false,
            0.3f, 1.0f, engine::Anchor::UpperCenter))
        cover->GetObject().SetLocalPosition({0.0f, sheetTop, coverZ});
    // The first cover uses the sheet's rounded sprite, to match its upper corners. This square one
    // fills the lower half of the band down to the view's top, where rounded lower corners would
    // let lines show through.
    if (PelSprite* cover = PelSprite::CreateSpriteFromCollection(
            "HeaderCoverBase", &table, {W, (sheetTop - viewTop) / 2.0f}, "ButtonIconCollection",
            "square16x16", false, false, 0.0f, 1.0f, engine::Anchor::LowerCenter))
        cover->GetObject().SetLocalPosition({0.0f, viewTop, coverZ});
    // The height is the distance from the view's bottom to the sheet's bottom: 220 - 520 + 425 =
    // 125 with H = 1000.
    if (PelSprite* cover = PelSprite::CreateSpriteFromCollection(
            "BottomCover", &table, {W, viewTop - viewHeight + sheetTop}, "ButtonIconCollection",
            "square16x16", false, false, 0.0f, 1.0f, engine::Anchor::UpperCenter))
        cover->GetObject().SetLocalPosition({0.0f, viewTop - viewHeight, coverZ});
    // Texts draw above sprites, so the covers alone cannot hide a line's texts: two depth
    // masks just behind the covers clip the lines to the view (they hide only the sheet's own
    // body behind the covers, never the overlay around the sheet).
    for (const auto& [name, anchor, y, height] :
         {std::tuple{"TopLineMask", engine::Anchor::LowerCenter, viewTop, sheetTop - viewTop - cornerClear},
          std::tuple{"BottomLineMask", engine::Anchor::UpperCenter, viewTop - viewHeight,
                     viewTop - viewHeight + sheetTop}})
    {
        engine::Object& maskObject = GetWorld().CreateObject(name);
        maskObject.SetParent(&table, false);
        // Half a unit behind the covers and in front of the lines. The covers, buttons, header and
        // counter lie nearer to the camera than the mask and so are not hidden by it.
        maskObject.SetLocalPosition({0.0f, y, coverZ + 0.5f});
        auto& mask = maskObject.AddComponent<engine::DepthMask>();
        mask.size = {W, height};
        mask.anchor = anchor;
    }
    // Kept relative to the sheet; CullLines adds the sheet's current height, so the limits stay
    // right while it slides or is dragged.
    viewTopY = viewTop;
    viewBottomY = viewTop - viewHeight;

    // A collider without a picture over the top 205 units of the sheet. At z -12 it lies in front
    // of the line colliders, at about -6, so a press on the header can't reach a line scrolled
    // beneath it. PressedAt uses a hit on it to start dragging the sheet.
    engine::Object& protect = GetWorld().CreateObject("ClickProtect");
    protect.SetParent(&table, false);
    protect.SetLocalPosition({0.0f, 0.0f, -12.0f});
    auto& band = protect.AddComponent<engine::BoxCollider>();
    band.size = {W, 205.0f, 0.1f};
    band.center = {0.0f, 0.425f * H - 102.5f, 0.0f};

    // This reorders the caller's own vector, and the new order remains after the table has closed.
    // Code that holds the list must find a badge by its id and not by an index it kept.
    SortList(achievements);
    engine::Object& content = GetWorld().CreateObject("TableContent");
    content.SetParent(&view, false);
    unlockedCount = 0;
    for (std::size_t k = 0; k < achievements.size(); ++k)
    {
        // Line k takes the band from k to k + 1 line heights below the view's top, so its centre
        // is at k + 0.5. The total matches the content height given to the scrolling helper below.
        const Achievement& a = achievements[k];
        // Lines hang from the top of the view, which sits 40 below the sheet's centre.
        engine::Object* lineIcon =
            CreateAchieveLine(&content, -lineHeight * (static_cast<float>(k) + 0.5f), W, a);
        PelSprite* iconSprite = lineIcon ? lineIcon->GetComponent<PelSprite>() : nullptr;
        if (!iconSprite) continue;
        // CreateAchieveLine leaves each icon as a lock. The branches below change it by state: the
        // badge's own picture, the progress picture with percentage and ring, or a tinted lock in
        // the new navigation.
        iconSprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        if (a.State())
        {
            iconSprite->SetSprite(a.Id());
            ++unlockedCount;
        }
        else if (a.Progress() > 0.0f)
        {
            iconSprite->SetSprite("progress");
            const engine::Color alt = ColorUtils::Theme(PelluviaColors::TextAlternative);
            // The percentage is cut and not rounded, so a locked badge at 99.9 shows "99%" and
            // never "100%".
            if (IPelText* percent =
                    MakeText(lineIcon, "Progress", {60.0f, 60.0f}, 22.0f, alt, 4, {0.0f, 0.0f, -1.0f}))
                percent->SetText(std::to_string(static_cast<int>(a.Progress())) + "%");
            engine::Object& ring = GetWorld().CreateObject("ProgressCircle");
            ring.SetParent(lineIcon, false);
            ring.SetLocalPosition({0.0f, 0.0f, -2.0f});
            auto& timer = ring.AddComponent<CircleTimerScript>();
            timer.SetShowMode(false, false, 1.0f, 21.0f, alt, 35.0f);
            // A timer with a length of 100 stands in for the percentage. For a progress of 30.6
            // the start time is 100 - 30 = 70, while UpdateProgress gets the uncut 30.6.
            timer.SetCircleTimer(100, false, ButtonTypes::NoIcon);
            timer.timStop();
            timer.SetStartTime(100 - static_cast<int>(a.Progress()), 0.0f);
            timer.UpdateProgress(a.Progress());
        }
        else if (PC::IsNewNavi)
        {
            engine::Color back = ColorUtils::Theme(PelluviaColors::AchievementIconBack);
            back.a *= 0.68f;
            iconSprite->SetColor(back);
        }
    }

    engine::Object& counter = GetWorld().CreateObject("CounterObject");
    counter.SetParent(&table, false);
    counter.SetLocalPosition({0.0f, 0.425f * H - 130.0f, coverZ - 1.0f});
    // Stays 0 when the picture can't be loaded; the formulas below then place and centre the text
    // alone.
    float cupWidth = 0.0f;
    std::shared_ptr<engine::Texture> cupTexture;
    if (const auto bytes =
            GetWorld().GetOrAddSystem<engine::Resources>().LoadBytes("Textures/achievements_cup", {".png"}))
        cupTexture = engine::ImageCodec::Decode(*bytes, "Textures/achievements_cup");
    if (cupTexture)
    {
        // 0.8 of its pixel size, kept inside the band between the header and the lines.
        const float scale =
            std::min(0.8f, cupMaxHeight / static_cast<float>(std::max(cupTexture->Height(), 1)));
        // Stored divided by 0.8 because every later use multiplies by 0.8 again. A picture 200
        // wide at scale 0.4 gives 100 here and is drawn 80 wide.
        cupWidth = static_cast<float>(cupTexture->Width()) * scale / 0.8f;
        const engine::Vec2 size{0.8f * cupWidth, static_cast<float>(cupTexture->Height()) * scale};
        if (PelSprite* cup = PelSprite::CreateSpriteFromTexture("CupImage", &counter, size, cupTexture))
            cup->GetObject().SetLocalPosition({0.4f * cupWidth - p, 0.0f, -1.0f});
    }
    // The box is 0.6 W wide and placed by its centre, so adding 0.3 W puts its left edge one
    // padding after the cup's width.
    if (IPelText* count = MakeText(&counter, "Count", {0.6f * W, 80.0f}, 50.0f, headColor, 3,
                                   {0.8f * cupWidth + p + 0.3f * W, 0.0f, -1.0f}))
    {
        count->FontSize(50.0f, 20.0f);
        // Has to come after the loop over the lines, which is where unlockedCount is added up.
        count->SetText(CounterText(Localization::Translate("achevements_counter"),
                                   static_cast<int>(achievements.size()), unlockedCount));
        const engine::Vec3 at = counter.LocalPosition();
        // Cup and text were laid out to the right from the counter's origin. Moving the origin
        // left by half their joint width centres the pair, which is possible only once the text is
        // set and can be measured.
        counter.SetLocalPosition({-(0.8f * cupWidth + count->PreferredWidth() + p) / 2.0f, at.y, at.z});
    }

    scrollingHelper = &view.AddComponent<ScrollingHelper>();
    scrollingHelper->SetScrollController(&content, {W, lineHeight * static_cast<float>(achievements.size())},
                                         DirectionMode::Vertical, {W, viewHeight}, false, true);

    CullLines();
    // panelIsShown is set at the end of the slide, so Step takes no input and does no scrolling
    // while the sheet is still moving.
    engine::TweenManager::Of(*engine::World::Current())
        .LocalMoveY(table, panelObjViewPosY, 0.4f)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([this] { panelIsShown = true; });
}

// Returns the icon object and not the line, because the caller goes on to set the picture by
// state. The result is null if the line, its badge back or the icon could not be made.
engine::Object* AchievementsTable::CreateAchieveLine(engine::Object* parent, float y, float width,
                                                     const Achievement& a)
{
    // The name carries the badge's id: PressedAt cuts off the 12 characters of "Achievement_" to
    // get it back. The sprite is anchored at its left edge, so x inside the line runs from 0 to
    // width.
    PelSprite* lineSprite = PelSprite::CreateSpriteFromCollection(
        "Achievement_" + a.Id(), parent, {width, lineHeight}, "ButtonIconCollection", "square16x16", true,
        false, 0.0f, 1.0f, engine::Anchor::MiddleLeft);
    if (!lineSprite) return nullptr;
    // Fully transparent; the sprite is there to carry the line's children and the collider that
    // takes the press.
    lineSprite->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    engine::Object& line = lineSprite->GetObject();
    line.SetLocalPosition({-width / 2.0f, y, -1.0f});
    if (auto* collider = lineSprite->Collider3d())
    {
        collider->size = {width, lineHeight, 0.1f};
        // The origin is at the line's left edge, so the collider has to be moved half a width to
        // the right to cover the line.
        collider->center = {width / 2.0f, 0.0f, 0.0f};
    }

    const auto [title, description] = Texts(a.Id());
    const float x0 = 0.35f * width;
    // The centre of text boxes that are 0.6 of the width and start at x0. With a width of 400, x0
    // is 140, x1 is 260 and a box reaches from 140 to 380.
    const float x1 = x0 + 0.3f * width;
    const engine::Color back = ColorUtils::Theme(PelluviaColors::AchievementIconBack);
    const engine::Color textColor = a.State() ? ColorUtils::Theme(PelluviaColors::TextDefault)
                                              : [&]
    {
        engine::Color c = ColorUtils::Theme(PelluviaColors::TextAlternative);
        c.a *= 0.8f;
        return c;
    }();

    if (IPelText* t = MakeText(&line, "AchievementTitle", {0.6f * width, 60.0f}, 30.0f, textColor, 0,
                               {x1, 25.0f, -1.0f}))
    {
        t->SetHorizontalOverflow(1);
        t->SetText(title);
        // Must follow SetText, as it reads the text back from the object. An unlocked line gives
        // up 120 units so that the title ends before the date on the right.
        TruncateText(*t, a.State() ? 0.6f * width - 120.0f : 0.6f * width);
    }
    if (IPelText* d = MakeText(&line, "AchievementDesc", {0.6f * width, 60.0f}, 20.0f, textColor, 0,
                               {x1, -20.0f, -1.0f}))
    {
        d->SetHorizontalOverflow(1);
        d->SetText(description);
        TruncateText(*d, 0.6f * width);
    }
    float rewardWidth = 0.0f;
    if (IPelText* r =
            MakeText(&line, "RewardText", {0.6f * width, 40.0f}, 20.0f, textColor, 0, {x1, -45.0f, -1.0f}))
    {
        // With a games-service reward of 5 and an own reward of 20 the text is "500XP · 20"; with
        // a games-service reward below 1 it is just "20".
        r->SetText(a.GoogleReward() < 1
                       ? std::to_string(a.Reward())
                       : std::to_string(a.GoogleReward() * 100) + "XP \u00B7 " + std::to_string(a.Reward()));
        rewardWidth = r->PreferredWidth();
    }
    if (PelSprite* star =
            PelSprite::CreateSpriteFromCollection("reward_icon", &line, {24.0f, 24.0f}, "Icon1Collection",
                                                  a.State() ? "result-star-gold" : "icon-star-gray"))
    {
        // Placed by the measured width of the reward text, so the star follows the number however
        // long it is.
        star->GetObject().SetLocalPosition({x0 + rewardWidth + 1.2f * PC::padding, -39.0f, -1.0f});
        star->SetColor(a.State() ? back : WithAlpha(back, 0.65f));
    }

    PelSprite* backSprite =
        PelSprite::CreateSpriteFromCollection("back", &line, {110.0f, 110.0f}, "AchievementsIcon", "back");
    PelSprite* iconSprite = nullptr;
    if (backSprite)
    {
        backSprite->SetColor(a.State() ? back : WithAlpha(back, 0.3f));
        backSprite->GetObject().SetLocalPosition({x0 / 2.0f, 0.0f, -1.8f});
        // The icon is a child of the back, so ShowInfo can copy the back and get the icon,
        // percentage and ring with it. The names "back", "icon" and "date" are looked up later
        // with FindChild.
        iconSprite = PelSprite::CreateSpriteFromCollection("icon", &backSprite->GetObject(), {90.0f, 90.0f},
                                                           "AchievementsIcon", "lock");
        if (iconSprite) iconSprite->GetObject().SetLocalPosition({0.0f, 0.0f, -1.0f});
    }

    const engine::Color alt = ColorUtils::Theme(PelluviaColors::TextAlternative);
    // Made for locked badges too, with no text: ShowInfo does nothing without a date object, so
    // leaving it out would keep their details from opening.
    if (IPelText* dateText =
            MakeText(&line, "date", {100.0f, 60.0f}, 16.0f, alt, 0, {width - 64.0f, 15.0f, -1.0f}))
    {
        dateText->SetHorizontalOverflow(1);
        // 1970-01-01 and earlier are no dates.
        if (a.UnlockDate() && *a.UnlockDate() > 0)
        {
            // The current time is shifted to local seconds like the unlock date, so that DateText
            // compares the years on the same clock around New Year.
            const Achievement::LocalSeconds now =
                TimeUtils::EpochSeconds() + static_cast<std::int64_t>(TimeUtils::LocalOffsetMinutes()) * 60;
            // Kept by id, because ShowInfo takes the date's wording from this map and not from the
            // text object.
            dateTexts[a.Id()] = DateText(*a.UnlockDate(), now);
            dateText->SetText(dateTexts[a.Id()]);
        }
        if (dateText->PreferredWidth() > 100.0f)
        {
            dateText->SetHorizontalOverflow(0);
            dateText->Object().SetLocalPosition({width - 64.0f, 20.0f, -1.0f});
        }
    }
    return iconSprite ? &iconSprite->GetObject() : nullptr;
}

void AchievementsTable::ShowInfo(engine::Object* lineIcon, std::string_view key, engine::Object* dateObj)
{
    engine::Object* table = panelObj.Get();
    // infoObj stays set until the closing slide of the details has ended, so a second sheet can't
    // be opened before then.
    if (!table || !lineIcon || !dateObj || goingDestroy || infoObj) return;
    const float W = PC::ScreenWidth;
    const float H = PC::ScreenHeight;
    const float p = PC::padding;
    PelSprite* sheet =
        PelSprite::CreateSpriteFromCollection("InfoDlg", table, {W, 0.65f * H}, "ButtonIconCollection",
                                              PC::IsNewNavi ? "panelCircle" : "circleR40", true, false, 0.3f);
    if (!sheet) return;
    engine::Object& info = sheet->GetObject();
    // The details are a child of the table, so they move and are destroyed with it. These
    // coordinates are relative to the table: with H = 1000 the start is -825.
    info.SetLocalPosition({0.0f, -H / 2.0f - 0.325f * H, -50.0f});
    infoObj = &info;
    // Depends on the window's shape. With H = 1000, a width of 600 (ratio 0.6) rests at -170 and a
    // width of 450 (ratio 0.45) at -135.
    infoObjViewPosY = W / H >= 0.5f ? -0.15f * H - 20.0f : -0.15f * H + 15.0f;
    srInfo = WidgetParts::OverlayFadeIn(PC::objectsTrf.Get(), info.Position().z + 1.0f, 0.4f, 0.5f);
    if (srInfo) srInfo->GetObject().SetName("InfoOverlay");

    if (engine::Object* lineBack = lineIcon)
    {
        // A copy, so the line in the list keeps its own badge. Position and scale are set anew
        // because the copied values belonged to the line's layout.
        engine::Object& copy = GetWorld().Instantiate(*lineBack, &info);
        copy.SetLocalPosition({0.0f, 0.325f * H - 128.0f, -1.0f});
        copy.SetLocalScale({1.0f, 1.0f, 1.0f});
        if (engine::Object* copiedIcon = copy.FindChild("icon"))
        {
            copiedIcon->SetLocalScale({1.0f, 1.0f, 1.0f});
            copiedIcon->SetLocalPosition({0.0f, 0.0f, -1.0f});
            if (engine::Object* ring = copiedIcon->FindChild("ProgressCircle"))
                ring->SetLocalScale({1.3f, 1.3f, 1.0f});
        }
    }
    const auto [title, description] = Texts(key);
    const engine::Color textColor = ColorUtils::Theme(PelluviaColors::TextDefault);
    // The next block's y. Each text moves it down by its measured height plus a gap: with a title
    // 40 high and a padding of 10, the description goes to 30 - 53 = -23. Measuring therefore has
    // to follow SetText.
    float y = 30.0f;
    if (IPelText* t =
            MakeText(&info, "AchievementTitle", {0.75f * W, 60.0f}, 35.0f, textColor, 1, {0.0f, y, -1.0f}))
    {
        t->SetText(title);
        y -= t->PreferredHeight() + 1.3f * p;
    }
    if (IPelText* d =
            MakeText(&info, "AchievementDesc", {0.75f * W, 60.0f}, 24.0f, textColor, 1, {0.0f, y, -1.0f}))
    {
        d->SetText(description);
        y -= d->PreferredHeight() + 0.95f * p;
    }
    if (IPelText* dateCopy =
            MakeText(&info, "date", {0.75f * W, 60.0f}, 24.0f, textColor, 1, {0.0f, y, -1.0f}))
    {
        dateCopy->SetHorizontalOverflow(1);
        // find and not [], which would add an empty entry for each badge without a date.
        const auto known = dateTexts.find(std::string(key));
        const std::string dateOfLine = known == dateTexts.end() ? std::string() : known->second;
        if (!dateOfLine.empty())
            dateCopy->SetText(Localization::Translate("achievements_received") + " " + dateOfLine);
    }
    engine::TweenManager::Of(*engine::World::Current())
        .LocalMoveY(info, infoObjViewPosY, 0.4f)
        .SetEase(engine::Ease::OutSine);
}

void AchievementsTable::HideAndDestroyAchievementsTable()
{
    engine::Object* table = panelObj.Get();
    if (!table || goingDestroy) return;
    goingDestroy = true;
    WidgetParts::OverlayFadeOut(sr, 0.29f, {});
    // The details' overlay hangs on the root, so destroying the table would not remove it.
    WidgetParts::OverlayFadeOut(srInfo, 0.29f, {});
    sr = nullptr;
    srInfo = nullptr;
    engine::TweenManager::Of(*engine::World::Current())
        .LocalMoveY(*table, -0.925f * PC::ScreenHeight, 0.3f)
        .SetEase(engine::Ease::OutSine)
        .OnComplete(
            [this]
            {
                // The handle is read again because the object may have gone during the slide.
                if (engine::Object* done = panelObj.Get()) done->GetWorld().Destroy(*done);
                panelObj = nullptr;
                // The details were destroyed along with the table as its child, so their state is
                // reset here as well.
                infoObj = nullptr;
                goingDestroy = false;
                goingDestroyInfo = false;
                panelIsShown = false;
            });
}

void AchievementsTable::HideAndDestroyAchievementInfo()
{
    engine::Object* info = infoObj.Get();
    if (!info || goingDestroyInfo) return;
    goingDestroyInfo = true;
    WidgetParts::OverlayFadeOut(srInfo, 0.29f, {});
    srInfo = nullptr;
    engine::TweenManager::Of(*engine::World::Current())
        .LocalMoveY(*info, -0.825f * PC::ScreenHeight, 0.3f)
        .OnComplete(
            [this]
            {
                if (engine::Object* done = infoObj.Get()) done->GetWorld().Destroy(*done);
                infoObj = nullptr;
                goingDestroyInfo = false;
            });
}

void AchievementsTable::CullLines()
{
    engine::Object* table = panelObj.Get();
    if (!table) return;
    // Table-relative limits become scene heights. A line stays active as long as part of it
    // overlaps the band between them, so it is not switched off while it is half scrolled out.
    const float top = table->Position().y + viewTopY;
    const float bottom = table->Position().y + viewBottomY;
    for (const auto& handle : lines)
        if (engine::Object* line = handle.Get())
        {
            const float y = line->Position().y;
            line->SetActive(y - lineHeight / 2.0f < top && y + lineHeight / 2.0f > bottom);
        }
}

// ==== input ====

engine::Object* AchievementsTable::HitObject(engine::Vec2 pixels) const
{
    engine::Camera* camera = PC::mainCamera.Get();
    if (!camera) return nullptr;
    // The nearest collider along the ray wins, so the z order set while building decides whether a
    // press reaches a line, the header band, a sheet or an overlay.
    const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(camera->ScreenPointToRay(pixels),
                                                                          PC::RayDistance);
    return hit ? hit->object : nullptr;
}

float AchievementsTable::ScreenY(engine::Vec2 pixels) const
{
    engine::Camera* camera = PC::mainCamera.Get();
    // Uses the ray's origin and not a hit point, so the height doesn't depend on what lies under
    // the pointer. The drags need only differences of this value.
    return camera ? camera->ScreenPointToRay(pixels).origin.y : pixels.y;
}

void AchievementsTable::Step()
{
    // This check also keeps Step away from the button and scrolling pointers once their objects
    // have been destroyed; the next ShowAchievements sets them again before the flag returns.
    if (!panelIsShown || goingDestroy) return;
    // Updated before the input, because PressedAt ignores lines while the list is still moving.
    scrolling = scrollingHelper && scrollingHelper->UpdateScrolling();
    CullLines();
    const engine::Vec3 pointer = InputS::mousePosition();
    const engine::Vec2 pixels{pointer.x, pointer.y};
    if (InputS::GetMouseButtonDown(0))
        PressedAt(pixels);
    else if (InputS::GetMouseButton(0))
        DragTo(pixels);
    else if (InputS::GetMouseButtonUp(0))
        Released(pixels);
    // The press or drag just handled may have started closing the table; the buttons must not act
    // after that.
    if (goingDestroy) return;
    if (buttonBack && buttonBack->IsUpCheckOnce())
        HideAndDestroyAchievementsTable();
    else if (buttonSignIn && buttonSignIn->IsUpCheckOnce())
        PlayGamesScript::GoogleSignInQuestion();
}

void AchievementsTable::PressedAt(engine::Vec2 pixels)
{
    firstPressPos = pixels;
    engine::Object* hit = HitObject(pixels);
    if (!hit) return;
    const std::string& name = hit->Name();
    if (name == "TableOverlay")
    {
        HideAndDestroyAchievementsTable();
    }
    else if (name == "InfoOverlay")
    {
        HideAndDestroyAchievementInfo();
    }
    else if (name.find("Achievement_") != std::string::npos && !scrolling)
    {
        // With H = 1000 the limit is 200, while the view's top rests at 105. A line centred that
        // high has scrolled out of the view, so the press is treated like one on the overlay and
        // closes the table.
        if (hit->Position().y < 0.2f * PC::ScreenHeight)
        {
            id = name.substr(12);
            icon = hit->FindChild("back");
            date = hit->FindChild("date");
            // The press only remembers the badge. Released opens the details if the pointer has
            // hardly moved, which leaves room for the same press to become a scroll.
            hitToAchievementLine = true;
        }
        else
        {
            HideAndDestroyAchievementsTable();
        }
    }
    else if (name == "InfoDlg" && infoObj)
    {
        hitToInfo = true;
        // Keeping this distance stops the sheet from jumping to the pointer. With the sheet at
        // -170 and the pointer at 20 it is -190, so moving the pointer to -30 puts the sheet at
        // -220.
        diffBetweenMouseAndInfo = infoObj->LocalPosition().y - ScreenY(pixels);
    }
    else if (name == "ClickProtect" && panelObj)
    {
        hitToTableHeader = true;
        diffBetweenMouseAndTblHead = panelObj->LocalPosition().y - ScreenY(pixels);
    }
}

void AchievementsTable::DragTo(engine::Vec2 pixels)
{
    // Sheets are dragged downwards only: while the pointer is at or above the point of the press,
    // nothing moves.
    if (pixels.y >= firstPressPos.y) return;
    const float y = ScreenY(pixels);
    if (hitToInfo && infoObj)
    {
        const engine::Vec3 at = infoObj->LocalPosition();
        infoObj->SetLocalPosition({at.x, y + diffBetweenMouseAndInfo, at.z});
        // With H = 1000 the limit is -420, which is 250 below the details' resting height of -170.
        // The flag is cleared first, so neither a further drag nor the release moves the sheet
        // against its closing slide.
        if (infoObj->LocalPosition().y < -0.42f * PC::ScreenHeight)
        {
            hitToInfo = false;
            HideAndDestroyAchievementInfo();
        }
    }
    else if (hitToTableHeader && panelObj)
    {
        const engine::Vec3 at = panelObj->LocalPosition();
        panelObj->SetLocalPosition({at.x, y + diffBetweenMouseAndTblHead, at.z});
        if (panelObj->LocalPosition().y < -0.42f * PC::ScreenHeight)
        {
            hitToTableHeader = false;
            HideAndDestroyAchievementsTable();
        }
    }
}

void AchievementsTable::Released(engine::Vec2 pixels)
{
    auto& tweens = engine::TweenManager::Of(*engine::World::Current());
    // A sheet that was dragged but not far enough to close slides back to rest. The exact
    // comparison works because an untouched sheet still has the very value its opening slide ended
    // on.
    if (hitToTableHeader && panelObj && panelObj->LocalPosition().y != panelObjViewPosY)
    {
        hitToTableHeader = false;
        tweens.LocalMoveY(*panelObj, panelObjViewPosY, 0.3f);
    }
    else if (hitToInfo && infoObj && infoObj->LocalPosition().y != infoObjViewPosY)
    {
        hitToInfo = false;
        tweens.LocalMoveY(*infoObj, infoObjViewPosY, 0.3f);
    }
    else if (std::fabs(pixels.y - firstPressPos.y) < tapSlopPixels && hitToAchievementLine &&
             !goingDestroyInfo)
    {
        ShowInfo(icon.Get(), id, date.Get());
        hitToAchievementLine = false;
    }
    // Cleared on every release, even when nothing had moved, so the next press doesn't inherit a
    // drag.
    hitToTableHeader = false;
    hitToInfo = false;
}

} // namespace pelluvia
