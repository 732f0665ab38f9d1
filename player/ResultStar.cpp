/*
 * Builds a star that fills with gold from the bottom and shows a score, and animates changes of
 * that fill. Create makes the object, builds the parts, then sets fill and score, in that order
 * because both setters write to parts that Build stores. The fill is kept as a height in scene
 * units: SetFillNow turns a 0 to 1 value into that height and a clip rectangle, and Fill turns it
 * back. SetFill tweens between the two through these same methods. Connect lets task code obtain a
 * star by raising an event.
 */
#include "player/ResultStar.h"

#include "app/ColorUtils.h"
#include "player/LessonScene.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/ClippedSprite.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pelluvia
{

float ResultStar::BorderWidth()
{
    return 1.5f * PelluviaController::padding;
}

ResultStar* ResultStar::Create(engine::Object* pTrfm, float fillValue, int score)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& obj = world->CreateObject("ResultStar", pTrfm);
    ResultStar& star = obj.AddComponent<ResultStar>();
    star.Build();
    star.SetFillNow(std::clamp(fillValue, 0.0f, 1.0f));
    star.SetScore(score);
    return &star;
}

void ResultStar::Build()
{
    const engine::Vec2 side{baseSize, baseSize};
    PelSprite* border = PelSprite::CreateSpriteFromTexture(
        "BorderStar", &GetObject(), side, "Textures/PelluviaStar_Outer", false, false, engine::Vec4{0.0f},
        0.0f, engine::Anchor::MiddleCenter, false);
    // Without the rim there is nothing to hang the other parts on, so gold body and number stay
    // null. SetFill then returns early and SetScore just stores its value.
    if (!border) return;
    border->SetColor(ColorUtils::Theme(PelluviaColors::ResultStarBorder));
    borderStar = border;
    engine::Object& rim = border->GetObject();

    // The grey body lies behind the gold one, which is clipped to the fill from the bottom up.
    if (PelSprite* gray = PelSprite::CreateSpriteFromTexture(
            "GrayStar", &rim, side, "Textures/PelluviaStar_Inner", false, false, engine::Vec4{0.0f}, 0.0f,
            engine::Anchor::MiddleCenter, false))
    {
        gray->SetColor(ColorUtils::Theme(PelluviaColors::WarmGray));
        gray->GetObject().SetLocalPosition({0.0f, 0.0f, -0.1f});
        grayStar = gray;
    }
    // Smaller z lies nearer the viewer: gray at -0.1, gold at -0.3 and the number at -0.5, all
    // relative to the rim.
    engine::Object& goldObj = GetWorld().CreateObject("GoldStar", &rim);
    goldObj.SetLocalPosition({0.0f, 0.0f, -0.3f});
    engine::ClippedSprite& gold = goldObj.AddComponent<engine::ClippedSprite>();
    auto& resources = GetWorld().GetOrAddSystem<engine::Resources>();
    std::shared_ptr<engine::Texture> inner;
    if (const auto bytes = resources.LoadBytes("Textures/PelluviaStar_Inner", {".png"}))
        inner = engine::ImageCodec::Decode(*bytes);
    // Texture pixels per scene unit, so that the gold body matches the 270 unit rim at whatever
    // resolution the image has: 540 pixels give 540 / 270 = 2. With no image the ratio is 1.
    const float pixels = inner ? static_cast<float>(inner->Width()) : baseSize;
    gold.SetSprite(engine::Sprite::Create(inner, {0.5f, 0.5f}, pixels / baseSize));
    gold.SetColor(ColorUtils::Theme(PelluviaColors::Yellow));
    goldStar = &gold;

    points = UTextCreate::CreateUiTextGO(&rim, "Points", false);
    if (points)
    {
        points->SetAlignment(4);
        constexpr float pointsSize = 90.0f;
        points->FontSize(pointsSize);
        points->SetColor(ColorUtils::Theme(PelluviaColors::TextDark));
        // The dark number stands on an outline of the rim's pale colour, wide enough to be read
        // by, so that it reads where the fill line, the gray body and the flying stars meet.
        points->SetOutline(ColorUtils::Theme(PelluviaColors::ResultStarBorder),
                           IPelText::ReadableRimShare(pointsSize));
        points->SetTextContainerSize(side);
        points->Object().SetLocalPosition({0.0f, -5.0f, -0.5f});
        points->Object().SetLocalEulerAngles({0.0f, 0.0f, 6.0f});
    }
}

void ResultStar::OnDestroy()
{
    // The tween's callbacks capture this, so it must not outlive the star.
    if (fillTw.IsActive()) fillTw.Kill();
}

void ResultStar::Connect(const engine::Instance& owner)
{
    TaskScreenEvents::resultStarRequested.Subscribe(
        owner,
        [](engine::Handle<ResultStarBase>& made)
        {
            LessonScene* scene = PelluviaController::_LessonScene.Get();
            // With no scene the handle is left as the caller passed it. A current screen that is
            // not a TaskScript gives 0 points, which hides the number.
            if (!scene) return;
            const auto* screen = dynamic_cast<const TaskScript*>(scene->GetCurrentTaskScript());
            made = Create(&scene->GetObject(), 0.0f, screen ? screen->GetTaskPoints() : 0);
        });
}

float ResultStar::Fill() const
{
    const float bw = BorderWidth();
    const float inner = Size().y - 2.0f * bw;
    // Inverse of SetFillNow. A star no taller than its two border strips has no inner height and
    // reads as 0, which also avoids dividing by zero.
    return inner > 0.0f ? (fillHeight - bw) / inner : 0.0f;
}

float ResultStar::FillDuration(float from, float to) const
{
    // The border strips do not scale with the star, the inner height does. With a border of 15 at
    // scale 1 it is 270 - 30 = 240, so going from 0.25 to 0.75 covers 120 units in 0.8 s.
    const float inner = Size().y - 2.0f * BorderWidth();
    // A falling fill takes as long as the same rise would.
    return std::fabs((to - from) * inner) / fillSpeed;
}

void ResultStar::SetFill(float value)
{
    const float target = std::clamp(value, 0.0f, 1.0f);
    if (!goldStar) return;
    // The old tween is stopped before the fill is read, so a new target set halfway through
    // continues from the level reached, and two tweens do not write the fill at once.
    if (fillTw.IsActive()) fillTw.Kill();
    const float from = Fill();
    fillTw = GetWorld().GetOrAddSystem<engine::TweenManager>().To<float>(
        *this, [this] { return Fill(); }, [this](float v) { SetFillNow(v); }, target,
        FillDuration(from, target));
}

void ResultStar::SetFillNow(float value)
{
    const float bw = BorderWidth();
    const float h = Size().y;
    // With a border of 15 at scale 1, a value of 0.5 gives 15 + 240 * 0.5 = 135 and a clip height
    // of 135 / 270 = 0.5; a value of 1 gives 255, about 0.94. The value is not clamped here,
    // callers do that.
    fillHeight = bw + (h - 2.0f * bw) * value;
    if (engine::ClippedSprite* gold = goldStar.Get())
        gold->clipRect =
            engine::Rect{0.0f, 0.0f, 1.0f, h > 0.0f ? std::clamp(fillHeight / h, 0.0f, 1.0f) : 0.0f};
}

void ResultStar::SetScore(int value)
{
    score = value;
    if (!points) return;
    points->SetText(std::to_string(value));
    points->Object().SetActive(value > 0);
}

engine::Vec2 ResultStar::Size() const
{
    const float k = GetObject().LocalScale().x;
    return {baseSize * k, baseSize * k};
}

void ResultStar::SetSize(engine::Vec2 value)
{
    // Just the width counts, value.y is ignored: a width of 135 gives a scale of 0.5 on all axes.
    const float k = value.x / baseSize;
    GetObject().SetLocalScale({k, k, k});
}

PelSprite* ResultStar::BorderStar() const
{
    return borderStar.Get();
}

PelSprite* ResultStar::GrayStar() const
{
    return grayStar.Get();
}

engine::ClippedSprite* ResultStar::GoldStar() const
{
    return goldStar.Get();
}

} // namespace pelluvia
