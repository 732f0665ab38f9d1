#pragma once

#include "engine/core/Math.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// A bone's setup pose relative to its parent: position in skeleton units, angles in degrees
// (counter-clockwise), scale factors.
struct BoneData
{
    std::string name;
    int parent = -1; // index into SkeletonData::bones, -1 for a root
    float length = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f;
    float shearY = 0.0f;
};

enum class SlotBlend
{
    Normal,
    Additive,
};

// A place in the drawing order, on a bone, that shows one attachment at a time.
struct SlotData
{
    std::string name;
    int bone = 0;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string attachment; // shown in the setup pose; "" for none
    SlotBlend blend = SlotBlend::Normal;
};

// An event's definition: its values unless a key gives others. `audioPath` names a sound
// file ("" for none), `volume` 0..1 and `balance` -1..1 are for that sound.
struct EventData
{
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    std::string audioPath;
    float volume = 1.0f;
    float balance = 0.0f;
};

// The attachments a skin offers, by slot index and attachment name.
struct Skin
{
    using SlotAttachments = std::map<std::string, std::shared_ptr<const Attachment>, std::less<>>;

    std::string name;
    std::vector<SlotAttachments> slots; // one per slot of the skeleton data

    const Attachment* Find(int slot, std::string_view attachmentName) const;
    // The attachment names for `slot`, in name order.
    std::vector<std::string> Names(int slot) const;
};

// Everything read from one skeleton document: bones (parents before children), slots in
// setup drawing order, skins, event definitions and animations in document order. Immutable
// once read and shared by every skeleton made from it; it keeps its atlas alive.
class SkeletonData final
{
public:
    std::string name;
    float width = 0.0f; // the document's own bounds, scaled; informational
    float height = 0.0f;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins; // "default" first when there is one
    std::vector<EventData> events;
    std::vector<Animation> animations;
    std::shared_ptr<const Atlas> atlas;

    // Indexes, or -1; null when there is none of that name.
    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    const Skin* FindSkin(std::string_view skinName) const;
    const Skin* DefaultSkin() const;
    const EventData* FindEvent(std::string_view eventName) const;
    const Animation* FindAnimation(std::string_view animationName) const;
};

} // namespace engine
