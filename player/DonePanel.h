#pragma once

namespace pelluvia
{

// Stand-in: holds the done panel's style switch, set by the navigation choice, for later work.
class DonePanel final
{
public:
    DonePanel() = delete;

    static inline bool isNewStyle = false;
};

} // namespace pelluvia
