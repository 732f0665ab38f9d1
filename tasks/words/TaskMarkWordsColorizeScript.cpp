#include "tasks/words/TaskMarkWordsColorizeScript.h"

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

engine::Color TaskMarkWordsColorizeScript::PaintColor(int index)
{
    static constexpr engine::Color colors[paintCount] = {
        {0.93f, 0.26f, 0.21f, 1.0f}, {1.0f, 0.6f, 0.0f, 1.0f},    {0.98f, 0.83f, 0.1f, 1.0f},
        {0.3f, 0.69f, 0.31f, 1.0f},  {0.13f, 0.59f, 0.95f, 1.0f}, {0.61f, 0.15f, 0.69f, 1.0f}};
    return colors[((index % paintCount) + paintCount) % paintCount];
}

void TaskMarkWordsColorizeScript::BuildExtras(std::vector<Task::Area>&)
{
    engine::Object* area = work2 ? work2 : work;
    const engine::Vec2 size = SizeOf(area);
    const float side = std::min(size.y * 0.6f, size.x / (paintCount + 1.0f));
    for (int i = 0; i < paintCount; ++i)
    {
        engine::Object* paint = WordTiles::Tile(*area, "paint_" + std::to_string(i), {side, side}, u"",
                                                PaintColor(i), PaintColor(i));
        if (!paint) continue;
        const float x = (static_cast<float>(i) - (paintCount - 1) / 2.0f) * side * 1.15f;
        paint->SetLocalPosition({x, work2 ? 0.0f : -size.y / 2.0f + side / 2.0f, -2.0f});
        paints.push_back(paint);
    }
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        ShowLetter(i);
    ChoosePaint(0);
}

engine::Object* TaskMarkWordsColorizeScript::PaintObj(int index) const
{
    if (index < 0 || index >= static_cast<int>(paints.size())) return nullptr;
    return paints[static_cast<std::size_t>(index)];
}

void TaskMarkWordsColorizeScript::ChoosePaint(int index)
{
    if (!PaintObj(index)) return;
    paintIndex = index;
    for (int i = 0; i < static_cast<int>(paints.size()); ++i)
    {
        const float scale = i == index ? 1.2f : 1.0f;
        paints[static_cast<std::size_t>(i)]->SetLocalScale({scale, scale, 1.0f});
    }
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
    const engine::Color paint = PaintColor(paintIndex);
    if (p.marked && p.ink == paint) return false;
    p.marked = true;
    p.ink = paint;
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

void TaskMarkWordsColorizeScript::OnPressElsewhere(engine::Vec3 world)
{
    for (int i = 0; i < static_cast<int>(paints.size()); ++i)
    {
        const engine::Object* paint = paints[static_cast<std::size_t>(i)];
        const engine::Vec2 size = SizeOf(paint);
        const engine::Vec3 local = paint->InverseTransformPoint(world);
        if (std::abs(local.x) <= size.x / 2.0f && std::abs(local.y) <= size.y / 2.0f)
        {
            ChoosePaint(i);
            ClickSounds::Play(ClickSound::ButtonClickUp);
            return;
        }
    }
}

void TaskMarkWordsColorizeScript::OnFrame()
{
    if (InputS::GetMouseButtonDown(0))
    {
        stroke = true;
        const engine::Vec3 at = PointerWorld();
        if (PieceAt(at) < 0) OnPressElsewhere(at);
    }
    if (stroke && InputS::GetMouseButton(0))
    {
        const int piece = PieceAt(PointerWorld());
        if (piece >= 0 && TapPiece(piece)) SaveResult();
    }
    if (InputS::GetMouseButtonUp(0)) stroke = false;
}

bool TaskMarkWordsColorizeScript::HandStep()
{
    HandHelper* hand = HandHelper::Instance();
    std::vector<engine::Vec3> path;
    int group = -1;
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
    {
        const Piece& p = pieces[static_cast<std::size_t>(i)];
        if (p.kind != 1 || (group >= 0 && p.group != group)) continue;
        if (group < 0 && GroupPainted(p.group)) continue;
        group = p.group;
        path.push_back(PieceObj(i)->Position());
    }
    if (path.empty())
    {
        if (hand) hand->AnimHelperStop(false);
        return true;
    }
    if (hand) hand->AnimHelperPath(path, true, HandHelper::LessIfTest(0.3f));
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
