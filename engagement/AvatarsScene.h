#pragma once

#include <string>
#include <vector>

namespace pelluvia
{

// Stand-in: holds the avatar list of the first-run wizard's avatar step for later work; the
// global controller reads it.
class AvatarsScene final
{
public:
    AvatarsScene() = delete;

    static inline std::vector<std::string> avatarList;
    // Appends every line of the text resource "Avatars/avatars" (carriage returns removed,
    // empty lines skipped) to avatarList; nothing when the resource is missing or empty.
    static void InitAvartarsList();
};

} // namespace pelluvia
