/*
 * Puts a round dot with a ring under a letter box and makes it blink. Add builds the panels once
 * and keeps handles to them; from then on Update works out an alpha each frame with DotAlpha and
 * writes it through SetDotColor, which fades the ring along with the dot. DotAlpha reads no
 * members, so the brightness at a given moment can be computed without a world.
 */
#include "tasks/words/HiddenBoxDot.h"

#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

#include <glm/gtc/noise.hpp>

#include <algorithm>
#include <cmath>

namespace pelluvia
{

HiddenBoxDot* HiddenBoxDot::Add(engine::Object& box, bool mustBeOn, AnimationType animation, int indexX,
                                const engine::Color& dotColor)
{
    auto& dot = box.AddComponent<HiddenBoxDot>();
    dot.mustBeOn = mustBeOn;
    dot.animation = animation;
    dot.IndexX = indexX;
    // Without a collider spriteSize stays zero, DotAlpha then takes the box's place as 0, 0, and
    // such boxes wave in step.
    if (const auto* collider = box.GetComponent<engine::BoxCollider>())
        dot.spriteSize = {collider->size.x, collider->size.y};
    engine::Object* panel = TaskUtils::CreatePanel(&box, {0.0f, 0.0f, -1.0f}, {80.0f, 80.0f}, 1.0f);
    if (!panel) return &dot;
    panel->SetName("mark");
    panel->SetLocalScale({DotScale, DotScale, 1.0f});
    panel->SetActive(mustBeOn);
    dot.mark = engine::Handle<engine::Object>(panel);
    // A ring of the dot's colour just behind it, so a dot blinking white still reads on a
    // light box.
    if (engine::Object* rim = TaskUtils::CreatePanel(panel, {0.0f, 0.0f, 0.5f}, {88.0f, 88.0f}, 1.0f))
    {
        rim->SetName("rim");
        dot.rim = engine::Handle<engine::Object>(rim);
    }
    dot.rimColor = dotColor;
    dot.SetDotColor(dotColor);
    return &dot;
}

float HiddenBoxDot::DotAlpha(AnimationType kind, float dotTime, double t, engine::Vec2 at, engine::Vec2 size,
                             int indexX, float current, float dt)
{
    if (dotTime < fullSeconds) return 1.0f;
    const float x = size.x > 0.0f ? at.x / size.x : 0.0f;
    const float y = size.y > 0.0f ? at.y / size.y : 0.0f;
    const auto seconds = static_cast<float>(t);
    float alpha = 1.0f;
    switch (kind)
    {
    case AnimationType::Static:
        break;
    case AnimationType::Wave:
        // The sine's negative half is clamped to 0, so a dot is dark for about 1.6 s of each 3.1 s
        // period. A box one sprite size further along runs 0.25 s ahead.
        alpha = std::sin(2.0f * seconds + (x + y) * 0.5f);
        break;
    case AnimationType::Random:
    {
        // glm's Perlin noise runs about -1..1; the dot wants it in 0..1.
        const float noise = (glm::perlin(glm::vec2{0.3f * seconds + x * 64.0f, y * 64.0f}) + 1.0f) * 0.5f;
        // Noise up to 0.4 gives 0 and noise from about 0.433 gives 1, with a short fade between:
        // 0.42 gives 0.6.
        alpha = (noise - 0.4f) * 30.0f;
        break;
    }
    case AnimationType::Snake:
    {
        // At t = 7.3 lit is 2, so columns 2, 7 and 12 brighten while the others fade. A step
        // closes 8 x dt of the gap, about 13 % at 60 frames a second.
        const int lit = static_cast<int>(std::floor(std::fmod(t, 5.0)));
        const float target = lit == indexX % 5 ? 1.0f : 0.0f;
        alpha = current + dt * (target - current) * 8.0f;
        break;
    }
    }
    return std::clamp(alpha, 0.0f, 1.0f);
}

void HiddenBoxDot::Update()
{
    engine::Object* dot = mark.Get();
    if (!dot || !dot->ActiveInHierarchy() || animation == AnimationType::Static) return;
    const engine::Time& clock = GetWorld().GetTime();
    // This counter serves the full-light phase alone; the blink itself runs on the world's clock,
    // which keeps the dots in phase whenever each was reset.
    time += clock.deltaTime;
    const engine::Vec3 at = GetObject().LocalPosition();
    const float alpha = DotAlpha(animation, time, clock.time, {at.x, at.y}, spriteSize, IndexX, DotColor().a,
                                 clock.deltaTime);
    SetDotColor({1.0f, 1.0f, 1.0f, alpha});
}

engine::Color HiddenBoxDot::DotColor() const
{
    const engine::Object* dot = mark.Get();
    const auto* sprite = dot ? dot->GetComponent<PelSprite>() : nullptr;
    return sprite ? sprite->Color() : engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
}

void HiddenBoxDot::SetDotColor(const engine::Color& color)
{
    engine::Object* dot = mark.Get();
    if (auto* sprite = dot ? dot->GetComponent<PelSprite>() : nullptr) sprite->SetColor(color);
    engine::Object* ring = rim.Get();
    if (auto* sprite = ring ? ring->GetComponent<PelSprite>() : nullptr)
        sprite->SetColor({rimColor.r, rimColor.g, rimColor.b, rimColor.a * color.a});
}

engine::Color HiddenBoxDot::RimColor() const
{
    const engine::Object* ring = rim.Get();
    const auto* sprite = ring ? ring->GetComponent<PelSprite>() : nullptr;
    return sprite ? sprite->Color() : engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
}

} // namespace pelluvia
