#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine
{
class Material;
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

// A picture item of an object template: at creation it gives its mesh renderer its own copy of
// the template's customMaterial (cusMaterial), so that items copied from one template show
// their own textures. A copy takes the settings but not the original's material copy or
// contours.
class roundedSprite final : public engine::Cloneable<roundedSprite, PelluviaBehaviour>
{
public:
    std::unique_ptr<engine::Component> Clone() const override;

    // Shows texIn on the material copy; Size is not used.
    void setTexture(engine::Vec2 Size, std::shared_ptr<engine::Texture> texIn);
    // Shows or hides the selection contour's mesh renderer.
    void SelectButton(bool value);
    // Always (0, 0).
    engine::Vec2 GetSize() const { return {0.0f, 0.0f}; }

    std::shared_ptr<engine::Material> customMaterial;
    engine::Handle<engine::Object> contur;
    engine::Handle<engine::Object> conturSel;
    std::string short_text;
    std::string answer_text;
    std::shared_ptr<engine::Material> cusMaterial;
    bool isSelect = false;

protected:
    void Awake() override;
};

} // namespace pelluvia
