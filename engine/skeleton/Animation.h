#pragma once

#include <string>
#include <vector>

namespace engine
{

class Skeleton;
struct EventData;

// How a key moves on to the next one.
enum class CurveType
{
    Linear,
    Stepped, // holds the key's values until the next key
    Bezier,  // a cubic from (0, 0) over (cx1, cy1) and (cx2, cy2) to (1, 1), time across
};

// One key of a timeline: its time in seconds, up to four values (angle; x, y; r, g, b, a)
// and the curve to the next key.
struct KeyFrame
{
    float time = 0.0f;
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    CurveType curve = CurveType::Linear;
    float cx1 = 0.0f;
    float cy1 = 0.0f;
    float cx2 = 1.0f;
    float cy2 = 1.0f;

    // The share (0..1) of the way to the next key at `percent` (0..1) of the time between them.
    float Ease(float percent) const;
};

// A moment of an animation that tells the app something: its definition and the values
// keyed with it (the definition's, where the key gives none). The sound is the definition's:
// `audioPath` ("" for none), `volume` 0..1, `balance` -1..1. Each firing hands its listeners a
// copy of its own, which they may change (AnimationState::onEvent).
struct Event
{
    const EventData* data = nullptr;
    float time = 0.0f;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    std::string audioPath;
    float volume = 1.0f;
    float balance = 0.0f;
};

enum class TimelineKind
{
    Rotate,    // values[0]: degrees added to the bone's setup rotation
    Translate, // values[0..1]: added to the setup position, skeleton units (scaled at read)
    Scale,     // values[0..1]: times the setup scale
    Shear,     // values[0..1]: degrees added to the setup shear
    Color,     // values[0..3]: the slot's colour
    Attachment,
    DrawOrder,
    Event,
};

// The keys of one property of one bone or slot, in time order (keys of equal time allowed).
struct Timeline
{
    TimelineKind kind = TimelineKind::Rotate;
    int target = -1; // bone index (Rotate to Shear) or slot index (Color, Attachment)
    std::vector<KeyFrame> frames;
    // Attachment: per key the attachment name, "" for none.
    std::vector<std::string> names;
    // DrawOrder: per key the slot indexes in drawing order, empty for the setup order.
    std::vector<std::vector<int>> drawOrders;
    // Event: the events in time order (frames hold their times).
    std::vector<Event> events;
};

// A named set of timelines. Immutable once read; owned by the skeleton data.
class Animation final
{
public:
    std::string name;
    float duration = 0.0f; // seconds: the time of its last key
    std::vector<Timeline> timelines;

    // Poses `skeleton` at `time` (seconds, clamped into the keys): each keyed property moves
    // from its current value `alpha` of the way (0..1) to the keyed one; attachments and draw
    // order are set when alpha is at least 0.5. Events are not fired here.
    void Apply(Skeleton& skeleton, float time, float alpha) const;
    // Appends the events keyed after `from` up to and including `to` (seconds; `from`
    // included too when `includeFrom`), in time order; with to < from, those from `from`
    // (excluded unless includeFrom) down to `to` (included), latest first.
    void CollectEvents(float from, float to, bool includeFrom, std::vector<const Event*>& out) const;
};

} // namespace engine
