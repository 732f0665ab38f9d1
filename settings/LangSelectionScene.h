#pragma once

namespace pelluvia
{

// Stand-in: the language selection screen's rebuild after new flag images arrived; there is
// no screen, so nothing is rebuilt.
class LangSelectionScene final
{
public:
    LangSelectionScene() = delete;

    // Rebuilds the screen when it is open.
    static void TryRefreshScene() {}
};

} // namespace pelluvia
