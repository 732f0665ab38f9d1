/*
 * Moves its object to the right frame by frame and stops the emitter past the edge. The position
 * is kept in pos, which Update advances and StartHorizontalEmission resets.
 */
#include "tasks/toolkit/ParticlesHandler.h"

#include "app/PelluviaController.h"
#include "tasks/toolkit/CustomParticles.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace pelluvia
{

void ParticlesHandler::Awake()
{
    emitter = GetObject().GetComponentInChildren<CustomParticles>(true);
    halfScreenWidth = PelluviaController::ScreenWidth / 2.0f;
}

void ParticlesHandler::StartHorizontalEmission(float posY)
{
    pos = {0.0f, posY, GetObject().Position().z};
    GetObject().SetPosition(pos);
    if (CustomParticles* particles = emitter.Get()) particles->Play();
}

void ParticlesHandler::Update()
{
    // A frame of 0.02 s moves it 8 units; pos.x keeps growing past the edge.
    pos.x += 400.0f * GetWorld().GetTime().deltaTime;
    if (pos.x <= halfScreenWidth)
        GetObject().SetPosition(pos);
    else if (CustomParticles* particles = emitter.Get())
        particles->Stop();
}

} // namespace pelluvia
