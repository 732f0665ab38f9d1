#pragma once

namespace engine
{
class Object;
}

namespace pelluvia
{

// Adds the box collider of a collection's plain sprite, so that the sprite code includes no
// physics header.
class CollectionCollider final
{
public:
    CollectionCollider() = delete;

    // A flat box of width x height local units.
    static void AddBox(engine::Object& object, float width, float height);
};

} // namespace pelluvia
