/*
 * Turns a finding's kind into the fixed word that stands for it in text.
 */
#include "devtools/screencheck/ScreenFinding.h"

namespace pelluvia
{

std::string_view ScreenFinding::KindName(Kind kind)
{
    switch (kind)
    {
    case Kind::legibility:
        return "legibility";
    case Kind::size:
        return "size";
    case Kind::overlap:
        return "overlap";
    case Kind::order:
        return "order";
    case Kind::offScreen:
        return "off-screen";
    case Kind::blank:
        return "blank";
    case Kind::picture:
        return "picture";
    case Kind::layout:
        return "layout";
    case Kind::missing:
        // Leaves the switch, so that missing and any value outside the enumeration share the final
        // return.
        break;
    }
    return "missing";
}

} // namespace pelluvia
