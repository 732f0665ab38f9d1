/*
 * Samples timelines at a given time and blends the results into a skeleton's bones, slots and draw
 * order. For numeric properties ValuesAt finds the current key with KeyAt and moves towards the
 * next by the share KeyFrame::Ease returns; attachments and draw orders take the key from KeyAt as
 * it stands. Before a timeline's first key Apply leaves its property as it is. CollectEvents works
 * apart from posing and reads only the event lists.
 */
#include "engine/skeleton/Animation.h"

#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine
{
namespace
{

// The cubic from 0 over p1 and p2 to 1 at t (0..1); the terms of the end points 0 and 1 are
// left out, not multiplied, as this runs some twenty times per key and frame.
float Cubic(float p1, float p2, float t)
{
    const float u = 1.0f - t;
    return 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t;
}

// The angle in (-180, 180] that turns `from` to `to` the short way.
float ShortTurn(float from, float to)
{
    // fmod keeps the sign of the difference and stays within 360 either way, so one correction is
    // enough: from 350 to 10 gives -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// The index of the last key at or before `time`, or -1 before the first.
int KeyAt(const std::vector<KeyFrame>& frames, float time)
{
    // Finds the first key later than `time`, so among keys of equal time the last one counts: keys
    // at 0, 1, 1, 2 and time 1 give index 2.
    const auto it = std::upper_bound(frames.begin(), frames.end(), time,
                                     [](float t, const KeyFrame& f) { return t < f.time; });
    return static_cast<int>(it - frames.begin()) - 1;
}

// The timeline's values at `time` into `out`; false before its first key.
bool ValuesAt(const Timeline& timeline, float time, int count, float* out)
{
    const int i = KeyAt(timeline.frames, time);
    if (i < 0) return false;
    const KeyFrame& key = timeline.frames[static_cast<std::size_t>(i)];
    // The last key has no next one to ease towards, so its values hold from there on.
    if (static_cast<std::size_t>(i) + 1 == timeline.frames.size())
    {
        std::copy(key.values, key.values + count, out);
        return true;
    }
    const KeyFrame& next = timeline.frames[static_cast<std::size_t>(i) + 1];
    const float span = next.time - key.time;
    const float share = key.Ease(span > 0.0f ? (time - key.time) / span : 1.0f);
    for (int v = 0; v < count; ++v)
        out[v] = key.values[v] + (next.values[v] - key.values[v]) * share;
    return true;
}

} // namespace

float KeyFrame::Ease(float percent) const
{
    percent = std::clamp(percent, 0.0f, 1.0f);
    switch (curve)
    {
    case CurveType::Linear:
        return percent;
    case CurveType::Stepped:
        // A share of 0 keeps this key's values until KeyAt reaches the next key.
        return 0.0f;
    case CurveType::Bezier:
        break;
    }
    // The curve's parameter at which its time is `percent`: bisection, as time grows with the
    // parameter when both control times lie in 0..1 (the reader clamps them there).
    float lo = 0.0f, hi = 1.0f, t = percent;
    // The first guess is `percent` itself. Each further round halves the interval, so 24 rounds
    // narrow it to about 6e-8, near float precision; most of the time the tolerance test can end
    // the search sooner.
    for (int i = 0; i < 24; ++i)
    {
        const float x = Cubic(cx1, cx2, t);
        if (std::abs(x - percent) < 1e-6f) break;
        if (x < percent)
            lo = t;
        else
            hi = t;
        t = (lo + hi) / 2.0f;
    }
    return Cubic(cy1, cy2, t);
}

void Animation::Apply(Skeleton& skeleton, float time, float alpha) const
{
    const SkeletonData& data = skeleton.Data();
    float v[4];
    for (const Timeline& timeline : timelines)
    {
        switch (timeline.kind)
        {
        case TimelineKind::Rotate:
        {
            // The break leaves the switch, not the loop, so the timelines after this one still
            // apply.
            if (!ValuesAt(timeline, time, 1, v)) break;
            Bone& bone = skeleton.bones[static_cast<std::size_t>(timeline.target)];
            const float target = data.bones[static_cast<std::size_t>(timeline.target)].rotation + v[0];
            // Full alpha stores the target exactly; below that the bone turns the short way: from
            // 170 to -170 at alpha 0.5 it turns by 10, to 180.
            bone.rotation = alpha >= 1.0f ? target : bone.rotation + ShortTurn(bone.rotation, target) * alpha;
            break;
        }
        case TimelineKind::Translate:
        case TimelineKind::Scale:
        case TimelineKind::Shear:
        {
            if (!ValuesAt(timeline, time, 2, v)) break;
            Bone& bone = skeleton.bones[static_cast<std::size_t>(timeline.target)];
            const BoneData& setup = data.bones[static_cast<std::size_t>(timeline.target)];
            // px and py select the pair of bone fields that the shared blend below moves, with
            // translation as the default. Scale multiplies the setup value while the others add to
            // it: setup scale 2 with key 1.5 aims at 3, and a bone now at 1 reaches 2 at alpha
            // 0.5.
            float* px = &bone.x;
            float* py = &bone.y;
            float tx = setup.x + v[0], ty = setup.y + v[1];
            if (timeline.kind == TimelineKind::Scale)
            {
                px = &bone.scaleX;
                py = &bone.scaleY;
                tx = setup.scaleX * v[0];
                ty = setup.scaleY * v[1];
            }
            else if (timeline.kind == TimelineKind::Shear)
            {
                px = &bone.shearX;
                py = &bone.shearY;
                tx = setup.shearX + v[0];
                ty = setup.shearY + v[1];
            }
            *px += (tx - *px) * alpha;
            *py += (ty - *py) * alpha;
            break;
        }
        case TimelineKind::Color:
        {
            if (!ValuesAt(timeline, time, 4, v)) break;
            // Colour keys are absolute: unlike the bone properties, they are not combined with a
            // setup value.
            Color& c = skeleton.slots[static_cast<std::size_t>(timeline.target)].color;
            c.r += (v[0] - c.r) * alpha;
            c.g += (v[1] - c.g) * alpha;
            c.b += (v[2] - c.b) * alpha;
            c.a += (v[3] - c.a) * alpha;
            break;
        }
        case TimelineKind::Attachment:
        {
            // `names` runs parallel to `frames`, so the index of the key is also the index of its
            // name.
            const int i = KeyAt(timeline.frames, time);
            if (i < 0 || alpha < 0.5f) break;
            const std::string& n = timeline.names[static_cast<std::size_t>(i)];
            skeleton.slots[static_cast<std::size_t>(timeline.target)].attachment =
                n.empty() ? nullptr : skeleton.GetAttachment(timeline.target, n);
            break;
        }
        case TimelineKind::DrawOrder:
        {
            const int i = KeyAt(timeline.frames, time);
            if (i < 0 || alpha < 0.5f) break;
            const std::vector<int>& order = timeline.drawOrders[static_cast<std::size_t>(i)];
            if (!order.empty())
            {
                skeleton.SetDrawOrder(order);
                break;
            }
            // The setup order is the slot indexes counted up from 0, one for each slot of the
            // skeleton.
            std::vector<int> setup(skeleton.slots.size());
            std::iota(setup.begin(), setup.end(), 0);
            skeleton.SetDrawOrder(setup);
            break;
        }
        case TimelineKind::Event:
            break;
        }
    }
}

// The pointers appended refer into the timelines' own event lists, so they last only as long as
// those lists stay unchanged.
void Animation::CollectEvents(float from, float to, bool includeFrom, std::vector<const Event*>& out) const
{
    for (const Timeline& timeline : timelines)
    {
        if (timeline.kind != TimelineKind::Event) continue;
        if (to >= from)
        {
            // Leaving out `from` lets successive calls share a boundary: 0 to 0.5 and then 0.5 to
            // 1 report an event at 0.5 once, in the first call. An event exactly at the start of
            // playback needs includeFrom.
            for (const Event& e : timeline.events)
                if ((e.time > from || (includeFrom && e.time == from)) && e.time <= to) out.push_back(&e);
        }
        else
        {
            // Walks the list backwards to give the latest first: from 1 down to 0.5 reports 0.8,
            // then 0.5, and an event at 1 only with includeFrom.
            for (auto it = timeline.events.rbegin(); it != timeline.events.rend(); ++it)
                if ((it->time < from || (includeFrom && it->time == from)) && it->time >= to)
                    out.push_back(&*it);
        }
    }
}

} // namespace engine
