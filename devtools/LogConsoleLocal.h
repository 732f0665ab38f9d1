#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

class IPelText;
class LogConsoleLocal;

// The text the on-screen log block shows, shared by every window: its newest lines, the
// oldest dropped beyond LogConsoleLocal::maxLines.
struct LogConsoleLocalState
{
    engine::Handle<LogConsoleLocal> instance;
    std::deque<std::string> lines;
    // Hidden until the app restarts.
    bool hideOnSession = false;
};

// A plain text block over the whole screen (object "logConsoleObj", one at a time): the log
// console copies warnings and errors into it in developer builds and developer mode, and the
// text widgets write their debugging lines into it. Yellow text with a black shadow at the
// top left of the screen, above every other layer. Lines added with a box (isBgd) show, in
// developer builds, as an immediate-mode block (engine::ImGuiLayer) at the upper left: a row
// of the buttons HIDE (hidden until the next AddLog), HIDE_Ex (hidden until the app restarts)
// and CLEAR (Clear), their text 2.1 % of the screen height, and below it the text on a box,
// 2 % of the screen height, in the block's colour; the box lets taps through. Main thread only.
class LogConsoleLocal final : public PelluviaBehaviour
{
public:
    static constexpr std::size_t maxLines = 200;
    static constexpr engine::Color defaultColor{1.0f, 0.92f, 0.016f, 1.0f};
    static constexpr std::array<std::string_view, 3> buttonLabels{"HIDE", "HIDE_Ex", "CLEAR"};
    // Text heights over the screen height.
    static constexpr float buttonFontShare = 0.021f;
    static constexpr float boxFontShare = 0.02f;

    static inline LogConsoleLocalState state;

    // The window, created on first use; null without a world.
    static LogConsoleLocal* Instance();
    static bool IsInstance() { return static_cast<bool>(state.instance); }

    // Appends one line and shows the window; isBgd draws the text on a box.
    void AddLog(std::string_view text, bool isBgd);
    // A fully transparent black is ignored.
    void SetColor(const engine::Color& color);
    engine::Color GetColor() const { return color; }
    void SetHide(bool hide);
    void HideOnSession();
    // Hides the window, empties the text and sets the colour back.
    void Clear();

    bool IsVisible() const { return visibleLog && !state.hideOnSession; }
    bool IsBgd() const { return isBgd; }
    // The text shows as the immediate-mode block with buttons rather than as the shadowed text.
    bool DrawnAsBox() const;
    // A button of the last frame by its label, in pixels from the screen's upper-left corner;
    // nullopt when the block was not drawn.
    std::optional<engine::Rect> ButtonRect(std::string_view label) const;
    // The lines joined, each followed by "\n".
    static std::string Text();

    static void ResetForTests() { state = LogConsoleLocalState(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();
    void DrawBlock();

    bool visibleLog = true;
    bool isBgd = false;
    engine::Color color = defaultColor;
    IPelText* text = nullptr;
    std::array<std::optional<engine::Rect>, 3> buttonRects;
};

} // namespace pelluvia
