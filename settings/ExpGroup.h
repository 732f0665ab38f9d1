#pragma once

#include <string>

namespace pelluvia
{

// One group of an A/B experiment: its name and weight (a whole number of buckets).
struct ExpGroup
{
    int id = 0;
    std::string name;
    // 0 when the weight does not parse.
    int bucketsCount = 0;
};

} // namespace pelluvia
