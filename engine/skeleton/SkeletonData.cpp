/*
 * Looks up the parts of a read skeleton by name. SkeletonData's lookups scan a vector from the
 * front through IndexOf, directly or by way of Named, so among equal names the first one wins; a
 * skin searches the map of the given slot instead. The pointers returned belong to the data and
 * last only as long as it does.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine
{
namespace
{

template <class T>
int IndexOf(const std::vector<T>& items, std::string_view name)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

template <class T>
const T* Named(const std::vector<T>& items, std::string_view name)
{
    const int i = IndexOf(items, name);
    return i < 0 ? nullptr : &items[static_cast<std::size_t>(i)];
}

} // namespace

const Attachment* Skin::Find(int slot, std::string_view attachmentName) const
{
    // An index outside the vector, -1 included, gives null, so a failed FindSlot result can be
    // passed on without a test.
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) return nullptr;
    const auto& map = slots[static_cast<std::size_t>(slot)];
    // The map's std::less<> compares with a string_view directly, so no temporary string is made.
    const auto it = map.find(attachmentName);
    return it == map.end() ? nullptr : it->second.get();
}

std::vector<std::string> Skin::Names(int slot) const
{
    std::vector<std::string> names;
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) return names;
    for (const auto& [attachmentName, attachment] : slots[static_cast<std::size_t>(slot)])
        names.push_back(attachmentName);
    return names;
}

int SkeletonData::FindBone(std::string_view boneName) const
{
    return IndexOf(bones, boneName);
}
int SkeletonData::FindSlot(std::string_view slotName) const
{
    return IndexOf(slots, slotName);
}
const Skin* SkeletonData::FindSkin(std::string_view skinName) const
{
    return Named(skins, skinName);
}
const Skin* SkeletonData::DefaultSkin() const
{
    return Named(skins, "default");
}
const EventData* SkeletonData::FindEvent(std::string_view eventName) const
{
    return Named(events, eventName);
}
const Animation* SkeletonData::FindAnimation(std::string_view animationName) const
{
    return Named(animations, animationName);
}

} // namespace engine
