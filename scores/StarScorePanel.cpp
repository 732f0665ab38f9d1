/*
 * Shows the star total as a counter and keeps a drop-down list of stars per language behind it. A
 * score change passes through SetScoreText into UpdateScoreLangPanel, which places the rows,
 * measures them, fits the background, mask and scroller, and parks the panel at its hidden height.
 * SwitchScoreLangPanel then slides the background between the hidden and shown heights, and the
 * rows move with it as its children. The static state keeps the single instance, while the row
 * maps are tied to the current row group and must be emptied whenever that group is destroyed.
 */
#include "scores/StarScorePanel.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/DirectionMode.h"
#include "scores/AchievementsHandler.h"
#include "scores/PlayGamesScript.h"
#include "scores/Scores.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/DepthMask.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{
namespace
{

// Falls back to a dark brown when the palette has no default text entry, so the row numbers always
// have a colour.
engine::Color TextColor()
{
    const auto it = ColorUtils::pelluviaColors.find(PelluviaColors::TextDefault);
    return it == ColorUtils::pelluviaColors.end() ? engine::Color{0.2f, 0.15f, 0.1f, 1.0f} : it->second;
}

} // namespace

StarScorePanel* StarScorePanel::Instance()
{
    // Null comes back only when no world is current; callers have to allow for that.
    if (StarScorePanel* existing = state.instance.Get()) return existing;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    auto& panel = world->CreateObject("star_frame").AddComponent<StarScorePanel>();
    // Stored before Init, so a call back into Instance() during set-up finds this panel instead of
    // creating a second one.
    state.instance = &panel;
    panel.Init();
    return &panel;
}

void StarScorePanel::Init()
{
    CreateCounter(true, "star_score", 1);
    button = &GetObject().AddComponent<ButtonS>();
}

// Does nothing without an instance. The top bar is destroyed separately because its handle lives
// in the state shared by the score panels, not in this object. Clearing both handles at once makes
// IsInstance() false and lets the next Instance() build a new counter.
void StarScorePanel::DestroyInstance()
{
    StarScorePanel* panel = state.instance.Get();
    if (!panel) return;
    panel->SetEnabled(false);
    if (engine::Object* bar = shared.topbarObj.Get()) bar->GetWorld().Destroy(*bar);
    shared.topbarObj = nullptr;
    panel->GetWorld().Destroy(panel->GetObject());
    state.instance = nullptr;
}

ButtonS* StarScorePanel::ButtonScript()
{
    StarScorePanel* panel = state.instance.Get();
    return panel ? panel->button : nullptr;
}

// Does not create the counter: without an instance the callback is dropped, so Instance() has to
// come first.
void StarScorePanel::SubscribeOnClick(std::function<void(int)> onClick)
{
    if (ButtonS* b = ButtonScript()) b->SubscribeOnButtonClick(ButtonS::IdHandler(std::move(onClick)));
}

// The language rows are refreshed along with the number, and that refresh also returns the panel
// to its hidden place.
void StarScorePanel::SetScoreText(int score, bool animate)
{
    ScorePanel::SetScoreText(score, animate);
    UpdateScoreLangPanel();
}

void StarScorePanel::AddAdditionalScore(int scoreToAdd)
{
    ScorePanel::AddAdditionalScore(scoreToAdd);
    if (!PelluviaController::achievementHandler) return;
    Dbg::LogDebug("---- star count: " + std::to_string(Scores::TotalScores()));
    // A total of 499 earns nothing; the first call that sees 500 or more earns it once. The flag
    // is in the static state, so destroying and recreating the counter does not ask again.
    if (!state.achievementUnlocked && Scores::TotalScores() >= 500)
    {
        AchievementsHandler::Earn(AchievementsIds::Stars500);
        state.achievementUnlocked = true;
    }
}

void StarScorePanel::UpdateScore()
{
    SetTarget(static_cast<float>(Scores::TotalScores()));
    ScorePanel::UpdateScore();
}

void StarScorePanel::UpdateScoreOnly()
{
    SetTarget(static_cast<float>(Scores::TotalScores()));
}

// ==== stars per language ====

engine::Object* StarScorePanel::LangRow(const std::string& key) const
{
    const auto it = scoreLangTrfs.find(key);
    return it == scoreLangTrfs.end() ? nullptr : it->second.Get();
}

// An existing row is moved, resized and, for a score of 0 or more, given its new number; otherwise
// a row may be created. The number's box is centred half a row width to the right and the flag
// half a row width to the left, so the two halves meet at the row's origin.
bool StarScorePanel::UpdateRow(const std::string& key, float posY, engine::Vec2 rowSize, int score)
{
    const std::string language = Settings::Language();
    if (engine::Object* row = LangRow(key))
    {
        row->SetLocalPosition({0.0f, posY, -1.0f});
        // A row whose text could not be created has a null entry here and keeps only its flag.
        if (IPelText* text = scoreLangTexts[key])
        {
            text->SetTextContainerSize(rowSize);
            if (score >= 0) text->SetText(std::to_string(score));
            text->Object().SetLocalPosition({rowSize.x / 2.0f, 0.0f, 0.0f});
        }
        FitFlag(*row, rowSize.x);
        return true;
    }
    // Decides whether a missing key deserves a row: -1 never creates one, 0 does so only for the
    // current language, and 1 or more does for any key. Reward points of 0 therefore get no row.
    if (score < 0 || (score == 0 && key != language)) return false;
    // The group must exist before the first row; without it no row is made and the caller does not
    // count one.
    engine::Object* group = scLgGroupTrf.Get();
    if (!group) return false;
    engine::Object& row = GetWorld().CreateObject("ScoreLang-" + key);
    row.SetParent(group, false);
    if (IPelText* text = UTextCreate::CreateUiTextGO(&row, "IPelText", false))
    {
        text->SetTextContainerSize(rowSize);
        text->FontSize(30.0f, 8.0f);
        text->SetColor(TextColor());
        text->SetAlignment(3);
        text->SetText(std::to_string(score));
        text->Object().SetLocalPosition({rowSize.x / 2.0f, 0.0f, 0.0f});
        scoreLangTexts[key] = text;
    }
    const float h = 2.0f * padding;
    const std::string picture =
        key == Scores::rewardKeyName ? std::string("Textures/starsForAchievements") : "Textures/Flags/" + key;
    // A zero width takes the picture's own proportion: flags are wider than high.
    PelSprite::CreateSpriteFromTexture("flag", &row, {0.0f, h}, picture, false, false, engine::Vec4{0.0f},
                                       false, engine::Anchor::MiddleCenter, false);
    FitFlag(row, rowSize.x);
    row.SetLocalPosition({0.0f, posY, -1.0f});
    scoreLangTrfs[key] = &row;
    return true;
}

// Takes the smaller of two heights: two paddings, or what the width allows after half a padding is
// kept free. With padding 10 and a 3:2 flag, a row width of 40 allows 35 / 1.5 = 23.3, so the
// height is 20 and the width 30; a row width of 20 allows 15 / 1.5 = 10, giving 15 by 10.
void StarScorePanel::FitFlag(engine::Object& row, float rowWidth) const
{
    engine::Object* object = row.FindChild("flag");
    PelSprite* flag = object ? object->GetComponent<PelSprite>() : nullptr;
    // A picture without height has no proportion, and dividing by it must be avoided.
    if (!flag || flag->Size().y <= 0.0f) return;
    const float aspect = flag->Size().x / flag->Size().y;
    const float h = std::min(2.0f * padding, std::max(rowWidth - 0.5f * padding, 0.0f) / aspect);
    flag->SetSize({aspect * h, h});
    object->SetLocalPosition({-0.5f * rowWidth, 0.0f, 0.0f});
}

// Rows come first because their number decides the panel's height; then the background is created
// or resized, the group is hung on it, and the hidden position is derived from the height. Safe
// order matters here: the group must exist before UpdateRow, and the background before the
// scroller.
void StarScorePanel::UpdateScoreLangPanel()
{
    const float p = padding;
    const float fw = FrameWidth();
    const std::string lang = Settings::Language();
    const bool groupExisted = static_cast<bool>(scLgGroupTrf);
    if (!groupExisted)
    {
        engine::Object& group = GetWorld().CreateObject("ScoreLgGroupObj");
        group.SetParent(&GetObject(), false);
        scLgGroupTrf = &group;
    }
    const engine::Vec2 rowSize{fw * 0.5f, 2.5f * p};
    // Rows start five paddings below the origin and follow every three: with padding 10 they stand
    // at -50, -80, -110. The place depends on the count of rows present, so a language without a
    // row leaves no gap.
    const float y0 = -5.0f * p;
    const float step = 3.0f * p;
    int rows = 0;
    if (UpdateRow(std::string(Scores::rewardKeyName), y0, rowSize, Scores::RewardScores())) ++rows;
    // With no scores loaded for the current language its row still appears, showing 0.
    const int current = Scores::currLangScores ? Scores::currLangScores->CurrentLangTotalScore() : 0;
    if (UpdateRow(lang, y0 - step * static_cast<float>(rows), rowSize, current)) ++rows;
    // Compared before langLast is overwritten; the result tells whether the other languages'
    // numbers can stay as they are.
    const bool sameLang = lang == langLast;
    langLast = lang;
    // Position of the last row placed so far: two rows with padding 10 give -80. The loop below
    // moves it down with each further row.
    float bottom = y0 - step * static_cast<float>(std::max(rows - 1, 0));
    for (const std::string& code : Localization::GetAvailableLangShortCodes())
    {
        // The current language already has its row above, so it must not be counted twice.
        if (code == lang) continue;
        const float posY = y0 - step * static_cast<float>(rows);
        bool exists = false;
        if (sameLang && groupExisted)
        {
            // With the same language and a kept group, the other rows are only moved, and -1
            // leaves their numbers untouched. After a language switch or with a fresh group, each
            // score is looked up again and missing rows may be created.
            exists = LangRow(code) && UpdateRow(code, posY, rowSize, -1);
        }
        else
        {
            const Scores* scores = Scores::FindLangScores(code);
            exists = UpdateRow(code, posY, rowSize, scores ? scores->CurrentLangTotalScore() : 0);
        }
        if (exists)
        {
            ++rows;
            bottom = posY;
        }
    }
    // Two paddings are left below the last row's centre: with padding 10 and the last row at -80,
    // the content is 100 high.
    const float contentH = std::fabs(bottom) + 2.0f * p;
    const float ph = contentH > ScreenHeight ? ScreenHeight * 0.5f : contentH;
    const float vw = fw - 0.25f * p;
    PelSprite* background = panelBgr ? panelBgr->GetComponent<PelSprite>() : nullptr;
    if (!background)
    {
        // Rounded corners at a third of the picture's own radius, so a narrow panel keeps its shape.
        constexpr float cornerScale = 0.3f;
        background =
            IsNewNavi
                ? PelSprite::CreateSpriteFromCollection("panelBgr", &GetObject(), {vw, ph},
                                                        "ButtonIconCollection", "panelCircle", false, false,
                                                        0.0f, cornerScale, engine::Anchor::UpperCenter)
                : PelSprite::CreateSpriteFromCollection("panelBgr", &GetObject(), {vw, ph},
                                                        "ButtonIconCollection", "circleR40", false, false,
                                                        0.0f, cornerScale, engine::Anchor::UpperCenter);
        if (background)
        {
            if (!IsNewNavi) background->SetColor(ColorUtils::HexToColor("FFEDC1"));
            panelBgr = &background->GetObject();
            // The mask belongs to the counter and not to the background, so it stays in place
            // while the panel slides past it.
            engine::Object& mask = GetWorld().CreateObject("ScLgPanelMask");
            mask.SetParent(&GetObject(), false);
            mask.SetLocalPosition({0.0f, 0.0f, 16.0f});
            auto& depthMask = mask.AddComponent<engine::DepthMask>();
            depthMask.size = {fw, 6.0f * p};
            depthMask.anchor = engine::Anchor::LowerCenter;
            // The surface stands in front of the closed panel's rows (z 9), so they stay hidden
            // above the counter, and behind the top bar's background (one unit in front of the
            // bar, the counter half a padding in front): at a tall window's padding a fixed
            // surface came in front of the background and cut a notch out of the bar's corner.
            // Drawn in z order, it leaves the screen far behind it alone.
            depthMask.depth = isTopBar ? 16.0f - 0.5f * (0.5f * p - 1.0f + 9.0f) : 10.0f;
            depthMask.inSceneOrder = true;
            panelMask = &mask;
        }
    }
    else
    {
        background->SetSize({vw, ph});
        if (engine::Object* mask = panelMask.Get())
            if (auto* depthMask = mask->GetComponent<engine::DepthMask>()) depthMask->size = {fw, 6.0f * p};
    }
    // Without a background there is nothing to slide, so the hidden height and the shown flag keep
    // their earlier values.
    if (!background) return;
    if (engine::Object* group = scLgGroupTrf.Get())
    {
        // The group is created under the counter, before the background's height is known, and is
        // moved here so that the rows travel with the panel.
        group->SetParent(panelBgr.Get(), false);
        group->SetLocalPosition({0.0f, IsNewNavi ? -p : 0.0f, 0.0f});
    }
    if (contentH > ScreenHeight)
    {
        // Taller than the screen: half a screen that scrolls.
        if (!scrollingHelper)
        {
            scrollingHelper = &panelBgr->AddComponent<ScrollingHelper>();
            scrollingHelper->SetScrollController(scLgGroupTrf.Get(), {vw, contentH}, DirectionMode::Vertical,
                                                 {vw, ph - p}, true, true, 0.1f * p);
        }
        else
        {
            scrollingHelper->UpdateViewSize({vw, ph - p});
            scrollingHelper->UpdateContentSize({vw, contentH}, true);
            scrollingHelper->UpdateMask({vw, ph - p});
        }
    }
    // The background hangs from its upper edge, so raising it by its own height lifts it wholly
    // above its open place: a panel 100 high waits at y 100 and opens at y 0.
    hiddenPosY = ph;
    panelBgr->SetLocalPosition({0.0f, ph, 10.0f});
    isShownScLgPanel = false;
}

void StarScorePanel::SwitchScoreLangPanel(bool forceHide, bool autoHide)
{
    // Before opening, the old group, its scroller and both row maps are discarded. The rebuild
    // then finds no group and reads every language's score again. The maps must be emptied because
    // scoreLangTexts holds plain pointers into the destroyed rows.
    if (!isShownScLgPanel && !forceHide)
    {
        if (engine::Object* group = scLgGroupTrf.Get()) GetWorld().Destroy(*group);
        if (scrollingHelper) GetWorld().Destroy(*scrollingHelper);
        scrollingHelper = nullptr;
        scLgGroupTrf = nullptr;
        scoreLangTrfs.clear();
        scoreLangTexts.clear();
        UpdateScoreLangPanel();
    }
    engine::Object* background = panelBgr.Get();
    if (!background) return;
    // A tap during a slide starts no new one; a forced hide goes on and replaces the running
    // slide.
    if (!forceHide && scPanelTw.IsPlaying()) return;
    const float to = (forceHide || isShownScLgPanel) ? hiddenPosY : shownPosY;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    scPanelTw.Kill();
    scPanelTw = tweens.LocalMoveY(*background, to, 0.3f)
                    .OnComplete(
                        [this, forceHide, autoHide]
                        {
                            // Changes only once the slide has ended, so the flag describes a
                            // resting panel. A forced hide sets false instead of toggling, since
                            // toggling an already closed panel would mark it as shown.
                            isShownScLgPanel = forceHide ? false : !isShownScLgPanel;
                            if (isShownScLgPanel && autoHide)
                            {
                                // An earlier timer is stopped first, or it could close the newly
                                // opened panel before its own time is up.
                                autoHideCo.Stop();
                                autoHideCo = StartRoutine(AutoHide());
                            }
                        });
}

// Closes with forceHide, so a panel the user has already closed is not opened again by the timer.
// That hide ends with the flag false and therefore starts no further timer.
engine::Routine StarScorePanel::AutoHide()
{
    co_await engine::WaitSeconds(2.5f);
    SwitchScoreLangPanel(true, true);
    co_await engine::WaitSeconds(0.5f);
}

} // namespace pelluvia
