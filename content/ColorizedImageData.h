#pragma once

#include "content/TaskResultPart.h"

#include <cstdint>
#include <string>

namespace pelluvia
{

// One coloured picture of a colouring result: its palette colours, the picture as SVG text
// and as a Base64 PNG. Written as {"id", "formats": {"colors", "svg", "png"}}, each format
// only when not empty.
class ColorizedImageData final : public TaskResultPart
{
public:
    using TaskResultPart::TaskResultPart;

    std::int32_t imageId = 0;
    std::string colors;
    std::string svg;
    std::string base64EncodedPng;
    // Memory only.
    bool isPainted = false;
};

} // namespace pelluvia
