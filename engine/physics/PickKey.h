#pragma once

#include "engine/core/Object.h"
#include "engine/physics/QueryFilter.h"

#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine
{

// Everything a pointer pick reads, written as bytes (PointerDispatch): the ray and, for every
// collider a query accepts, in query order, its address, its object's address and transform, its
// class and its shape (Collider::WriteShapeKey). Two equal keys pick the same collider, so the
// pointer is not picked again while the key stands. Reused from frame to frame; main thread only.
class PickKey final
{
public:
    // Plain values (numbers, pointers, glm vectors and matrices): their bytes.
    template <class T>
    void Add(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* from = reinterpret_cast<const std::byte*>(&value);
        bytes.insert(bytes.end(), from, from + sizeof value);
    }
    template <class T>
    void AddRange(std::span<const T> values)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Add(values.size());
        const auto* from = reinterpret_cast<const std::byte*>(values.data());
        bytes.insert(bytes.end(), from, from + values.size_bytes());
    }

    // Each of `colliders` that `filter` accepts, then an end mark; false as soon as one cannot
    // write its shape (the key then tells nothing).
    template <class C>
    bool AddColliders(std::span<C* const> colliders, const QueryFilter& filter)
    {
        for (const C* collider : colliders)
        {
            if (!filter.Accepts(*collider)) continue;
            const Object& object = collider->GetObject();
            Add(static_cast<const void*>(collider));
            Add(&object);
            Add(object.LocalToWorldMatrix());
            Add(&typeid(*collider));
            if (!collider->WriteShapeKey(*this)) return false;
        }
        // No collider lies at address 0, so the mark never reads as one.
        Add(static_cast<const void*>(nullptr));
        return true;
    }

    void Clear() { bytes.clear(); }
    friend bool operator==(const PickKey&, const PickKey&) = default;

private:
    std::vector<std::byte> bytes;
};

} // namespace engine
