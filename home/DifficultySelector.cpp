/*
 * Shows a bar of level numbers under a header and, when a number is tapped, a bubble that
 * describes the level and lets the user choose it. Init builds the bar, and StackRows fits both
 * rows into it by the measured ink of their letters, after every change of text, size or count. A
 * tap leads through ShowInfoBubble to SelectLevel, which fills the bubble; OnConfirmBtn stores the
 * level and has the home scene refresh its icons. The selected level in the bubble is separate
 * from the stored one until it is confirmed. Levels count from 0 inside and from 1 on the screen.
 */
#include "home/DifficultySelector.h"

#include "app/ColorUtils.h"
#include "content/Lesson.h"
#include "home/HomeScene.h"
#include "scores/Scores.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/TextLinkBase.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/font/TextSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/Color32.h"
#include "engine/render/SlicedSprite.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelluvia
{
namespace
{

engine::Color DsColor(DifficultySelectorColors role)
{
    const auto it = ColorUtils::dsColors.find(role);
    // A role without an entry in the table comes out as opaque white.
    return it != ColorUtils::dsColors.end() ? it->second : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void ColorSprite(engine::Object* object, const engine::Color& color)
{
    if (!object) return;
    // A PelSprite takes the colour first; the plain sliced sprite is coloured when the object has
    // no PelSprite.
    if (auto* panel = object->GetComponent<PelSprite>())
        panel->SetColor(color);
    else if (auto* sprite = object->GetComponent<engine::SlicedSprite>())
        sprite->color = color;
}

// The numbers' plate: the theme's panel colour, or where that is see-through (the older look,
// whose numbers would stand on the bar's grain) the app's brown, the newer look's tab.
engine::Color PlateColor()
{
    const engine::Color back = DsColor(DifficultySelectorColors::LevelBack);
    return back.a > 0.0f ? back : ColorUtils::Theme(PelluviaColors::Brown);
}

std::string Pipes(std::string text)
{
    // Each bar becomes two newlines, so "a|b" turns into two paragraphs. The search goes on behind
    // the two inserted characters.
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2))
        text.replace(at, 1, "\n\n");
    return text;
}

} // namespace

DifficultySelector* DifficultySelector::Instance()
{
    // Awake registers the component, so later calls return the same selector while it lives.
    // Without a current world the result is null.
    if (DifficultySelector* existing = instance.Get()) return existing;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    return &world->CreateObject("DifficultySelector").AddComponent<DifficultySelector>();
}

void DifficultySelector::Awake()
{
    // A second selector destroys its own object and leaves the registered one in place.
    if (instance.IsAlive() && instance.Get() != this)
    {
        GetWorld().Destroy(GetObject());
        return;
    }
    instance = this;
    // The count is kept as the one the numbers are built for; Refresh compares it with the current
    // setting.
    levelCount = Features::difficultyLevelsWithUniversal();
}

void DifficultySelector::DestroyInstance()
{
    DifficultySelector* selector = instance.Get();
    if (!selector) return;
    // The registration is dropped before the object goes, so Instance can create a new selector
    // straight away.
    instance.Reset();
    TaskUtils::DestroyTrf(&selector->GetObject());
}

void DifficultySelector::OnDestroy()
{
    // The opening animation's completion captures this, so the tweens must not outlive the
    // component.
    KillTweens();
}

void DifficultySelector::KillTweens()
{
    for (const engine::TweenHandle& tween : tweens)
        if (tween.IsActive()) tween.Kill();
    tweens.clear();
}

IPelText* DifficultySelector::HeaderTxt() const
{
    return TextLinkBase::On(headerTxt.Get());
}

IPelText* DifficultySelector::LevelLabel(int idx) const
{
    // An index outside the built numbers gives null, which callers use to skip the step.
    if (idx < 0 || idx >= static_cast<int>(levelButtons.size())) return nullptr;
    return TextLinkBase::On(levelButtons[static_cast<std::size_t>(idx)].Get());
}

PelSprite* DifficultySelector::Overlay() const
{
    return overlaySprite.Get();
}

ButtonS_UI* DifficultySelector::ConfirmButton() const
{
    return infoBubbleConfirmBtn.Get();
}

ButtonS_UI* DifficultySelector::CloseButton() const
{
    return closeBtn.Get();
}

ButtonS* DifficultySelector::PrevButton() const
{
    return prevBtn.Get();
}

ButtonS* DifficultySelector::NextButton() const
{
    return nextBtn.Get();
}

IPelText* DifficultySelector::InfoBubbleTxt() const
{
    return TextLinkBase::On(infoBubbleTxt.Get());
}

IPelText* DifficultySelector::ProgressStatsTxt() const
{
    return TextLinkBase::On(progressStatsTxt.Get());
}

engine::Color DifficultySelector::LabelOutline()
{
    // The selected level's yellow and the white numbers stand on a dark outline of the plate's
    // colour, readable on the plate and the top bar.
    return ColorUtils::DarkOutlineOf(PlateColor());
}

engine::Color DifficultySelector::GetTextColor(int level, int idx) const
{
    return DsColor(level == idx ? DifficultySelectorColors::LevelTextSelected
                                : DifficultySelectorColors::LevelText);
}

void DifficultySelector::Init(engine::Object& parentTrf, engine::Vec3 lPos, engine::Vec2 size)
{
    GetObject().SetParent(&parentTrf, false);
    GetObject().SetLocalPosition(lPos);
    // The upper limit is raised to minWidth where few levels would need less, because std::clamp
    // needs ordered limits. If minWidth were 200 and widthPerLevel 60, three levels would ask for
    // 180 and the limit would be 200.
    const float width = std::clamp(size.x, minWidth, std::max(minWidth, levelCount * widthPerLevel));
    auto* collider = GetObject().GetComponent<engine::BoxCollider2D>();
    if (!collider) collider = &GetObject().AddComponent<engine::BoxCollider2D>();
    collider->size = {width, size.y};
    selectorWidth = width;
    selectorHeight = size.y;
    // A repeated Init moves the bar and updates its sizes but keeps the existing header and
    // numbers; SetWidth or Refresh lays them out anew.
    if (headerTxt.IsAlive()) return;

    // The plate lies at depth -0.1, behind the header at -0.4 and the numbers at -0.5.
    if (engine::Object* panel = TaskUtils::CreatePanel(&GetObject(), {0.0f, 0.0f, -0.1f},
                                                       {width, selectorHeight - panelInset * padding}, 0.3f))
    {
        buttonsPanel = panel;
        ColorSprite(panel, PlateColor());
    }
    if (IPelText* header = UTextCreate::CreateUiTextGO(&GetObject(), "Title", true))
    {
        headerTxt = &header->Object();
        header->SetTextContainerSize({width, selectorHeight * 0.5f});
        const float s = IsNewNavi ? 0.0f : yShift * 0.5f;
        // A starting height for the row: StackRows shifts it by the measured ink, and leaves it
        // here when there is none to measure.
        header->Object().SetLocalPosition({0.0f, selectorHeight * 0.25f - s, -0.4f});
        // Header and numbers are small in the bar's two rows: the bold face's strokes keep them
        // legible where the regular face's thin ones blur into their rims on a phone.
        header->SetFontStyle(engine::FontStyle::Bold);
        header->SetColor(DsColor(DifficultySelectorColors::LevelText));
        FitHeader();
    }
    CreateLevelButtons(levelCount);
    // Runs last because it measures the ink of both the header and the numbers.
    StackRows();
}

void DifficultySelector::FitHeader()
{
    IPelText* header = HeaderTxt();
    if (!header) return;
    // A landscape bar's half row holds the caption's line box only at a size a phone shows as a
    // smudge: its box is as tall as a line of the least size a label reads at, and StackRows
    // places its ink.
    header->SetTextContainerSize(
        {header->TextContainerSize().x, std::max(selectorHeight * 0.5f, headerLineShare * headerMinSize)});
    header->SetVerticalOverflow(1);
    header->FontSize(45.0f, headerMinSize);
    // HeaderText also recolours the plate, so fitting the header brings the plate's colour up to
    // date.
    header->SetText(HeaderText());
    // The rim is a share of the font size, so it is set after the text has been fitted.
    header->SetOutline(LabelOutline(), IPelText::ReadableRimShare(header->GetFontSize()));
}

std::optional<std::pair<float, float>> DifficultySelector::NumbersInk() const
{
    // Joins the spans into the lowest lower edge and the highest upper edge: -20 to -5 and -22 to
    // -6 give -22 to -5. It stays empty when no number has ink.
    std::optional<std::pair<float, float>> all;
    for (int idx = 0; idx < static_cast<int>(levelButtons.size()); ++idx)
        if (const IPelText* number = LevelLabel(idx))
            if (const auto span = IPelText::InkSpan(*number))
                all = all ? std::pair{std::min(all->first, span->first), std::max(all->second, span->second)}
                          : *span;
    return all;
}

void DifficultySelector::StackRows()
{
    IPelText* header = HeaderTxt();
    if (!header) return;
    // A tall bar (a portrait window's) keeps a margin in proportion, or the plate looks crammed.
    const float margin = std::max(rowMargin, rowMarginShare * selectorHeight);
    // The height left for ink once a margin is taken off above and below: a bar of 100 with
    // margins of 10 leaves 80.
    const float room = selectorHeight - 2.0f * margin;
    const float btnWidth = selectorWidth / static_cast<float>(std::max(1, levelCount));
    const auto blockHeight = [&]() -> float
    {
        const auto headerInk = IPelText::InkSpan(*header);
        const auto numbersInk = NumbersInk();
        // A row that cannot be measured counts as 0, which exceeds no positive room, so nothing is
        // shrunk for it.
        if (!headerInk || !numbersInk) return 0.0f;
        return headerInk->second - headerInk->first + rowGap + numbersInk->second - numbersInk->first;
    };
    // Where header and numbers do not fit one above the other, the grown numbers give way
    // first, down to the size a label reads at, then the header down to its own.
    for (float block = blockHeight(); block > room; block = blockHeight())
    {
        bool shrunk = false;
        for (int idx = 0; idx < static_cast<int>(levelButtons.size()); ++idx)
            if (IPelText* number = LevelLabel(idx);
                number && 0.96f * number->GetFontSize() >= numberReadableSize)
            {
                number->FontSize(0.96f * number->GetFontSize());
                number->SetOutline(LabelOutline(), IPelText::ReadableRimShare(number->GetFontSize()));
                shrunk = true;
            }
        if (const float size = header->GetFontSize(); !shrunk && 0.96f * size >= headerMinSize)
        {
            // Fitted again below its size, so that a later resize refits it too.
            header->FontSize(0.96f * size, headerMinSize);
            header->SetOutline(LabelOutline(), IPelText::ReadableRimShare(header->GetFontSize()));
            // Counts as progress only if the fitted size really fell; otherwise the loop could run
            // forever.
            shrunk = header->GetFontSize() < size;
        }
        if (!shrunk) break;
    }
    // The two rows' ink, the gap between them included, stands centred on the panel: a script
    // whose tails hang below its line (Arabic) keeps them clear of the digits. The bar's top is
    // the window's top edge in either look, so where the bar cannot hold both margins the top
    // one comes first (a Cyrillic or Arabic header with its tails fills a landscape bar), and a
    // block taller than the bar keeps the least margin there and hangs below it. The top margin
    // takes up to edgeMargin of the bar's room.
    const auto headerInk = IPelText::InkSpan(*header);
    const auto numbersInk = NumbersInk();
    if (!headerInk || !numbersInk) return;
    const float block = blockHeight();
    const float slack = selectorHeight - block;
    // Take a bar of 100, margin 10, edgeMargin 12 and rowMargin 4. A block of 70 leaves slack 30
    // and is centred with a gap of 15. A block of 85 leaves 15, too little for two margins, and
    // gets 12. A block of 110 has negative slack and gets 4, so it hangs 14 below the bar.
    const float topGap = std::max(std::min(edgeMargin, slack), slack >= 2.0f * margin ? slack / 2.0f
                                                               : slack >= 0.0f ? std::min(margin, slack)
                                                                               : rowMargin);
    // Heights are measured from the bar's middle: a bar of 100 with a gap of 15 starts its block
    // at 35.
    const float blockTop = selectorHeight / 2.0f - topGap;
    const engine::Vec3 h = header->Object().LocalPosition();
    // Moves the header by the distance between its ink's top and the block's top, so the result
    // does not depend on where it stood before.
    header->Object().SetLocalPosition({h.x, h.y + blockTop - headerInk->second, h.z});
    // One shift for all numbers brings their lowest ink to the block's lower edge and keeps them
    // on a common line.
    const float drop = blockTop - block - numbersInk->first;
    for (int idx = 0; idx < static_cast<int>(levelButtons.size()); ++idx)
        if (IPelText* number = LevelLabel(idx))
        {
            const engine::Vec3 n = number->Object().LocalPosition();
            number->Object().SetLocalPosition({n.x, n.y + drop, n.z});
            // The tap area is centred relative to the number, so it must follow each move.
            FitNumberTapArea(*number, btnWidth);
        }
    // The panel holds both rows with a margin, within the bar's height, and reaches below the
    // bar as far as the numbers keep the least margin above its lower edge.
    if (engine::Object* panel = buttonsPanel.Get())
        if (auto* sprite = panel->GetComponent<PelSprite>())
        {
            const float plate =
                std::clamp(block + 2.0f * margin, selectorHeight - panelInset * padding, selectorHeight);
            // In the bar of 100 above, a block of 110 starts at 46 and ends at -64, so the plate
            // reaches down to -68. It becomes 118 high and its centre moves to -9, which keeps its
            // top at the bar's edge.
            const float bottom = std::min(-plate / 2.0f, blockTop - block - rowMargin);
            sprite->SetSize({sprite->Size().x, plate / 2.0f - bottom});
            const engine::Vec3 at = panel->LocalPosition();
            panel->SetLocalPosition({at.x, (plate / 2.0f + bottom) / 2.0f, at.z});
        }
}

std::string DifficultySelector::HeaderTextFor(int apiServer, int apiMode, const std::string& tempServer)
{
    // The ordinary caption needs all three at their defaults; one deviation is enough to show the
    // server text.
    if (apiServer == 0 && apiMode == 0 && tempServer.empty()) return Localization::Translate("Level");
    std::string server = tempServer;
    if (server.empty())
    {
        static constexpr const char* names[] = {"PRD", "STG", "TST", "TMP", "LOC"};
        // A temporary server's name replaces the table's. Without one, server 1 and mode 1 give
        // "Server:STG, API:DEV", and a number outside the table gives "UNK".
        server = apiServer >= 0 && apiServer < 5 ? names[apiServer] : "UNK";
    }
    const std::string mode = apiMode == 0 ? "PRD" : apiMode == 1 ? "DEV" : "UNK";
    return "Server:" + server + ", API:" + mode;
}

std::string DifficultySelector::HeaderText()
{
    // The temporary name counts only while the deep link flag is set.
    const std::string tempServer =
        Storage::isTempServerFromDeepLink() ? Storage::TempServerFromDeepLink() : "";
    // The same condition decides the caption in HeaderTextFor, so the red plate and the server
    // text appear together.
    const bool production = Settings::ApiServer() == 0 && Settings::ApiMode() == 0 && tempServer.empty();
    ColorPanel(production);
    return HeaderTextFor(Settings::ApiServer(), Settings::ApiMode(), tempServer);
}

void DifficultySelector::ColorPanel(bool production)
{
    ColorSprite(buttonsPanel.Get(), production ? PlateColor() : ColorUtils::Theme(PelluviaColors::Red));
}

void DifficultySelector::CreateLevelButtons(int cnt)
{
    for (int idx = 0; idx < cnt; ++idx)
    {
        IPelText* text = UTextCreate::CreateUiTextGO(&GetObject(), "LevelLabel_" + std::to_string(idx), true);
        if (!text) continue;
        // The collider has to exist before SetupLevelButton, which sizes it through
        // FitNumberTapArea and skips a number without one.
        text->Object().AddComponent<engine::BoxCollider>();
        SetupLevelButton(*text, selectorWidth / static_cast<float>(cnt), idx);
        auto& button = text->Object().AddComponent<ButtonS>();
        // The id is the level's index from 0, and OnLevelButton passes it on as the level.
        button.SetId(idx);
        button.SubscribeOnButtonClick(*this, [this](int id) { OnLevelButton(id); });
        levelButtons.emplace_back(&text->Object());
    }
}

void DifficultySelector::SetupLevelButton(IPelText& txtObj, float btnWidth, int idx)
{
    const float height = selectorHeight;
    txtObj.SetTextContainerSize({btnWidth * 1.2f, height * 1.2f * 0.5f});
    engine::Object& object = txtObj.Object();
    // Centres the number in its column, counted from the bar's left edge. Three columns of 100 in
    // a bar of 300 put the numbers at -100, 0 and 100. The height is a starting value that
    // StackRows corrects.
    object.SetLocalPosition(
        {idx * btnWidth + btnWidth * 0.5f - selectorWidth * 0.5f, yShift - height * 0.25f, -0.5f});
    txtObj.SetFontStyle(engine::FontStyle::Bold);
    // Setting the range again discards an earlier growth or shrinking, so the number is fitted
    // afresh.
    txtObj.FontSize(numberMaxSize, numberMinSize);
    txtObj.SetColor(GetTextColor(Settings::LevelOfDifficulty(), idx));
    txtObj.SetText(std::to_string(idx + 1));
    // Growth comes before the outline and the tap area: the rim depends on the final font size,
    // and a new size may change the object's scale.
    GrowNumberToItsRow(txtObj);
    txtObj.SetOutline(LabelOutline(), IPelText::ReadableRimShare(txtObj.GetFontSize()));
    FitNumberTapArea(txtObj, btnWidth);
}

void DifficultySelector::FitNumberTapArea(IPelText& number, float btnWidth) const
{
    // The text's object may be scaled for its size: the tap area is set in its units.
    engine::Object& object = number.Object();
    if (auto* collider = object.GetComponent<engine::BoxCollider>())
    {
        // Dividing by the scale keeps the area's real size: a column of 100 at scale 0.5 needs a
        // collider 200 wide. A scale of 0 is taken as 1 to avoid the division by zero.
        const float s = object.LocalScale().x != 0.0f ? object.LocalScale().x : 1.0f;
        collider->size = {btnWidth / s, selectorHeight / s, 0.0f};
        // Centred on the bar, wherever the number's ink stands in it.
        collider->center = {0.0f, -object.LocalPosition().y / s, 0.0f};
    }
}

void DifficultySelector::GrowNumberToItsRow(IPelText& number) const
{
    // The fit keeps room for a line's ascent and descent, which a digit does not use: in a
    // landscape bar the numbers stopped at the least size with their ink half their row. They
    // grow within the same size range until their ink takes its share of the bar.
    const auto span = IPelText::InkSpan(number);
    if (!span || span->second <= span->first) return;
    const float size = number.GetFontSize();
    // Ink is taken to grow in proportion to the font size. Size 20 with ink 14 high, in a bar of
    // 60 with a share of 0.35, aims at 21 and so at size 30. The result is at least the present
    // and the readable size, and at most numberMaxSize.
    const float grown = std::clamp(size * numberInkShare * selectorHeight / (span->second - span->first),
                                   std::max(size, numberReadableSize), numberMaxSize);
    if (grown <= size) return;
    number.SetVerticalOverflow(1);
    number.FontSize(grown);
}

void DifficultySelector::SetWidth(float value)
{
    // Applies the same limits as Init, and stores the width before the refresh because StackRows
    // reads it for the tap areas.
    selectorWidth = std::clamp(value, minWidth, std::max(minWidth, levelCount * widthPerLevel));
    RefreshWidth(selectorWidth);
}

void DifficultySelector::RefreshWidth(float newWidth)
{
    if (IPelText* header = HeaderTxt())
        header->SetTextContainerSize({newWidth, header->TextContainerSize().y});
    const float btnWidth = newWidth / static_cast<float>(std::max(1, levelCount));
    // Every number is set up again, which also puts it back at its starting height; the StackRows
    // call at the end is needed to restore the rows.
    for (int idx = 0; idx < static_cast<int>(levelButtons.size()); ++idx)
        if (IPelText* text = LevelLabel(idx)) SetupLevelButton(*text, btnWidth, idx);
    if (engine::Object* tail = infoBubbleTail.Get())
        if (IPelText* number = LevelLabel(selectedLevel))
        {
            const engine::Vec3 p = tail->LocalPosition();
            tail->SetLocalPosition({number->Object().LocalPosition().x, p.y, p.z});
        }
    if (engine::Object* panel = buttonsPanel.Get())
        if (auto* sprite = panel->GetComponent<PelSprite>()) sprite->SetSize({newWidth, sprite->Size().y});
    StackRows();
}

void DifficultySelector::SetPanelXPos(float value)
{
    const engine::Vec3 p = GetObject().LocalPosition();
    GetObject().SetLocalPosition({value, p.y, p.z});
    engine::Object* root = objectsTrf.Get();
    if (!root) return;
    // The bubble and the overlay are children of the bar and move along with it. Both are set back
    // to the root's x, so a shifted bar leaves them where they belong on the screen.
    const engine::Vec3 rootPos = root->Position();
    if (engine::Object* bubble = infoBubble.Get())
    {
        const engine::Vec3 b = bubble->Position();
        bubble->SetPosition({rootPos.x, b.y, b.z});
    }
    if (PelSprite* overlay = overlaySprite.Get())
    {
        const engine::Vec3 o = overlay->GetObject().Position();
        overlay->GetObject().SetPosition({rootPos.x, rootPos.y, o.z});
    }
}

float DifficultySelector::TapAreaReach() const
{
    const float origin = GetObject().Position().y;
    // Starting at the origin keeps the result from going negative. With the origin at 500 and the
    // highest tap area ending at 530, the reach is 30.
    float top = origin;
    if (const auto* own = GetObject().GetComponent<engine::BoxCollider2D>())
        top = std::max(top, own->Bounds().Max().y);
    for (const auto& button : levelButtons)
        if (const engine::Object* number = button.Get())
            if (const auto* collider = number->GetComponent<engine::BoxCollider>())
                top = std::max(top, collider->Bounds().Max().y);
    return top - origin;
}

void DifficultySelector::Refresh()
{
    // While the flag is set, OnLevelButton and Update ignore input, so no bubble opens or closes
    // during the rebuild.
    isRefresh = true;
    FitHeader();
    const int count = Features::difficultyLevelsWithUniversal();
    // The numbers are rebuilt when the count differs; otherwise they keep their objects and are
    // just stacked again under the refitted header.
    if (count != levelCount)
    {
        for (const auto& button : levelButtons)
            if (engine::Object* object = button.Get()) TaskUtils::DestroyTrf(object);
        levelButtons.clear();
        levelCount = count;
        CreateLevelButtons(levelCount);
    }
    StackRows();
    isRefresh = false;
}

void DifficultySelector::HilightLevel(int level)
{
    // Changes colours alone, not the stored setting. With three levels, a level of 5 lights up the
    // last one, index 2.
    const int shown = std::clamp(level, 0, std::max(0, levelCount - 1));
    for (int idx = 0; idx < static_cast<int>(levelButtons.size()); ++idx)
        if (IPelText* text = LevelLabel(idx)) text->SetColor(GetTextColor(shown, idx));
}

void DifficultySelector::OnLevelButton(int id)
{
    if (isRefresh) return;
    ShowInfoBubble(id, false);
}

void DifficultySelector::ShowInfoBubble(int level, bool introMode)
{
    // The mode is stored before anything else, because SelectLevel reads it to choose the texts.
    showIntro = introMode;
    isShowBubble = true;
    // An open bubble is reused: it changes to the tapped level without being built or animated
    // again.
    if (infoBubble.IsAlive())
    {
        SelectLevel(level);
        return;
    }
    const float pad = padding;
    const float f = landscape ? 0.6f : (safeAspect <= 0.51f ? 0.92f : 0.8f);
    const float w = ScreenWidth * f;
    // The height follows the screen's shape. In portrait with safeAspect 0.5 and a width of 720, w
    // is 662.4 and h is 0.68 of it, about 450. In landscape with safeAspect 2, h is 0.68 of the
    // screen's height.
    const float h =
        landscape ? ScreenHeight * std::fabs(1.18f - 1.0f / safeAspect) : w * std::fabs(1.18f - safeAspect);

    if (PelSprite* overlay = TaskUtils::OverlayFadeIn(&GetObject(), -0.3f, 0.4f, overlayFadeDuration))
    {
        overlaySprite = overlay;
        if (engine::Object* root = objectsTrf.Get())
        {
            // The overlay was created under the bar, so it is moved to the root's position and
            // keeps its own depth.
            const engine::Vec3 o = overlay->GetObject().Position();
            overlay->GetObject().SetPosition({root->Position().x, root->Position().y, o.z});
        }
    }

    const float y = -selectorHeight * 0.5f - 2.0f * pad;
    // The bubble's origin is its upper centre, so that it grows down from under the bar; the
    // panel hangs below it.
    engine::Object* bubble = &GetWorld().CreateObject("InfoBubble", &GetObject());
    bubble->SetLocalPosition({0.0f, y, -10.0f});
    infoBubble = bubble;
    engine::Object* body =
        IsNewNavi ? TaskUtils::CreateCustomPanel(bubble, {0.0f, -h / 2.0f, 0.0f}, {w, h}, "panelCircle", 0.7f)
                  : TaskUtils::CreatePanel(bubble, {0.0f, -h / 2.0f, 0.0f}, {w, h}, 0.7f,
                                           PelluviaColors::ShadeWhite, 0);
    if (body && IsNewNavi) ColorSprite(body, ColorUtils::Theme(PelluviaColors::ShadeWhite));

    if (engine::Object* tail = TaskUtils::CreateSpriteFromCollection("Tail", &GetObject(), {32.0f, 37.0f},
                                                                     "ButtonIconCollection", "bubbleTail",
                                                                     0.0f, 1, false, false))
    {
        tail->SetLocalPosition({0.0f, y - 8.0f, -10.0f});
        if (auto* sprite = tail->GetComponent<engine::SlicedSprite>())
        {
            sprite->color = ColorUtils::Theme(PelluviaColors::ShadeWhite);
            // The picture points down; below the bar the tail points up at the number.
            sprite->flipY = true;
        }
        // Without its collider the tail is not hit by rays.
        if (auto* collider = tail->GetComponent<engine::BoxCollider>()) tail->GetWorld().Destroy(*collider);
        infoBubbleTail = tail;
    }

    const engine::Vec2 arrowSize = landscape ? engine::Vec2(36.0f, 75.0f) : engine::Vec2(24.0f, 50.0f);
    // The tap width covers the strip beside the bubble and two arrow widths: a screen of 720, a
    // bubble of 576 and an arrow of 24 give 72 + 48 = 120.
    const float c = (ScreenWidth - w) * 0.5f + 2.0f * arrowSize.x;
    const auto makeArrow = [&](const char* name, int id, float x, bool turned) -> ButtonS*
    {
        engine::Object* arrow = TaskUtils::CreateSpriteFromCollection(
            name, bubble, arrowSize, "ButtonIconCollection", "angleBracketIcon", 0.0f, 4, false, true);
        if (!arrow) return nullptr;
        arrow->SetLocalPosition({x, -h * 0.5f, -2.0f});
        if (turned) arrow->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
        ColorSprite(arrow, DsColor(DifficultySelectorColors::SwipeButton));
        if (auto* collider = arrow->GetComponent<engine::BoxCollider>())
        {
            collider->size = {c, h * 0.8f, 1.0f};
            // The area is shifted outwards along the arrow's own x axis. The "Prev" arrow is
            // turned by 180 degrees, so the same offset points left for it.
            collider->center = {c * 0.5f - 1.3f * pad, 0.0f, 0.0f};
        }
        auto& button = arrow->AddComponent<ButtonS>();
        button.SetId(id);
        button.SubscribeOnButtonClick(*this, [this](int pressed) { OnPrevNextBtn(pressed); });
        // In the intro the arrows stay hidden, because SelectLevel scales them up only outside it.
        if (introMode) arrow->SetLocalScale(nearZeroVector);
        return &button;
    };
    const float arrowX = w * 0.5f - 1.2f * pad;
    // The ids are the steps that OnPrevNextBtn adds to the selected level, so they must remain 1
    // and -1.
    nextBtn = makeArrow("Next", 1, arrowX, false);
    prevBtn = makeArrow("Prev", -1, -arrowX, true);

    if (ButtonS_UI* close = ButtonS_UI::CreateButtonS(bubble, {w * 0.5f - pad, -pad, -3.0f},
                                                      ButtonTypes::Close, {40.0f, 40.0f}, ButtonColors::Blue))
    {
        closeBtn = close;
        close->SubscribeOnButtonClick(*this, [this](int) { DestroyBubble(); });
    }
    if (ButtonS_UI* confirm = ButtonS_UI::CreateButtonS(
            bubble, {0.0f, 20.0f - h + 1.1f * pad, -1.0f}, ButtonTypes::NoIcon, {170.0f, 40.0f},
            ButtonColors::Yellow, introMode ? std::string("OK") : Localization::Translate("Select")))
    {
        infoBubbleConfirmBtn = confirm;
        // The id tells OnConfirmBtn what the press means: 0 ends the intro, 1 takes over the
        // selected level.
        confirm->SetId(introMode ? 0 : 1);
        confirm->SubscribeOnButtonClick(*this, [this](int id) { OnConfirmBtn(id); });
    }
    if (IPelText* stats = UTextCreate::CreateUiTextGO(bubble, "ProgressStats", true))
    {
        progressStatsTxt = &stats->Object();
        stats->SetTextContainerSize({w - 6.0f * pad, 40.0f});
        stats->Object().SetLocalPosition({0.0f, -1.3f * pad - 20.0f, -0.5f});
        if (landscape)
            stats->FontSize(34.0f, 22.0f);
        else
            stats->FontSize(27.0f, 16.0f);
        stats->SetColor(DsColor(DifficultySelectorColors::PanelText));
        stats->SetRichText(true);
        // Stands until SelectLevel writes the real line, and remains when there are no counts to
        // show.
        stats->SetText("Statistics");
    }
    if (IPelText* info = UTextCreate::CreateUiTextGO(bubble, "LevelInfo", true))
    {
        infoBubbleTxt = &info->Object();
        info->SetTextContainerSize({w - 6.0f * pad, h - 80.0f - 4.0f * pad});
        // With the pivot at the upper edge, the text keeps its top line in place and grows
        // downwards.
        info->SetPivot({0.5f, 1.0f});
        // Upper centre.
        info->SetAlignment(1);
        info->Object().SetLocalPosition({0.0f, -1.3f * pad - 40.0f - 1.1f * pad, -0.5f});
        if (landscape)
            info->FontSize(26.0f, 18.0f);
        else
            info->FontSize(20.0f, 10.0f);
        info->SetColor(DsColor(DifficultySelectorColors::PanelText));
    }
    // Called after all parts exist, since it fills the texts, aims the tail and sets the arrows
    // and the confirm button.
    SelectLevel(level);

    const engine::Vec3 b = bubble->Position();
    // The height was set relative to the bar, while x is set in world coordinates so that the
    // bar's own shift does not count.
    bubble->SetPosition({0.0f, b.y, b.z});
    bubble->SetLocalScale(engine::Vec3(0.1f));
    // DestroyBubble does nothing until the opening animation has finished and its completion sets
    // this again.
    allowDestroy = false;
    tweens.push_back(GetWorld()
                         .GetOrAddSystem<engine::TweenManager>()
                         .Scale(*bubble, engine::Vec3(1.0f), openDuration)
                         .OnComplete([this] { allowDestroy = true; }));
}

void DifficultySelector::SelectLevel(int level)
{
    // Stepping past either end stays on the first or last level, so the arrows need no check of
    // their own.
    selectedLevel = std::clamp(level, 0, std::max(0, levelCount - 1));
    if (engine::Object* tail = infoBubbleTail.Get())
        if (IPelText* number = LevelLabel(selectedLevel))
        {
            const engine::Vec3 t = tail->Position();
            tail->SetPosition({number->Object().Position().x, t.y, t.z});
        }
    IPelText* info = InfoBubbleTxt();
    IPelText* stats = ProgressStatsTxt();
    if (showIntro)
    {
        if (info) info->SetText(Pipes(Localization::Translate("LevelIntroInfo")));
        if (stats) stats->SetText(Localization::Translate("Level") + ": " + std::to_string(level + 1));
    }
    else if (!Scores::LessonsDoneCountByLevel().empty())
    {
        const auto& done = Scores::LessonsDoneCountByLevel();
        if (info)
            info->SetText(Pipes(Localization::Translate("Level" + std::to_string(selectedLevel) + "Info")));
        // The list of counts may be shorter than the list of levels; a level beyond its end counts
        // as 0 done.
        const std::string doneCount = selectedLevel < static_cast<int>(done.size())
                                          ? std::to_string(done[static_cast<std::size_t>(selectedLevel)])
                                          : "0";
        const std::string hex = ColorUtils::ColorToHex(
            engine::Color32::From(DsColor(DifficultySelectorColors::PanelTextHighlighted)), true);
        if (stats)
            stats->SetText(Localization::Translate("Complete") + ": " +
                           std::string(UTextCreate::ColorOpenTag()) + hex + ">" + doneCount + "/" +
                           std::to_string(Lesson::GetPublishedCountByLevel(selectedLevel)) +
                           std::string(UTextCreate::ColorCloseTag()));
    }
    if (!showIntro)
    {
        engine::TweenManager& manager = GetWorld().GetOrAddSystem<engine::TweenManager>();
        // An arrow with nowhere to go shrinks away: of three levels, index 0 hides the previous
        // arrow and index 2 the next one.
        if (ButtonS* prev = prevBtn.Get())
            tweens.push_back(manager.Scale(prev->GetObject(),
                                           selectedLevel > 0 ? engine::Vec3(1.0f) : nearZeroVector, 0.2f));
        if (ButtonS* next = nextBtn.Get())
            tweens.push_back(
                manager.Scale(next->GetObject(),
                              selectedLevel >= levelCount - 1 ? nearZeroVector : engine::Vec3(1.0f), 0.2f));
    }
    if (ButtonS_UI* confirm = infoBubbleConfirmBtn.Get())
        confirm->EnableButtonUI(selectedLevel != Settings::LevelOfDifficulty() || showIntro);
}

void DifficultySelector::OnPrevNextBtn(int id)
{
    SelectLevel(selectedLevel + id);
}

void DifficultySelector::OnConfirmBtn(int id)
{
    if (id == 1)
    {
        HilightLevel(selectedLevel);
        // The icons are refreshed for a real change only. The setting is stored first, and also
        // when there is no home scene to refresh.
        if (selectedLevel != Settings::LevelOfDifficulty())
        {
            Settings::SetLevelOfDifficulty(selectedLevel);
            if (HomeScene* home = HomeScene::InstanceOrNull()) home->RefreshIconsUponLevelChanged();
        }
    }
    else if (id == 0)
    {
        // Turns the bubble into the ordinary chooser before closing it. If the opening animation
        // still runs, DestroyBubble refuses and the bubble stays usable in that mode.
        showIntro = false;
        if (ButtonS_UI* confirm = infoBubbleConfirmBtn.Get()) confirm->SetId(1);
        SelectLevel(Settings::LevelOfDifficulty());
    }
    DestroyBubble();
}

void DifficultySelector::DestroyBubble()
{
    if (!allowDestroy) return;
    // Blocks a second call, for example from a tap on the overlay while it fades out; the next
    // bubble's opening allows closing again.
    allowDestroy = false;
    // The tweens act on the bubble and its arrows, so they stop before those objects are
    // destroyed.
    KillTweens();
    if (engine::Object* bubble = infoBubble.Get()) TaskUtils::DestroyTrf(bubble);
    if (engine::Object* tail = infoBubbleTail.Get()) TaskUtils::DestroyTrf(tail);
    // With the handles emptied, ShowInfoBubble sees no open bubble and builds a new one.
    infoBubble.Reset();
    infoBubbleTail.Reset();
    prevBtn.Reset();
    nextBtn.Reset();
    closeBtn.Reset();
    infoBubbleConfirmBtn.Reset();
    // The fade may end after the selector is gone, so its callback holds a handle and checks it
    // instead of capturing this.
    const engine::Handle<DifficultySelector> self = this;
    if (PelSprite* overlay = overlaySprite.Get())
        TaskUtils::OverlayFadeOut(overlay, overlayFadeDuration,
                                  [self]
                                  {
                                      if (DifficultySelector* selector = self.Get())
                                          selector->isShowBubble = false;
                                  });
    else
        isShowBubble = false;
}

void DifficultySelector::Update()
{
    // Work is done only in a frame where a press begins while the overlay exists; the ray is not
    // cast otherwise.
    if (isRefresh || !overlaySprite.IsAlive() || !InputS::GetMouseButtonDown(0)) return;
    engine::Camera* camera = GetWorld().MainCamera();
    if (!camera) return;
    const engine::Vec3 pointer = InputS::mousePosition();
    const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
        camera->ScreenPointToRay({pointer.x, pointer.y}), RayDistance);
    // The dimmed background is recognised by its object's name, "Overlay". A ray that hits another
    // object first leaves the bubble open.
    if (hit && hit->object && hit->object->Name() == "Overlay") DestroyBubble();
}

} // namespace pelluvia
