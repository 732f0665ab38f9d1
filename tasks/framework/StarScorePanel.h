#pragma once

namespace pelluvia
{

// The star score panel, as far as the navigation switch needs it so far. The panel comes with
// the task-framework work; until then there is nothing to destroy.
class StarScorePanel final
{
public:
    StarScorePanel() = delete;

    // Destroys the stars panel and the shared top bar.
    static void DestroyInstance() {}
};

} // namespace pelluvia
