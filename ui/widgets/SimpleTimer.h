#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"

namespace engine
{
class Object;
class World;
} // namespace engine

namespace pelluvia
{

class CircleTimerScript;

// The small busy spinner: a circular timer on the same object whose orange sector grows,
// shrinks and turns without end, one step of 2 % per physics step. The caller destroys the
// object to hide it.
class SimpleTimer final : public PelluviaBehaviour
{
public:
    // The template "Prefabs/Common/prefSimpleTimer" (the default one below when none is
    // registered), set up and placed: under the parent at (0, 0, -padding), or without one at
    // (0, 0, messagePosZ - padding), in front of messages. Null without a world.
    static engine::Object* CreateInstance(engine::Object* parentTrf = nullptr);
    // A 40 x 40 object "prefSimpleTimer" with a SimpleTimer and a CircleTimerScript.
    static engine::Object& BuildTemplate(engine::World& world, engine::Object* parent);

    // Takes the circular timer of the object and makes it an orange sector ring.
    void Init();
    int Progress() const { return progress; }

    void FixedUpdate() override;

private:
    engine::Handle<CircleTimerScript> circleTimerScript;
    int progress = 0;
};

} // namespace pelluvia
