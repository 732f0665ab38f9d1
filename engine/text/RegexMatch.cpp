/*
 * Reads of the whole match go through GetGroup(0), which falls back to one shared failed group, so
 * a match without groups answers with false, 0 and empty text.
 */
#include "engine/text/RegexMatch.h"

namespace engine
{
namespace
{
const RegexMatch::Group& MissingGroup()
{
    // Static because GetGroup hands out a reference, which would dangle if this were a local.
    static const RegexMatch::Group missing;
    return missing;
}
} // namespace

RegexMatch::RegexMatch(std::vector<Group> matchGroups, std::vector<GroupName> groupNames)
    : groups(std::move(matchGroups)), names(std::move(groupNames))
{
}

bool RegexMatch::Success() const
{
    return GetGroup(0).success;
}

std::size_t RegexMatch::Index() const
{
    return GetGroup(0).index;
}

std::size_t RegexMatch::Length() const
{
    return GetGroup(0).length;
}

const std::u16string& RegexMatch::Value() const
{
    return GetGroup(0).value;
}

const RegexMatch::Group& RegexMatch::GetGroup(std::size_t number) const
{
    return number < groups.size() ? groups[number] : MissingGroup();
}

const RegexMatch::Group& RegexMatch::GetGroup(std::u16string_view name) const
{
    // The first entry with the name wins; its number still passes the bounds check of the other
    // overload.
    for (const auto& [groupName, number] : names)
        if (groupName == name) return GetGroup(number);
    return MissingGroup();
}

} // namespace engine
