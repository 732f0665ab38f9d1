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
    return dynamic_cast<IPelText*>(component.Get());
}

IPelText* IPelText::FindIn(const engine::Object& root, std::string_view name)
{
    return Of(root.FindDeep(name));
}

std::optional<std::pair<float, float>> IPelText::InkSpan(const IPelText& text)
{
    auto* drawn = text.Object().GetComponent<engine::Text>();
    if (!drawn) return std::nullopt;
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (const auto& character : drawn->Layout().characters)
        if (character.bounds.height > 0.0f)
        {
            low = std::min(low, character.bounds.y);
            high = std::max(high, character.bounds.YMax());
        }
    if (low > high) return std::nullopt;
    const auto& outline = drawn->settings.outline;
    const float rim =
        outline.enabled ? std::max(std::fabs(outline.distance.x), std::fabs(outline.distance.y)) : 0.0f;
    const float scale = text.Object().LocalScale().y;
    const float y = text.Object().LocalPosition().y;
    return std::pair{y + scale * (low - rim), y + scale * (high + rim)};
}

} // namespace pelluvia
