#pragma once

namespace pelluvia
{

// The language selection screen, as far as the language lists need it so far: the rebuild
// after new flag images arrived. Nothing to rebuild until the screen exists.
class LangSelectionScene final
{
public:
    LangSelectionScene() = delete;

    // Rebuilds the screen when it is open.
    static void TryRefreshScene() {}
};

} // namespace pelluvia
