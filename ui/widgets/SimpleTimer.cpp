/*
 * Puts a ring spinner in the scene and turns it from the physics step. CreateInstance makes the
 * object, Init sets up its ring, and from then on FixedUpdate feeds the ring a progress that runs
 * from 0 to 100 and starts over.
 */
#include "ui/widgets/SimpleTimer.h"

#include "app/PelluviaController.h"
#include "ui/widgets/CircleTimerScript.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Templates.h"

namespace pelluvia
{

engine::Object& SimpleTimer::BuildTemplate(engine::World& world, engine::Object* parent)
{
    engine::Object& object = world.CreateObject("prefSimpleTimer", parent);
    // The collider only sizes the ring; the spinner takes no taps.
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.size = {40.0f, 40.0f, 0.0f};
    box.SetEnabled(false);
    object.AddComponent<CircleTimerScript>();
    object.AddComponent<SimpleTimer>();
    return object;
}

engine::Object* SimpleTimer::CreateInstance(engine::Object* parentTrf)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    constexpr std::string_view path = "Prefabs/Common/prefSimpleTimer";
    engine::Templates& templates = world->GetOrAddSystem<engine::Templates>();
    engine::Object* object =
        templates.Has(path) ? templates.Instantiate(path, parentTrf) : &BuildTemplate(*world, parentTrf);
    if (!object) return nullptr;
    // A registered template may come without the component, so it is added here before Init needs
    // it.
    SimpleTimer* timer = object->GetComponent<SimpleTimer>();
    if (!timer) timer = &object->AddComponent<SimpleTimer>();
    timer->Init();
    const float p = PelluviaController::padding;
    object->SetLocalPosition({0.0f, 0.0f, parentTrf ? -p : PelluviaController::messagePosZ - p});
    return object;
}

void SimpleTimer::Init()
{
    CircleTimerScript* circle = GetObject().GetComponent<CircleTimerScript>();
    if (!circle) circle = &GetObject().AddComponent<CircleTimerScript>();
    circleTimerScript = circle;
    circle->SetShowMode(false, false, 1.0f, 16.0f, engine::Color(0.0f, 0.0f, 0.0f, 0.0f), 35.0f);
}

void SimpleTimer::FixedUpdate()
{
    // The ring is held by a handle: once it is gone the drawing is skipped and the count runs on.
    if (CircleTimerScript* circle = circleTimerScript.Get())
        circle->UpdateSector(static_cast<float>(progress));
    progress += 2;
    // 100 itself is still drawn before the return to 0, so a round takes 51 steps: 0, 2, 4 and on
    // to 100.
    if (progress > 100) progress = 0;
}

} // namespace pelluvia
