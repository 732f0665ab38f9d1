#pragma once

#include "platform/WebView.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test
{

// A web view that records what a screen asks of it, for tests without a browser: the message
// handler (to post page messages with), the margins, visibility, the addresses loaded and the
// scripts run. Init answers initError; a test tells when the page has drawn (pageDrawn) or could
// not be opened (failure).
class RecordingWebView final : public pelluvia::WebView
{
public:
    std::optional<std::string> Init(MessageHandler handler, bool, bool) override
    {
        onMessage = std::move(handler);
        return initError;
    }
    void SetMargins(int left, int top, int right, int bottom) override
    {
        margins = {left, top, right, bottom};
    }
    void SetVisible(bool value) override { visible = value; }
    bool HasDrawnPage() const override { return pageDrawn; }
    std::optional<std::string> LoadURL(std::string_view url) override
    {
        loaded.emplace_back(url);
        pageDrawn = false;
        failure.reset();
        return std::nullopt;
    }
    std::optional<std::string> LoadFailure() const override { return failure; }
    std::optional<std::string> EvaluateJS(std::string_view script) override
    {
        scripts.emplace_back(script);
        return std::nullopt;
    }

    MessageHandler onMessage;
    std::optional<std::string> initError;
    // Left, top, right, bottom; none until set.
    std::optional<std::array<int, 4>> margins;
    bool visible = false;
    // Set by a test when the page has drawn, or why it could not be opened; cleared by each load.
    bool pageDrawn = false;
    std::optional<std::string> failure;
    std::vector<std::string> loaded;
    std::vector<std::string> scripts;
};

} // namespace test
