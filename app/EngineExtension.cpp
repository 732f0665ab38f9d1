/*
 * Wraps engine lookups, destruction, casing and camera geometry, accepting null where an object or
 * component may be absent.
 */
#include "app/EngineExtension.h"

#include "app/CoreSettings.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/Culture.h"

namespace pelluvia
{

engine::Object* EngineExtension::GetChildByName(const engine::Object* parentObj,
                                                std::string_view searchString)
{
    return parentObj ? parentObj->FindChild(searchString) : nullptr;
}

void EngineExtension::SmartDestroy(engine::Object* object)
{
    if (object) object->GetWorld().Destroy(*object);
}

void EngineExtension::SmartDestroy(engine::Component* component)
{
    if (component) component->GetWorld().Destroy(*component);
}

std::u16string EngineExtension::ToUpperS(std::u16string_view text)
{
    if (text.empty()) return {};
    // The language must match the short code exactly. Turkish needs its own rules because its
    // small dotted i has a dotted capital. Other languages use cultureInfo, which is empty until
    // the app texts are set.
    const std::string language = CoreSettings::language;
    const std::string culture =
        language == "tr" ? "tr-TR" : (language == "ro" ? "ro-RO" : CoreSettings::state.cultureInfo);
    return engine::Culture::ToUpper(text, culture);
}

float EngineExtension::GetCameraArea(const engine::Camera& camera)
{
    const engine::Screen& screen = camera.GetWorld().GetScreen();
    // Opposite screen corners are projected to the near plane and only x and y are compared:
    // corners (-8, -4.5) and (8, 4.5) give 16 * 9 = 144.
    const engine::Vec3 lowerLeft = camera.ScreenToWorldPoint({0.0f, 0.0f, camera.nearClip});
    const engine::Vec3 upperRight = camera.ScreenToWorldPoint(
        {static_cast<float>(screen.width), static_cast<float>(screen.height), camera.nearClip});
    return (upperRight.x - lowerLeft.x) * (upperRight.y - lowerLeft.y);
}

} // namespace pelluvia
