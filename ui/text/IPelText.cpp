#include "ui/text/IPelText.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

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

} // namespace pelluvia
