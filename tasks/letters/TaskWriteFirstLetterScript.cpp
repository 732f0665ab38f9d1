#include "tasks/letters/TaskWriteFirstLetterScript.h"

#include "app/PelluviaController.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

constexpr engine::Color slateColor{1.0f, 1.0f, 1.0f, 0.9f};
constexpr engine::Color inkColor{0.12f, 0.2f, 0.55f, 1.0f};

// The title band above the slate and the navigation bar below it, as shares of the height.
constexpr float titleShare = 0.17f;
constexpr float bottomShare = 0.1f;

float DotSide()
{
    return 2.0f * PelluviaController::padding;
}

} // namespace

void TaskWriteFirstLetterScript::CreateScreen()
{
    if (!InitCurrentTask()) return;
    LoadTaskAreas(
        [this](std::vector<Task::Area>&, engine::BoxCollider*)
        {
            // The slate fills the screen between the title and the navigation bar: a letter
            // written with a finger needs room, whatever the areas of the template.
            const float H = PelluviaController::ScreenHeight;
            const float W = PelluviaController::ScreenWidth;
            const float top = H / 2.0f - titleShare * H;
            const float bottom = -H / 2.0f + bottomShare * H;
            const float side = std::min(0.9f * (top - bottom), 0.9f * W);
            BuildSlate(GetObject(), {side, side});
            if (engine::Object* board = slate.Get())
            {
                const engine::Vec3 at = board->Position();
                board->SetPosition({0.0f, (top + bottom) / 2.0f, at.z});
            }
            SetTask();
        });
}

void TaskWriteFirstLetterScript::BuildSlate(engine::Object& parent, engine::Vec2 size)
{
    LetterTiles::Look look;
    look.collection = "ButtonIconCollection";
    look.sprite = "circleR40";
    look.face = slateColor;
    engine::Object& board = LetterTiles::Create(parent, "slate", u"", size, look);
    board.SetLocalPosition({0.0f, 0.0f, -1.0f});
    slate = engine::Handle<engine::Object>(&board);
    slateSize = size;
}

void TaskWriteFirstLetterScript::Update()
{
    if (!IsPlayable()) return;
    UpdateHelper(!writing);
    engine::Object* board = slate.Get();
    if (!board) return;
    const engine::Vec3 at = PointerInScene();
    if (InputS::GetMouseButtonDown(0) && LetterTiles::Contains(*board, at))
    {
        writing = true;
        lastPoint = at;
        Dot(at);
        StopHintHelper();
    }
    else if (writing && InputS::GetMouseButton(0))
    {
        // Dots half a dot apart along the way from the last one.
        const engine::Vec2 way{at.x - lastPoint.x, at.y - lastPoint.y};
        const float length = std::hypot(way.x, way.y);
        const float step = 0.5f * DotSide();
        const int count = static_cast<int>(length / step);
        for (int k = 1; k <= count; ++k)
        {
            const float t = static_cast<float>(k) * step / length;
            Dot({lastPoint.x + way.x * t, lastPoint.y + way.y * t, at.z});
        }
        if (count > 0)
        {
            inkLength += static_cast<float>(count) * step;
            lastPoint = {lastPoint.x + way.x * static_cast<float>(count) * step / length,
                         lastPoint.y + way.y * static_cast<float>(count) * step / length, at.z};
        }
    }
    if (InputS::GetMouseButtonUp(0)) writing = false;
    if (!answered && inkLength >= doneLength * PelluviaController::padding)
    {
        answered = true;
        SetSelectedAnswCount(1);
        NotifyOnNewAnswerGiven(true, false);
    }
}

void TaskWriteFirstLetterScript::Dot(engine::Vec3 at)
{
    engine::Object* board = slate.Get();
    if (!board || dots >= maxDots || !LetterTiles::Contains(*board, at)) return;
    engine::Object& dot = GetWorld().CreateObject("ink", board);
    const engine::Vec3 origin = board->Position();
    const float scale = std::max(board->LossyScale().x, 1e-6f);
    dot.SetLocalPosition({(at.x - origin.x) / scale, (at.y - origin.y) / scale, -1.0f});
    ToolkitSprites::AddFace(dot, "ButtonIconCollection", "circleR40", engine::Vec2(DotSide() / scale),
                            inkColor);
    ++dots;
}

bool TaskWriteFirstLetterScript::AnimHelper()
{
    if (!TaskScript::AnimHelper()) return false;
    HandHelper* hand = HandHelper::Instance();
    const engine::Object* board = slate.Get();
    if (!hand || !board) return true;
    // A stroke down and then to the right, as the first line of a letter.
    const engine::Vec3 c = board->Position();
    const float w = 0.25f * slateSize.x;
    const float h = 0.25f * slateSize.y;
    hand->AnimHelperPath({{c.x - w, c.y + h, c.z}, {c.x - w, c.y - h, c.z}, {c.x + w, c.y - h, c.z}}, true,
                         HandHelper::LessIfTest(0.6f));
    return true;
}

} // namespace pelluvia
