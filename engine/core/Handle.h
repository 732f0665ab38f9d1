#pragma once

#include "engine/core/Instance.h"

#include <type_traits>

namespace engine
{

// A weak, generation-checked reference to an object or component. Reads as absent
// (nullptr, false) once its target is destroyed; never dangles. Cheap to copy.
template <class T>
class Handle
{
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target)
    {
        if (target) slot = static_cast<const Instance*>(target)->Slot();
    }
    Handle(T& target) : Handle(&target) {}

    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : slot(other.RawSlot()) {}

    // The live target, or nullptr.
    T* Get() const
    {
        Instance* instance = Instance::Resolve(slot);
        return instance ? static_cast<T*>(instance) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { slot = {}; }

    InstanceSlot RawSlot() const { return slot; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.slot == b.slot; }

private:
    InstanceSlot slot;
};

} // namespace engine
