#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"

#include <memory>

namespace engine
{
class Material;
class Texture;
} // namespace engine

namespace pelluvia
{

// Makes its object a flat picture: a quad mesh with a copy of a given material.
class createSprite final : public engine::Cloneable<createSprite, PelluviaBehaviour>
{
public:
    // A quad of Size (scene units) centred on the object, drawn with a copy of cusMat (the
    // default material when none is given) showing texIn; the object's mesh renderer is added
    // when missing.
    void setCircSprite(engine::Vec2 Size, std::shared_ptr<engine::Texture> texIn,
                       const std::shared_ptr<engine::Material>& cusMat);
};

} // namespace pelluvia
