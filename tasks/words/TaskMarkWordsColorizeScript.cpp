#include "tasks/words/TaskMarkWordsColorizeScript.h"

#include "app/ColorUtils.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/words/WordTiles.h"
#include "ui/ClickSounds.h"
#include "ui/IPelText.h"
#include "ui/InputS.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

void TaskMarkWordsColorizeScript::AddDrawMenuOfView()
{
    AddDrawMenu(DrawPanel::PanelMode::markWordsColorize, false);
}

void TaskMarkWordsColorizeScript::BuildExtras(std::vector<Task::Area>&)
{
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        ShowLetter(i);
}

engine::Color TaskMarkWordsColorizeScript::InkColor() const
{
    const DrawPanel* menu = sctDrawMenu.Get();
    if (!menu) return markColor;
    if (!menu->isMagicColor) return menu->selectedColor;
    // The first stroke of the screen starts anywhere on the colour wheel.
    if (startFromColor.a <= 0.0f) return ColorUtils::RandomColor({0.0f, 1.0f});
    return ColorUtils::RainbowColor(startFromColor, rainbowStep);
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
    label->SetOutline(textColor);
    label->SetColor(p.marked ? p.ink : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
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
    p.marked = true;
    p.ink = paint;
    startFromColor = paint;
    isClickOnObj = true;
    ShowLetter(piece);
    ClickSounds::Play(ClickSound::PenScratch);
    if (static_cast<int>(groupPaid.size()) <= p.group)
        groupPaid.resize(static_cast<std::size_t>(p.group) + 1, false);
    if (!groupPaid[static_cast<std::size_t>(p.group)] && GroupPainted(p.group))
    {
        groupPaid[static_cast<std::size_t>(p.group)] = true;
        if (const engine::Object* tile = PieceObj(piece)) Diamonds(diamondsPerAnswer, tile->Position());
    }
    CheckAllCorrect(false);
    return true;
}

void TaskMarkWordsColorizeScript::OnFrame()
{
    if (InputS::GetMouseButtonDown(0)) stroke = true;
    // Every frame on a letter paints it: the magic paint keeps turning its hue.
    if (stroke && InputS::GetMouseButton(0)) TapPiece(PieceAt(PointerWorld()));
    if (!InputS::GetMouseButtonUp(0)) return;
    stroke = false;
    if (isClickOnObj && !isLoadingResult) SaveResult();
    isClickOnObj = false;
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
    // A short stroke from the letter's middle to its right half.
    if (hand)
    {
        const engine::Vec3 at = letter->Position();
        hand->AnimHelper(at, at + engine::Vec3{SizeOf(letter).x / 2.0f, 0.0f, 0.0f}, engine::Vec3(0.0f),
                         "move1(1.0);down(0.2);move2(0.2);move1(0.2);up(0);clfake(0.1)", true);
    }
    return true;
}

void TaskMarkWordsColorizeScript::LoadResult()
{
    TaskMarkWordsScript::LoadResult();
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        ShowLetter(i);
    groupPaid.clear();
    for (const Piece& p : pieces)
        if (p.group >= 0)
        {
            if (static_cast<int>(groupPaid.size()) <= p.group)
                groupPaid.resize(static_cast<std::size_t>(p.group) + 1, false);
            groupPaid[static_cast<std::size_t>(p.group)] = GroupPainted(p.group);
        }
}

} // namespace pelluvia
