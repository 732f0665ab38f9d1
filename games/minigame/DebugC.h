#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia::Korvel2d
{

class DebugC;

// The console's shared part: the single instance and the log text (empty at start).
struct DebugCState
{
    engine::Handle<DebugC> instance;
    std::string logLocal;
};

// The mini-game's small on-screen log console (object "logConsoleObj", one at a time), drawn
// with the engine's immediate-mode layer (engine::ImGuiLayer) while it is visible and not
// hidden for the rest of the run. Boxed mode (isBgd): a row of the buttons HIDE, HIDE_Ex and
// CLEAR, their text 4.1 % of the screen height, and below it the log in a box, word-wrapped,
// 4 % of the screen height, in the console's colour. Plain mode: the log as a label over the
// whole screen at its upper-left corner, 4 % of the screen height, with a black drop shadow
// shifted right and down by 5 % of the font size. Nothing in the app writes into it; it is a
// diagnostic aid for builds that want one. Main thread only.
class DebugC final : public engine::Component
{
public:
    static constexpr std::array<std::string_view, 3> buttonLabels{"HIDE", "HIDE_Ex", "CLEAR"};
    // Text heights over the screen height in pixels.
    static constexpr float buttonFontShare = 0.041f;
    static constexpr float labelFontShare = 0.04f;
    static constexpr float boxFontShare = 0.04f;
    // The shadow's offset over the label's font size.
    static constexpr float shadowShare = 0.05f;
    static constexpr engine::Color yellow{1.0f, 0.92f, 0.016f, 1.0f};

    enum class DrawnMode
    {
        None,
        Boxed,
        Plain,
    };

    static inline DebugCState state;
    static void ResetForTests() { state = DebugCState(); }

    // The console, created on first use on a new object "logConsoleObj"; null without a world.
    static DebugC* Instance();
    static bool IsInstance() { return static_cast<bool>(state.instance); }

    // Empties the log; any colour but transparent black (0, 0, 0, 0) becomes the text colour.
    void InitLog(const engine::Color& newColor);
    // Appends text and a line feed, shows the console and sets the drawing mode.
    void AddLog(std::string_view text, bool boxed);
    // Hides the console and empties the log.
    void Clear();

    static const std::string& Text() { return state.logLocal; }
    bool Hide() const { return !visibleLog; }
    void SetHide(bool hide) { visibleLog = !hide; }
    // While set nothing is drawn, for the rest of the run.
    bool HideOnSession() const { return hideOnSession; }
    void SetHideOnSession(bool hide) { hideOnSession = hide; }
    bool IsBgd() const { return isBgd; }
    const engine::Color& GetColor() const { return color; }

    // What the last immediate-mode pass drew, and where its buttons were, in pixels from the
    // screen's upper-left corner (nullopt when they were not drawn).
    DrawnMode LastDrawn() const { return lastDrawn; }
    std::optional<engine::Rect> ButtonRect(std::string_view label) const;
    // The font size in pixels and the position of the shadow and of the text of the last plain
    // pass (zero before one).
    float LastLabelSize() const { return lastLabelSize; }
    engine::Vec2 LastShadowPos() const { return lastShadowPos; }
    engine::Vec2 LastTextPos() const { return lastTextPos; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool Drawn() const { return visibleLog && !hideOnSession; }
    void OnGui();
    void DrawBoxed(float screenHeight);
    void DrawPlain(float screenHeight);

    bool hideOnSession = false;
    bool visibleLog = true;
    engine::Color color = yellow;
    bool isBgd = false;
    DrawnMode lastDrawn = DrawnMode::None;
    std::array<std::optional<engine::Rect>, 3> buttonRects;
    float lastLabelSize = 0.0f;
    engine::Vec2 lastShadowPos{0.0f};
    engine::Vec2 lastTextPos{0.0f};
};

} // namespace pelluvia::Korvel2d
