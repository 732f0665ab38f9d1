/*
 * Looks up the text component of an engine object and measures where a text's ink lies. The
 * lookups answer null instead of failing, and FindIn passes its search result straight to Of, so a
 * missing child needs no check of its own. Both ink spans share one helper that reads the current
 * layout and differ only in the axis.
 */
#include "ui/text/IPelText.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Text.h"

#include <cmath>
#include <limits>

namespace pelluvia
{

IPelText* IPelText::Of(const engine::Object* object)
{
    return object ? object->GetComponent<IPelText>() : nullptr;
}

IPelText* IPelText::Of(const engine::Handle<engine::Object>& object)
{
    return Of(object.Get());
}

IPelText* IPelText::OfComponent(const engine::Handle<engine::Component>& component)
{
    // IPelText does not derive from Component, so the cast goes sideways through the component's
    // real class.
    return dynamic_cast<IPelText*>(component.Get());
}

IPelText* IPelText::FindIn(const engine::Object& root, std::string_view name)
{
    return Of(root.FindDeep(name));
}

namespace
{

// The ink's extent along one axis in the text's parent units, its outline included.
std::optional<std::pair<float, float>> InkExtent(const IPelText& text, bool across)
{
    auto* drawn = text.Object().GetComponent<engine::Text>();
    if (!drawn) return std::nullopt;
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (const auto& character : drawn->Layout().characters)
        if (character.bounds.height > 0.0f)
        {
            low = std::min(low, across ? character.bounds.x : character.bounds.y);
            high = std::max(high, across ? character.bounds.XMax() : character.bounds.YMax());
        }
    // The limits start out crossed and stay so when no character has any height.
    if (low > high) return std::nullopt;
    const auto& outline = drawn->settings.outline;
    const float rim =
        outline.enabled ? std::max(std::fabs(outline.distance.x), std::fabs(outline.distance.y)) : 0.0f;
    const engine::Vec3 scale = text.Object().LocalScale();
    const engine::Vec3 at = text.Object().LocalPosition();
    const float k = across ? scale.x : scale.y;
    const float origin = across ? at.x : at.y;
    // The rim is added before scaling: ink from -20 to 20 with rim 2, scale 0.5 and origin 10
    // gives -1 to 21.
    return std::pair{origin + k * (low - rim), origin + k * (high + rim)};
}

} // namespace

std::optional<std::pair<float, float>> IPelText::InkSpan(const IPelText& text)
{
    return InkExtent(text, false);
}

std::optional<std::pair<float, float>> IPelText::InkSpanAcross(const IPelText& text)
{
    return InkExtent(text, true);
}

} // namespace pelluvia
