#include "platform/RtWire.h"

#include "engine/core/EnumNames.h"

#include <array>
#include <utility>

namespace pelluvia
{

namespace
{

constexpr std::array<std::pair<RtEventType, std::string_view>, 4> names{{
    {RtEventType::Value, "value"},
    {RtEventType::ChildAdded, "child_added"},
    {RtEventType::ChildChanged, "child_changed"},
    {RtEventType::ChildRemoved, "child_removed"},
}};

} // namespace

std::string_view RtWire::EventTypeName(RtEventType type)
{
    return engine::EnumNames::NameOf(names, type).value_or("value");
}

std::optional<RtEventType> RtWire::EventTypeFromName(std::string_view name)
{
    return engine::EnumNames::ValueOf(names, name);
}

} // namespace pelluvia
