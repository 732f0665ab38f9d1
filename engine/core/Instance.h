#pragma once

#include <cstdint>

namespace engine
{

// Identity of a live engine instance: a slot index plus the generation the slot had when
// the instance was registered. A destroyed instance's slot gets a new generation, so an
// old id never resolves again.
struct InstanceSlot
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    // Index and generation packed into one value, for maps keyed by instance.
    std::uint64_t Key() const { return (static_cast<std::uint64_t>(index) << 32) | generation; }

    friend bool operator==(const InstanceSlot&, const InstanceSlot&) = default;
};

// Base of objects and components: registers itself in the process-wide slot table so
// that weak handles can check liveness in O(1). Main thread only.
class Instance
{
public:
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Unique for the life of the process, never reused; positive.
    int GetInstanceID() const { return instanceId; }
    InstanceSlot Slot() const { return slot; }

    // Resolves a slot to its live instance, or nullptr once that instance is gone.
    static Instance* Resolve(InstanceSlot slot);

protected:
    Instance();
    virtual ~Instance();

    // Releases the slot early, so handles read as absent while teardown continues.
    void ReleaseSlot();

private:
    InstanceSlot slot;
    int instanceId = 0;
};

} // namespace engine
