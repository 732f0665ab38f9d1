#pragma once

namespace pelluvia
{

// Stand-in: the diamond score panel's entry point for later work; there is no panel to destroy.
class DiamondScorePanel final
{
public:
    DiamondScorePanel() = delete;

    static void DestroyInstance() {}
};

} // namespace pelluvia
