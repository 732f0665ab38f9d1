#pragma once

namespace pelluvia
{

// The fit rules of the app's text back ends, as task content names them.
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
