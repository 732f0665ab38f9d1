#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <string_view>

namespace pelluvia
{

// A page-to-app and print/share bridge. On this platform printing and sharing a page do
// nothing; messages reach the callback given to Init.
class PrintingObject final : public engine::Component
{
public:
    using Callback = std::function<void(const std::string& message)>;

    void Init(Callback cb);
    // Passes the message on; nothing without a callback.
    void CallFromJS(const std::string& message);
    void PrintURL(std::string_view url);
    void ShareURL(std::string_view url, std::string_view text);

    Callback callback;
};

} // namespace pelluvia
