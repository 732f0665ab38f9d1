#pragma once

namespace pelluvia
{

// The done panel. Only the style switch the navigation choice sets is here; the panel comes with the
// lesson-player work.
class DonePanel final
{
public:
    DonePanel() = delete;

    static inline bool isNewStyle = false;
};

} // namespace pelluvia
