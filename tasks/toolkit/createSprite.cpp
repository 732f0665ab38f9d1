/*
 * Turns an object into a textured quad; a further call reuses the renderer and replaces its mesh
 * and material.
 */
#include "tasks/toolkit/createSprite.h"

#include "tasks/toolkit/TaskUtils.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace pelluvia
{

void createSprite::setCircSprite(engine::Vec2 Size, std::shared_ptr<engine::Texture> texIn,
                                 const std::shared_ptr<engine::Material>& cusMat)
{
    auto* renderer = GetObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = &GetObject().AddComponent<engine::MeshRenderer>();
    renderer->mesh = TaskUtils::BuildQuad(Size.x, Size.y);
    // The texture goes onto a copy, since setting it on cusMat itself would change everything else
    // drawn with that material.
    auto material =
        cusMat ? std::make_shared<engine::Material>(*cusMat) : std::make_shared<engine::Material>();
    material->mainTexture = std::move(texIn);
    renderer->material = std::move(material);
}

} // namespace pelluvia
