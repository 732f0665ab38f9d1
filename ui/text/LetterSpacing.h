#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Component.h"

namespace pelluvia
{

// The letter-spacing effect of a text object: while on, `spacing` (engine layout units) is
// added to every character's advance. Plain data; the text object applies it.
class LetterSpacing final : public engine::Cloneable<LetterSpacing, PelluviaBehaviour>
{
public:
    float spacing = 0.0f;
    bool useSpacing = false;

    float Applied() const { return useSpacing ? spacing : 0.0f; }
};

} // namespace pelluvia
