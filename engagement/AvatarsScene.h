#pragma once

#include <string>
#include <vector>

namespace pelluvia
{

// The avatar step of the first-run wizard. Only the avatar list the global controller reads
// is here; the screen comes with the onboarding work.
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
