/*
 * Gives every instance a slot in one process-wide table when it is constructed and takes the slot
 * back on destruction or earlier. Freed slots are reused, so a lookup compares the stored
 * generation with the one in the id to tell the present occupant from a former one.
 */
#include "engine/core/Instance.h"

#include <vector>

namespace engine
{
namespace
{
struct SlotEntry
{
    Instance* instance = nullptr;
    std::uint32_t generation = 1;
};

struct SlotTable
{
    std::vector<SlotEntry> entries{SlotEntry{}}; // index 0 is never used: a default slot is absent
    std::vector<std::uint32_t> freeList;
    int nextInstanceId = 1;
};

SlotTable& Table()
{
    static SlotTable table;
    return table;
}
} // namespace

Instance::Instance()
{
    auto& table = Table();
    std::uint32_t index;
    if (!table.freeList.empty())
    {
        index = table.freeList.back();
        table.freeList.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(table.entries.size());
        table.entries.emplace_back();
    }
    table.entries[index].instance = this;
    slot = {index, table.entries[index].generation};
    instanceId = table.nextInstanceId++;
}

Instance::~Instance()
{
    ReleaseSlot();
}

void Instance::ReleaseSlot()
{
    // Index 0 means already released, so the destructor does nothing after an early release.
    if (slot.index == 0) return;
    auto& table = Table();
    auto& entry = table.entries[slot.index];
    entry.instance = nullptr;
    // Slot 5 at generation 1 moves to 2 here, so an id {5, 1} kept elsewhere fails the comparison
    // in Resolve.
    ++entry.generation;
    table.freeList.push_back(slot.index);
    slot = {};
}

Instance* Instance::Resolve(InstanceSlot id)
{
    auto& table = Table();
    if (id.index == 0 || id.index >= table.entries.size()) return nullptr;
    const auto& entry = table.entries[id.index];
    return entry.generation == id.generation ? entry.instance : nullptr;
}

} // namespace engine
