#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Component.h"

#include <string>

namespace pelluvia
{

// A developer test component: at start it loads the text resource "test" and shows it in the
// object's engine text through the Devanagari corrector. A missing resource shows nothing.
class TextWrapper final : public engine::Cloneable<TextWrapper, PelluviaBehaviour>
{
public:
    void Start() override;

    std::u16string text;
};

} // namespace pelluvia
