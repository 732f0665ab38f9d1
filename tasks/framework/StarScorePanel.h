#pragma once

namespace pelluvia
{

// Stand-in: the star score panel's entry point for later work; there is no panel to destroy.
class StarScorePanel final
{
public:
    StarScorePanel() = delete;

    // Does nothing: there is no stars panel or shared top bar.
    static void DestroyInstance() {}
};

} // namespace pelluvia
