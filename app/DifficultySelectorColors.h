#pragma once

namespace pelluvia
{

// The colours of the difficulty selector.
enum class DifficultySelectorColors
{
    LevelBack = 0,
    LevelText,
    LevelTextSelected,
    PanelText,
    PanelTextHighlighted,
    SwipeButton,
};

} // namespace pelluvia
