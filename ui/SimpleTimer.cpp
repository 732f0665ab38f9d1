/*
 * Takes the template store from the current world, so without a world neither way of making the
 * timer is open; the fallback adds just this component, without the look a template brings.
 */
#include "ui/SimpleTimer.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"

namespace pelluvia
{

engine::Object* SimpleTimer::CreateInstance(engine::Object* parentTrf)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    constexpr std::string_view path = "Prefabs/Common/prefSimpleTimer";
    engine::Templates& templates = world->GetOrAddSystem<engine::Templates>();
    if (templates.Has(path)) return templates.Instantiate(path, parentTrf);
    engine::Object& object = world->CreateObject("prefSimpleTimer", parentTrf);
    object.AddComponent<SimpleTimer>();
    return &object;
}

} // namespace pelluvia
