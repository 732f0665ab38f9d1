#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

// One match of a Regex. Group 0 is the whole match; the other groups are numbered as .NET numbers
// them: unnamed groups first, then named groups in order of first appearance. Index and length are
// UTF-16 code units into the searched text. Values are copies, so a match outlives both the text
// and the regex. A default-constructed match is a failed one with no groups.
class RegexMatch final
{
public:
    struct Group
    {
        bool success = false;
        std::size_t index = 0;
        std::size_t length = 0;
        std::u16string value;
    };
    using GroupName = std::pair<std::u16string, std::size_t>; // name, group number

    RegexMatch() = default;
    RegexMatch(std::vector<Group> matchGroups, std::vector<GroupName> groupNames);

    bool Success() const;
    std::size_t Index() const;
    std::size_t Length() const;
    const std::u16string& Value() const;

    const std::vector<Group>& Groups() const { return groups; }
    // An unknown number or name reads as a failed, empty group.
    const Group& GetGroup(std::size_t number) const;
    const Group& GetGroup(std::u16string_view name) const;

private:
    std::vector<Group> groups;
    std::vector<GroupName> names;
};

} // namespace engine
