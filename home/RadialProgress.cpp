#include "home/RadialProgress.h"

#include "app/Dbg.h"
#include "tasks/toolkit/SpriteWithMask.h"
#include "tasks/toolkit/TaskUtils.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace pelluvia
{

namespace
{
constexpr std::string_view fillProperty = "_FillAmount";
constexpr std::string_view ringTexture = "Textures/stroke_128x128";
// The ring's diameter against the card's side less one padding unit, and the dark disc behind
// it against the ring's diameter (the texture's stroke runs along its edge). A badge over a
// third of the card darkened most of a big card's picture, read as a failed lesson.
constexpr float ringShare = 0.34f;
constexpr float badgeShare = 1.25f;
constexpr engine::Color arcColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color trackColor{1.0f, 1.0f, 1.0f, 0.3f};
constexpr engine::Color badgeColor{0.0f, 0.0f, 0.0f, 0.5f};
} // namespace

void RadialProgress::Awake()
{
    const engine::Object* parent = GetObject().Parent();
    const auto* collider = parent ? parent->GetComponent<engine::BoxCollider>() : nullptr;
    if (!collider)
    {
        Dbg::LogWarning("Can't get parent size, parent BoxCollider = null");
        return;
    }
    size = {collider->size.x, collider->size.y};
}

void RadialProgress::SetSize(engine::Vec2 value)
{
    if (value.x * value.x + value.y * value.y < 1e-10f) return;
    size = value;
}

bool RadialProgress::IsShown() const
{
    return GetObject().ActiveSelf();
}

float RadialProgress::FillAmount() const
{
    return mat ? mat->GetFloat(fillProperty, 1.0f) : -1.0f;
}

void RadialProgress::SetFillAmount(float value)
{
    if (!timerEnable || !mat) return;
    mat->SetFloat(fillProperty, std::clamp(value, 0.0f, 1.0f));
}

void RadialProgress::UpdateProgress(float progress)
{
    if (progress < 0.0f || progress >= 100.0f)
    {
        TimerStop();
        return;
    }
    if (!GetObject().ActiveSelf()) GetObject().SetActive(true);
    if (!bStarted && timerIsUsed) InitProgress();
    if (progress == currentProgress) return;
    currentProgress = progress;
    SetFillAmount(progress / 100.0f);
    if (progress >= 10.0f)
    {
        i = 0.0f;
        timerEnable = true;
    }
}

void RadialProgress::InitProgress()
{
    if (size.x * size.x + size.y * size.y < 1e-10f)
    {
        Dbg::LogWarning("Can't Init progress, setteing size = 0");
        return;
    }
    CreateRadialProgress(size);
    bStarted = true;
    rate = 1.0f / timeToComplete;
    i = 0.0f;
    timerEnable = true;
    SetFillAmount(0.0f);
}

void RadialProgress::CreateRadialProgress(engine::Vec2 ringSize)
{
    // A round badge in the middle of the card, its white arc growing with the download: a dark
    // sheet over the whole picture, growing as a wedge, read as a broken or locked card.
    engine::Object& ring = GetObject();
    const float side = ringShare * (std::min(ringSize.x, ringSize.y) - padding);
    const std::shared_ptr<engine::Texture> stroke = SpriteWithMask::LoadTexture(ringTexture);
    TaskUtils::CreateSpriteQuad(stroke, {side, side}, &ring, "RadialFill");
    ring.SetLocalScale(engine::Vec3(1.0f));
    ring.SetLocalPosition({0.0f, 0.0f, -0.07f * padding});
    const auto part = [&](const char* name, std::shared_ptr<engine::Texture> texture, float diameter,
                          float roundEdges, engine::Color tint, float z)
    {
        engine::Object& object = GetWorld().CreateObject(name, &ring);
        TaskUtils::CreateSpriteQuadRounded(std::move(texture), {diameter, diameter}, &object, {}, roundEdges);
        object.SetLocalPosition({0.0f, 0.0f, z});
        if (auto* renderer = object.GetComponent<engine::MeshRenderer>(); renderer && renderer->material)
            renderer->material->color = tint;
    };
    part("RingBack", nullptr, badgeShare * side, 1.0f, badgeColor, 0.02f * padding);
    part("RingTrack", stroke, side, 0.0f, trackColor, 0.01f * padding);
    auto* renderer = ring.GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->material) return;
    mat = renderer->material;
    // The fill grows counter-clockwise from the top, as the hands of a clock run back.
    mat->SetFloat("_FillOrigin", 0.0f);
    mat->SetFloat("_FillClockwise", 0.0f);
    if (color.r == 0.0f && color.g == 0.0f && color.b == 0.0f && color.a == 0.0f) color = arcColor;
    mat->color = color;
}

void RadialProgress::TimerStop()
{
    timerEnable = false;
    rate = 1.0f / timeToComplete;
    GetObject().SetActive(false);
}

void RadialProgress::Update()
{
    if (!timerEnable || i >= 1.0f || !timerIsUsed) return;
    const float dt = GetWorld().GetTime().deltaTime;
    i += dt * rate;
    if (rate > 0.002f && i > 0.01f) rate -= 0.001f;
    const float fill = FillAmount();
    if (fill < creepCap) SetFillAmount(fill + dt * rate);
}

} // namespace pelluvia
