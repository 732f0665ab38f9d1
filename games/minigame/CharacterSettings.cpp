/*
 * Caches the object and its box collider's height at start; without a collider hightObj keeps its
 * value.
 */
#include "games/minigame/CharacterSettings.h"

#include "engine/physics/BoxCollider.h"

namespace pelluvia::Korvel2d
{

void CharacterSettings::Start()
{
    tr = &GetObject();
    if (auto* box = GetObject().GetComponentInChildren<engine::BoxCollider>()) hightObj = box->size.y;
}

} // namespace pelluvia::Korvel2d
