/*
 * Draws a shared log text over the screen through the ImGui layer. Awake registers the single
 * console and subscribes to two layer events: one asks whether a frame is needed, the other calls
 * OnGui, which picks the boxed or the plain drawing. AddLog and Clear change just the text and
 * flags, so their effect appears with the next drawn frame. Each pass also records what it drew
 * and where, for the query methods.
 */
#include "games/minigame/DebugC.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/imgui/ImGuiLayer.h"

#include <imgui.h>

namespace pelluvia::Korvel2d
{

namespace
{

constexpr ImGuiWindowFlags fixedWindow =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;

ImVec4 ToImGui(const engine::Color& color)
{
    return ImVec4(color.r, color.g, color.b, color.a);
}

} // namespace

DebugC* DebugC::Instance()
{
    if (DebugC* existing = state.instance.Get()) return existing;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // Awake, not this method, stores the new console in state.instance.
    return &world->CreateObject("logConsoleObj").AddComponent<DebugC>();
}

void DebugC::Awake()
{
    if (state.instance && state.instance.Get() != this)
    {
        // A second console removes its whole object and returns before subscribing, so the log is
        // not drawn twice.
        GetWorld().Destroy(GetObject());
        return;
    }
    state.instance = *this;
    engine::ImGuiLayer& layer = engine::ImGuiLayer::Of(GetWorld());
    layer.openAsked.Subscribe(*this,
                              [this](bool& open)
                              {
                                  // Without a frame nothing is drawn, so no button stays pressable.
                                  if (!Drawn())
                                  {
                                      buttonRects = {};
                                      lastDrawn = DrawnMode::None;
                                  }
                                  // Combined with the value passed in, so that another
                                  // subscriber's request for a frame is not cancelled.
                                  open = open || Drawn();
                              });
    layer.windowsDrawn.Subscribe(*this, [this] { OnGui(); });
}

void DebugC::OnDestroy()
{
    // A duplicate being destroyed must not clear the handle of the registered console.
    if (state.instance.Get() == this) state.instance.Reset();
}

void DebugC::InitLog(const engine::Color& newColor)
{
    state.logLocal.clear();
    if (newColor.r != 0.0f || newColor.g != 0.0f || newColor.b != 0.0f || newColor.a != 0.0f)
        color = newColor;
}

void DebugC::AddLog(std::string_view text, bool boxed)
{
    state.logLocal.append(text).push_back('\n');
    // New text brings back a console closed with HIDE or CLEAR, but not one closed with HIDE_Ex,
    // because Drawn() also tests hideOnSession.
    visibleLog = true;
    isBgd = boxed;
}

void DebugC::Clear()
{
    visibleLog = false;
    state.logLocal.clear();
}

std::optional<engine::Rect> DebugC::ButtonRect(std::string_view label) const
{
    // Labels and rectangles share their index. An unknown label gives nullopt, like a button that
    // was not drawn.
    for (std::size_t i = 0; i < buttonLabels.size(); ++i)
        if (buttonLabels[i] == label) return buttonRects[i];
    return std::nullopt;
}

void DebugC::OnGui()
{
    // Reset before the visibility test, so a hidden console reports no rectangles from an earlier
    // pass.
    buttonRects = {};
    lastDrawn = DrawnMode::None;
    if (!Drawn()) return;
    const float screenHeight = ImGui::GetIO().DisplaySize.y;
    if (isBgd)
        DrawBoxed(screenHeight);
    else
        DrawPlain(screenHeight);
}

void DebugC::DrawBoxed(float screenHeight)
{
    engine::ImGuiLayer& layer = engine::ImGuiLayer::Of(GetWorld());
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    float scale = 1.0f;
    ImGui::PushFont(layer.FontFor(screenHeight * buttonFontShare, scale));
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::Begin("##debugCButtons", nullptr, fixedWindow | ImGuiWindowFlags_NoBackground);
    // The font scale belongs to the current window, so it is set after each Begin.
    ImGui::SetWindowFontScale(scale);
    std::optional<std::size_t> pressed;
    for (std::size_t i = 0; i < buttonLabels.size(); ++i)
    {
        if (i > 0) ImGui::SameLine();
        // ImGui needs a null-terminated label, which a string_view does not promise.
        if (ImGui::Button(std::string(buttonLabels[i]).c_str())) pressed = i;
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        buttonRects[i] = engine::Rect{min.x, min.y, max.x - min.x, max.y - min.y};
    }
    // Read before End, while the button row is still the current window; the log box starts at
    // this height.
    const float below = ImGui::GetWindowPos().y + ImGui::GetWindowHeight();
    ImGui::End();
    ImGui::PopFont();

    ImGui::PushFont(layer.FontFor(screenHeight * boxFontShare, scale));
    ImGui::SetNextWindowPos({0.0f, below});
    // The box grows with its text up to the space left under the buttons: on a screen 1000 high
    // with a row of 60 it stops at 940. The lower bound of 0 keeps the limit from going negative.
    ImGui::SetNextWindowSizeConstraints({0.0f, 0.0f}, {screen.x, std::max(0.0f, screen.y - below)});
    ImGui::Begin("##debugCBox", nullptr, fixedWindow | ImGuiWindowFlags_NoInputs);
    ImGui::SetWindowFontScale(scale);
    ImGui::PushTextWrapPos(screen.x - 2.0f * ImGui::GetStyle().WindowPadding.x);
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(color));
    ImGui::TextUnformatted(state.logLocal.data(), state.logLocal.data() + state.logLocal.size());
    ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
    // The newest lines stay in view when the log is taller than the screen.
    ImGui::SetScrollHereY(1.0f);
    ImGui::End();
    ImGui::PopFont();
    lastDrawn = DrawnMode::Boxed;

    // After drawing, so a press changes the console from the next frame on.
    if (pressed == 0u)
        SetHide(true);
    else if (pressed == 1u)
        hideOnSession = true;
    else if (pressed == 2u)
        Clear();
}

void DebugC::DrawPlain(float screenHeight)
{
    engine::ImGuiLayer& layer = engine::ImGuiLayer::Of(GetWorld());
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    const float size = screenHeight * labelFontShare;
    // On a screen 1000 pixels high the font is 40 pixels and the shadow is shifted by 2.
    const float shift = size * shadowShare;
    float scale = 1.0f;
    ImGui::PushFont(layer.FontFor(size, scale));
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::SetNextWindowSize(screen);
    // Without padding the text starts right at the screen's corner. The style is pushed before
    // Begin because the window takes its padding there.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    ImGui::Begin("##debugCLabel", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs);
    ImGui::SetWindowFontScale(scale);
    // Drawing text moves the cursor, so the start is kept to place the second pass exactly
    // relative to the shadow.
    const ImVec2 origin = ImGui::GetCursorPos();
    const char* begin = state.logLocal.data();
    const char* end = begin + state.logLocal.size();
    // The shadow first, so the coloured text lies over it.
    ImGui::PushTextWrapPos(screen.x);
    ImGui::SetCursorPos({origin.x + shift, origin.y + shift});
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.0f, 0.0f, 0.0f, 1.0f));
    ImGui::TextUnformatted(begin, end);
    ImGui::PopStyleColor();
    ImGui::SetCursorPos(origin);
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(color));
    ImGui::TextUnformatted(begin, end);
    ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
    // Taken before End, after which this window is no longer the current one. Adding it turns the
    // window-local cursor positions into screen positions.
    const ImVec2 windowPos = ImGui::GetWindowPos();
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopFont();
    lastDrawn = DrawnMode::Plain;
    lastLabelSize = size;
    lastShadowPos = {windowPos.x + origin.x + shift, windowPos.y + origin.y + shift};
    lastTextPos = {windowPos.x + origin.x, windowPos.y + origin.y};
}

} // namespace pelluvia::Korvel2d
