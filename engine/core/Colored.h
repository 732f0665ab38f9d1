#pragma once

#include "engine/core/Math.h"

namespace engine
{

// Anything with a tint that colour and alpha tweens can drive (sprites, texts, materials).
class Colored
{
public:
    virtual ~Colored() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

} // namespace engine
