#pragma once

namespace pelluvia
{

// The base of the app's text back ends. Only the fit rule that task content names is here so
// far; the text objects come with the text back end.
class PelTextBase
{
public:
    // How an auto-sized text is fitted.
    enum class TextFitMode
    {
        Default = 0,
        // One line per line feed.
        FitEachLine = 1,
    };
};

} // namespace pelluvia
