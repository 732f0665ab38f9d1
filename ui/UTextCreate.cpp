/*
 * Hands back the PelText it adds as a plain IPelText, so callers depend on the interface and not
 * on the back end's type.
 */
#include "ui/UTextCreate.h"

#include "ui/PelText.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace pelluvia
{

IPelText* UTextCreate::CreateUiTextGO(engine::Object* parent, std::string name, bool)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject(std::move(name), parent);
    object.SetLocalPosition({0.0f, 0.0f, -1.0f});
    return &object.AddComponent<PelText>();
}

} // namespace pelluvia
