#pragma once

#include "platform/WebView.h"

#include <string>
#include <string_view>

namespace test
{

// Script for a page in the web view that posts `message` (a script expression) once the page's
// fonts are in and two of its frames have been drawn since: from then on the page stands, and a
// still page sends no more frames.
inline std::string PageDrawnScript(std::string_view message)
{
    return "document.fonts.ready.then(function () { requestAnimationFrame(function () {"
           " requestAnimationFrame(function () { " +
           pelluvia::WebView::BridgeCall(message) + "; }); }); }); void 0;";
}

} // namespace test
