/*
 * Runs a skeleton's animation and turns its pose into triangles. Update calls Advance, which moves
 * the state's time on, writes the result into the skeleton and then recomputes the bones; Build
 * reads that pose and changes only its scratch buffer. The skeleton and the state are made
 * together, in Initialize or the copy constructor, so the methods test skeleton alone before using
 * either.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine
{

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Cloneable<SkeletonAnimation, Drawable>(other), timeScale(other.timeScale)
{
    if (!other.skeleton) return;
    skeleton = std::make_unique<Skeleton>(*other.skeleton);
    // The copied skeleton shares its data with the original, so its slots' attachment pointers
    // stay valid. The state is built anew, and its tracks are started again by animation name.
    state = std::make_unique<AnimationState>(skeleton->SharedData());
    state->timeScale = other.state->timeScale;
    state->defaultMix = other.state->defaultMix;
    for (int track = 0; track < other.state->TrackCount(); ++track)
    {
        const auto entry = other.state->GetCurrent(track);
        if (!entry) continue;
        const auto copy = state->SetAnimation(track, entry->GetAnimation().name, entry->loop);
        copy->trackTime = entry->trackTime;
        copy->timeScale = entry->timeScale;
        copy->delay = entry->delay;
    }
}

bool SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonData> data, std::string* error)
{
    if (!data)
    {
        const std::string why = "no skeleton data";
        Log::Warning("Skeleton on \"" + GetObject().Name() + "\" not made: " + why);
        if (error) *error = why;
        return false;
    }
    // Uses data before the next line moves from it; in the other order the skeleton could be given
    // null.
    skeleton = std::make_unique<Skeleton>(data);
    state = std::make_unique<AnimationState>(std::move(data));
    return true;
}

void SkeletonAnimation::Advance(float seconds)
{
    if (!skeleton) return;
    state->Update(seconds * timeScale);
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
}

void SkeletonAnimation::Update()
{
    Advance(GetWorld().GetTime().deltaTime);
}

Color SkeletonAnimation::GetColor() const
{
    return skeleton ? skeleton->color : Color{};
}

void SkeletonAnimation::SetColor(const Color& value)
{
    // The colour lives in the skeleton, so a value set before Initialize is dropped, and another
    // Initialize starts again from white.
    if (skeleton) skeleton->color = value;
}

void SkeletonAnimation::Build(DrawBuilder& out) const
{
    if (!skeleton) return;
    const Color tint = material ? material->color : Color{};
    const SkeletonData& data = skeleton->Data();
    for (const int s : skeleton->DrawOrder())
    {
        const engine::Slot& shownSlot = skeleton->slots[static_cast<std::size_t>(s)];
        const Attachment* a = shownSlot.attachment;
        if (!a || a->kind == AttachmentKind::BoundingBox || !a->page) continue;
        const Color c{skeleton->color.r * shownSlot.color.r * a->color.r * tint.r,
                      skeleton->color.g * shownSlot.color.g * a->color.g * tint.g,
                      skeleton->color.b * shownSlot.color.b * a->color.b * tint.b,
                      skeleton->color.a * shownSlot.color.a * a->color.a * tint.a};
        // Skips the slot before its vertices are computed. One zero factor is enough, while 0.5 in
        // two of them gives 0.25 and still draws.
        if (c.a <= 0.0f) continue;
        const Color32 color = Color32::From(c);
        DrawState drawState = DrawState::FromMaterial(material.get(), a->page->texture.get());
        if (data.slots[static_cast<std::size_t>(s)].blend == SlotBlend::Additive)
            drawState.blend = BlendMode::Additive;
        out.SetState(drawState);
        skeleton->ComputeWorldVertices(s, *a, scratch);
        if (a->kind == AttachmentKind::Region)
        {
            // Two triangles sharing the edge from corner 0 to corner 2, which needs the four
            // corners in order around the outline.
            static constexpr unsigned quad[6] = {0, 1, 2, 0, 2, 3};
            out.Triangles(out.Vertices(scratch, a->cornerUvs, color), quad);
            continue;
        }
        out.Triangles(out.Vertices(scratch, a->uvs, color), a->triangles);
    }
}

} // namespace engine
