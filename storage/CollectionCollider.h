#pragma once

namespace engine
{
class Object;
}

namespace pelluvia
{

// Adds the box collider of a collection's plain sprite. Kept apart from the sprite code: the
// physics and render headers of the engine cannot yet be included in one file.
class CollectionCollider final
{
public:
    CollectionCollider() = delete;

    // A flat box of width x height local units.
    static void AddBox(engine::Object& object, float width, float height);
};

} // namespace pelluvia
