#include "devtools/screencheck/ScreenCheckExceptions.h"

#include <array>

namespace pelluvia
{

namespace
{

using Kind = ScreenFinding::Kind;

constexpr std::array entries{
    ScreenCheckExceptions::Entry{Kind::size, "DevPanel", "",
                                 "the developer panel's handle is for developers, not for children"},
};

} // namespace

std::span<const ScreenCheckExceptions::Entry> ScreenCheckExceptions::Table()
{
    return entries;
}

const ScreenCheckExceptions::Entry* ScreenCheckExceptions::Excuse(const ScreenFinding& finding)
{
    for (const Entry& entry : entries)
        if (entry.kind == finding.kind && finding.object.find(entry.objectPart) != std::string::npos &&
            (entry.text.empty() || entry.text == finding.text))
            return &entry;
    return nullptr;
}

} // namespace pelluvia
