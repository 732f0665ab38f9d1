#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

// The app's one text interface; every screen shows texts through it, whatever the back end.
// Sizes are scene units; font sizes are layout units (an em of N units).
class IPelText
{
public:
    virtual ~IPelText() = default;

    virtual std::u16string Text() const = 0;
    virtual void SetText(std::u16string_view text) = 0;
    virtual void SetText(std::string_view utf8) = 0;
    virtual engine::Color Color() const = 0;
    virtual void SetColor(const engine::Color& color) = 0;
    // The box the text wraps and fits into.
    virtual void SetTextContainerSize(engine::Vec2 size) = 0;
    virtual engine::Vec2 TextContainerSize() const = 0;
    // One fixed size.
    virtual void FontSize(float size) = 0;
    // Auto-fit between max and min.
    virtual void FontSize(float max, float min) = 0;
    // The point of the container (0..1 from its lower-left corner) at the object's origin.
    virtual void SetPivot(engine::Vec2 pivot) = 0;
    virtual engine::Object& Object() const = 0;
};

} // namespace pelluvia
