#pragma once

#include "engine/core/Math.h"

namespace engine
{
class Object;
}

namespace pelluvia
{

// The band under a web-page task: a plate of the web client's lower page colour across the
// window, from its lower edge up to the navigation bar's top. The page stands above the bar, and
// without the plate the lesson's picture shows around the bar as a strip of another colour.
// Sizes are scene units from the screen's size at the time it is added.
class WebPageBarPlate
{
public:
    // The colour the web client's page ends in at its lower edge.
    static constexpr engine::Color colour{1.0f, 227.0f / 255.0f, 184.0f / 255.0f, 1.0f};

    // Adds the plate, an object "WebPageBarPlate" owned by host (the page's "WebView" object,
    // which stands behind the bar), at host's depth. Never fails.
    static engine::Object& AddTo(engine::Object& host);
};

} // namespace pelluvia
