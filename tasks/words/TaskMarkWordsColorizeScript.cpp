#include "tasks/words/TaskMarkWordsColorizeScript.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/tasks/TaskMarkWords.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/words/WordTiles.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/text/TextDirection.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

bool TaskMarkWordsColorizeScript::Bind(Task& model)
{
    if (!TaskMarkWordsScript::Bind(model)) return false;
    // The done button's stars count whatever was painted.
    task->isDoneButtonStarsAlwaysCorrect = true;
    return true;
}

void TaskMarkWordsColorizeScript::AddDrawMenuOfView()
{
    AddDrawMenu(DrawPanel::PanelMode::markWordsColorize, false);
}

void TaskMarkWordsColorizeScript::RimVerse()
{
    TaskMarkWordsScript::RimVerse();
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        ShowLetter(i);
}

std::pair<float, float> TaskMarkWordsColorizeScript::PieceSpan(int piece) const
{
    const engine::Object* tile = PieceObj(piece);
    const engine::Object* text = tile ? tile->FindChild("letterT") : nullptr;
    const IPelText* label = text ? text->GetComponent<IPelText>() : nullptr;
    const auto ink = label ? IPelText::InkSpan(*label) : std::nullopt;
    if (!ink) return TaskMarkWordsScript::PieceSpan(piece);
    const float y = tile->LocalPosition().y, k = tile->LocalScale().y;
    return {y + k * ink->first, y + k * ink->second};
}

engine::Color TaskMarkWordsColorizeScript::InkColor() const
{
    const DrawPanel* menu = sctDrawMenu.Get();
    if (!menu) return hilightedVerseTextColor;
    if (!menu->isMagicColor) return menu->selectedColor;
    // The first stroke of the screen starts anywhere on the colour wheel.
    if (startFromColor.a <= 0.0f) return ColorUtils::RandomColor({0.0f, 1.0f});
    return ColorUtils::RainbowColor(startFromColor, rainbowStep);
}

engine::Color TaskMarkWordsColorizeScript::UnpaintedColor() const
{
    // A clear panel colour counts as unset: a letter filled with it would lose its outline too.
    const engine::Color& panel = verseTextBackgrounColor;
    return panel.a <= 0.0f ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f} : panel;
}

void TaskMarkWordsColorizeScript::ShowLetter(int piece)
{
    engine::Object* tile = PieceObj(piece);
    if (!tile) return;
    const Piece& p = pieces[static_cast<std::size_t>(piece)];
    if (p.kind != 1) return;
    WordTiles::SetColor(*tile, engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    engine::Object* text = tile->FindChild("letterT");
    IPelText* label = text ? text->GetComponent<IPelText>() : nullptr;
    if (!label) return;
    // A letter still to paint is an empty shape in the text's colour: with the template's thin
    // rim a white letter on a pale picture almost vanished.
    label->SetOutline(verseTextColor, letterRimShare);
    label->SetColor(p.marked ? p.ink : UnpaintedColor());
}

bool TaskMarkWordsColorizeScript::OnAnswerLine(int piece) const
{
    for (int i = piece; i >= 0; --i)
    {
        const Piece& p = pieces[static_cast<std::size_t>(i)];
        if (p.kind == 1) return true;
        if (!p.glue) return false;
    }
    return false;
}

WordFlow::Item TaskMarkWordsColorizeScript::FlowItem(int piece) const
{
    WordFlow::Item item = TaskMarkWordsScript::FlowItem(piece);
    const Piece& p = pieces[static_cast<std::size_t>(piece)];
    const bool after = piece > 0 && OnAnswerLine(piece - 1);
    const bool answerFirst =
        p.kind == 1 && (piece == 0 || pieces[static_cast<std::size_t>(piece) - 1].group != p.group);
    if (OnAnswerLine(piece))
    {
        item.scale = answerScale;
        item.maxFontSize = answerMaxFontSize;
    }
    // The text before an answer, the answer and the text after it stand one under the other.
    item.lineStart = item.lineStart || answerFirst || (p.kind != 1 && after && !p.glue);
    return item;
}

bool TaskMarkWordsColorizeScript::GroupPainted(int group) const
{
    for (const Piece& p : pieces)
        if (p.group == group && !p.marked) return false;
    return group >= 0;
}

bool TaskMarkWordsColorizeScript::TapPiece(int piece)
{
    if (piece < 0 || piece >= static_cast<int>(pieces.size())) return false;
    Piece& p = pieces[static_cast<std::size_t>(piece)];
    if (p.kind != 1) return false;
    const engine::Color paint = InkColor();
    if (p.marked && p.ink == paint) return false;
    // A letter painted in its unpainted colour would stay unpainted.
    p.marked = paint != UnpaintedColor();
    p.ink = paint;
    startFromColor = paint;
    ShowLetter(piece);
    if (!isClickOnObj) StartScratching();
    isClickOnObj = true;
    return true;
}

bool TaskMarkWordsColorizeScript::CheckAllCorrect(bool loading)
{
    if (task) task->isShowCheckMarkButton = true;
    for (const Piece& p : pieces)
    {
        if (p.group < 0) continue;
        if (static_cast<int>(groupPaid.size()) <= p.group)
            groupPaid.resize(static_cast<std::size_t>(p.group) + 1, false);
        if (groupPaid[static_cast<std::size_t>(p.group)] || !GroupPainted(p.group)) continue;
        // A restored answer is counted as paid without paying again.
        groupPaid[static_cast<std::size_t>(p.group)] = true;
        if (!loading)
            Diamonds(diamondsPerAnswer,
                     work ? work->Position() + engine::Vec3{0.0f, 0.0f, -10.0f} : engine::Vec3(0.0f), true,
                     ColorUtils::pelluviaColors[PelluviaColors::Yellow]);
    }
    return TaskMarkWordsScript::CheckAllCorrect(loading);
}

void TaskMarkWordsColorizeScript::OnFrame()
{
    const int letter = PieceAt(PointerWorld());
    if (InputS::GetMouseButtonDown(0))
    {
        stroke = letter >= 0;
        TapPiece(letter);
    }
    // Every frame on a letter paints it: the magic paint keeps turning its hue.
    else if (InputS::GetMouseButton(0) && !markOnlyOnTap)
        TapPiece(letter);
    if (!InputS::GetMouseButtonUp(0)) return;
    stroke = false;
    StopScratching();
    if (!isClickOnObj) return;
    CheckAllCorrect(false);
    if (!isLoadingResult) SaveResult();
    isClickOnObj = false;
}

void TaskMarkWordsColorizeScript::VerseLinkFormat(float fontSize, float panelHeight, float)
{
    IPelText* link = UTextCreate::CreateUiTextGO(scrollContent, "VerseLink", false);
    if (!link) return;
    link->SetTextContainerSize({0.9f * SizeOf(work).x, 60.0f});
    link->FontSize(std::max(fontSize - 5.0f, 12.0f));
    link->SetColor({verseTextColor.r, verseTextColor.g, verseTextColor.b, 0.75f});
    link->SetOutline(VerseRim());
    link->SetText(sVerceNum);
    // At the panel's foot; the panel hangs from the top of the scrolled object.
    link->Object().SetLocalPosition(
        {0.0f, link->PreferredHeight() - panelHeight + PelluviaController::padding, -1.0f});
    verseLink = &link->Object();
}

bool TaskMarkWordsColorizeScript::Scrolls(bool scrollable, float panelHeight, float viewHeight) const
{
    return scrollable || panelHeight > viewHeight;
}

bool TaskMarkWordsColorizeScript::AnimHelper()
{
    return HandStep();
}

bool TaskMarkWordsColorizeScript::HandStep()
{
    HandHelper* hand = HandHelper::Instance();
    const engine::Object* letter = nullptr;
    for (int i = 0; i < static_cast<int>(pieces.size()) && !letter; ++i)
        if (pieces[static_cast<std::size_t>(i)].kind == 1 && !pieces[static_cast<std::size_t>(i)].marked)
            letter = PieceObj(i);
    if (!letter)
    {
        if (hand) hand->AnimHelperStop(false);
        return true;
    }
    const engine::Vec3 at = letter->Position();
    const float bottom = -PelluviaController::ScreenHeight / 2.0f;
    if (at.y < bottom + 200.0f)
    {
        // The letter lies too low to be shown: the hand shows a scroll upwards and the verse
        // jumps up a little.
        if (hand)
            hand->AnimHelper({0.0f, bottom + 300.0f, at.z}, {0.0f, bottom + 400.0f, at.z}, engine::Vec3(0.0f),
                             "move1(1.0);down(0.2);move2(0.2);up(0);", true);
        if (ScrollingHelper* helper = Scroller())
            helper->SetPosition(helper->Position() + engine::Vec2{0.0f, 100.0f});
        return true;
    }
    // A short stroke from the letter's middle to its end in reading order: towards the letters
    // still to paint, never back over the one before (a second stroke would wipe it).
    std::u16string verse;
    for (const Piece& piece : pieces)
        verse += piece.text;
    const float onwards = engine::TextDirection::IsRightToLeft(verse) ? -1.0f : 1.0f;
    if (hand)
        hand->AnimHelper(at, at + engine::Vec3{onwards * SizeOf(letter).x / 2.0f, 0.0f, 0.0f},
                         engine::Vec3(0.0f), "move1(1.0);down(0.2);move2(0.2);move1(0.2);up(0);clfake(0.1)",
                         true);
    return true;
}

void TaskMarkWordsColorizeScript::LoadResult()
{
    TaskMarkWordsScript::LoadResult();
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        ShowLetter(i);
}

} // namespace pelluvia
