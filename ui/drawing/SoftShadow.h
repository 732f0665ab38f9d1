#pragma once

#include <string>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

// The soft shadow a panel lying over the page casts below its lower edge: darkest at the edge,
// clear at its foot and fading out towards both ends, in the page's warm dark brown, so that
// what passes under the panel reads as under it rather than cut. Scene units; main thread only.
class SoftShadow final
{
public:
    SoftShadow() = delete;

    // The shadow's height: 1.2 padding units.
    static float Height();
    // A new child `name` of parent (owned by it) showing the shadow on a quad `width` wide and
    // Height() high, centred on its origin: place it Height() / 2 below the panel's edge.
    static engine::Object& Create(engine::Object& parent, const std::string& name, float width);
};

} // namespace pelluvia
