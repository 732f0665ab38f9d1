#pragma once

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{
class ImGuiLayer;
}

namespace pelluvia
{

class Console;

// The log console's immediate-mode drawing in developer builds, on the world's
// engine::ImGuiLayer: the movable window "Console" while Console::visible (a size slider, the
// scrolling log list that follows new lines, and the toolbar Clear, Collapse, ShowAll, Close)
// and the memory panel while PelluviaController::ShowMemPanel is on (a text block at the upper
// left that lets taps through). Sizes are screen pixels: the window's controls and text are
// Console::hSliderValue tall, the panel's text 2 % of the screen height. Owned by its Console;
// the subscriptions end with it. Main thread only.
class ConsoleWindow final
{
public:
    struct Control
    {
        std::string_view label;
        std::string_view tooltip;
    };
    static constexpr Control clearControl{"Clear", "Clear the contents of the console."};
    static constexpr Control collapseControl{"Collapse", "Hide repeated messages."};
    static constexpr Control showAllControl{"ShowAll", "Show all message, not only warning and error"};
    static constexpr std::string_view closeLabel = "Close";
    static constexpr std::string_view sizeLabel = "size";
    static constexpr std::string_view title = "Console";
    // The panel's text height over the screen height.
    static constexpr float memPanelFontShare = 0.02f;

    // A log line as listed: its text without rich-text tags, in the colour its first tag sets
    // (the colour of its type when it has none).
    struct Listed
    {
        std::string message;
        engine::LogLevel type = engine::LogLevel::Log;
        engine::Color color;
    };

    // Asks the world's layer for frames while the window or the panel shows, and draws them.
    void Connect(Console& console);

    // What the last frame drew: the window's list (empty while it is closed) and the panel's
    // text (nullopt while it is off).
    const std::vector<Listed>& ListedLines() const { return listed; }
    const std::optional<std::string>& MemPanelText() const { return memPanelShown; }
    // A control of the last frame by its label (the toolbar's, closeLabel or sizeLabel), in
    // pixels from the screen's upper-left corner; nullopt when it was not drawn.
    std::optional<engine::Rect> ControlRect(std::string_view label) const;

private:
    void Draw(Console& console, engine::ImGuiLayer& layer);
    void DrawCloseButton(Console& console);
    void DrawLogsList(Console& console);
    void DrawToolbar(Console& console);
    void DrawMemPanel(const Console& console, engine::ImGuiLayer& layer);
    void Remember(std::string_view label);
    void Forget();

    std::vector<Listed> listed;
    std::optional<std::string> memPanelShown;
    std::vector<std::pair<std::string, engine::Rect>> controls;
};

} // namespace pelluvia
