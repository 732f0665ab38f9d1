#pragma once

#include "settings/ExpGroup.h"

#include <optional>
#include <string>
#include <vector>

namespace pelluvia
{

// One A/B experiment of the feature document and the user's place in it.
struct ABexperiment
{
    int id = 0;
    std::string name;
    std::vector<ExpGroup> groups;
    int userBucketNum = 0;
    // Sum of the group weights.
    int bucketsTotal = 0;
    // The user's group; none when no group's range holds the bucket.
    std::optional<std::string> exposure;
};

} // namespace pelluvia
