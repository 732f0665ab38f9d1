#pragma once

#include "storage/Node.h"

#include <vector>

namespace pelluvia
{

// One atlas of the guillotine packer: its size in pixels and its regions in placement order.
class Atlas final
{
public:
    int width = 0;
    int height = 0;
    std::vector<Node> Nodes;
};

} // namespace pelluvia
