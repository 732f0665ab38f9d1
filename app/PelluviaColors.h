/*
 * Gives each palette colour a fixed integer value, counted up from Red at 0.
 */
#pragma once

namespace pelluvia
{

// The named colours of the app palette.
enum class PelluviaColors
{
    Red = 0,
    Blue,
    Green,
    Yellow,
    White,
    ShadeWhite,
    WhiteTransp,
    ColdGray,
    WarmGray,
    Black,
    DarkBlack,
    BlackTransp,
    Cyan,
    Brown,
    DarkBrown,
    BrownTransp,
    ColdBrown,
    WarmBrown,
    TextDefault,
    TextDark,
    TextAlternative,
    TextInverse,
    TextHeader,
    TextDisabled,
    DragHandle,
    ProgressIndicator,
    ProgressBack,
    DrawMenuDefault,
    DrawMenuDisabled,
    ThumbBorder,
    ThumbSelectedBorder,
    NaviButtonHighlight,
    ResultStarBorder,
    TaskDone,
    TaskUncovered,
    TaskClosed,
    TaskHighlight,
    PanelGradientStart,
    PanelGradientEnd,
    DefaultBackground,
    AchievementIconBack,
    // Counting on from AchievementIconBack, which is 40, would give 41 as well. A name inserted
    // higher up shifts those after it but not this one, so two names would then share a value.
    InputTextDefaultBack = 41,
};

} // namespace pelluvia
