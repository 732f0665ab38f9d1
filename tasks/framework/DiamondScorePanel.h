#pragma once

namespace pelluvia
{

// The diamond score panel, as far as the navigation switch needs it so far. The panel comes
// with the task-framework work; until then there is nothing to destroy.
class DiamondScorePanel final
{
public:
    DiamondScorePanel() = delete;

    static void DestroyInstance() {}
};

} // namespace pelluvia
