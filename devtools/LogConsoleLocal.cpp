/*
 * Keeps a shared list of log lines and shows it in one of two ways: as a shadowed text widget or
 * as an ImGui block with buttons. The mutating methods change the state and then call Refresh,
 * which updates the widget, while DrawBlock reads the same state anew each frame. IsVisible and
 * DrawnAsBox together pick the form, so the two are not shown at once. The lines and the
 * session-wide hiding live in the static state and outlast a window; colour, visibility and box
 * choice belong to the window.
 */
#include "devtools/LogConsoleLocal.h"

#include "app/Depths.h"
#include "app/DeveloperBuild.h"
#include "app/PelluviaController.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/font/TextSettings.h"
#include "engine/imgui/ImGuiLayer.h"

#include <imgui.h>

#include <algorithm>

namespace pelluvia
{

LogConsoleLocal* LogConsoleLocal::Instance()
{
    // The handle is filled in by Awake, not here.
    if (LogConsoleLocal* existing = state.instance.Get()) return existing;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("logConsoleObj", PelluviaController::objectsTrf.Get());
    return &object.AddComponent<LogConsoleLocal>();
}

void LogConsoleLocal::Awake()
{
    // A second window removes itself before it registers or subscribes, so the first one keeps the
    // handle and its lines are not drawn twice.
    if (state.instance && state.instance.Get() != this)
    {
        GetWorld().Destroy(GetObject());
        return;
    }
    state.instance = *this;
    // Above the hand and every dialog: the block is for developers reading the log.
    GetObject().SetLocalPosition({0.0f, 0.0f, Depths::handPosZ - 50.0f});
    if constexpr (kDeveloperBuild)
    {
        engine::ImGuiLayer& layer = engine::ImGuiLayer::Of(GetWorld());
        layer.openAsked.Subscribe(*this,
                                  [this](bool& open)
                                  {
                                      const bool shown = IsVisible() && DrawnAsBox();
                                      // Without a frame no button is drawn.
                                      if (!shown) buttonRects = {};
                                      // Or-ing keeps a yes already given by another subscriber;
                                      // assigning shown alone would close the frame for it.
                                      open = open || shown;
                                  });
        layer.windowsDrawn.Subscribe(*this, [this] { DrawBlock(); });
    }
}

bool LogConsoleLocal::DrawnAsBox() const
{
    return kDeveloperBuild && isBgd;
}

std::optional<engine::Rect> LogConsoleLocal::ButtonRect(std::string_view label) const
{
    // The label must match exactly, including case. An unknown label and a button that was not
    // drawn both give nullopt.
    for (std::size_t i = 0; i < buttonLabels.size(); ++i)
        if (buttonLabels[i] == label) return buttonRects[i];
    return std::nullopt;
}

void LogConsoleLocal::DrawBlock()
{
    // Cleared before the early return, so a hidden block does not report the places of buttons
    // from an earlier frame.
    buttonRects = {};
    if (!IsVisible() || !DrawnAsBox()) return;
    engine::ImGuiLayer& layer = engine::ImGuiLayer::Of(GetWorld());
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    constexpr ImGuiWindowFlags fixed =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
    float scale = 1.0f;
    // The font is asked for by pixel height: on a screen 1000 pixels high, 0.021 gives 21. The
    // scale that comes with it acts on the current window, so it is set after Begin.
    ImGui::PushFont(layer.FontFor(screen.y * buttonFontShare, scale));
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::Begin("##logConsoleLocalButtons", nullptr, fixed | ImGuiWindowFlags_NoBackground);
    ImGui::SetWindowFontScale(scale);
    // Opaque like the box below, so the buttons read on light screens too.
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.15f, 0.15f, 0.15f, 0.9f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.3f, 0.3f, 0.3f, 0.95f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0.45f, 0.45f, 0.45f, 1.0f));
    std::optional<std::size_t> pressed;
    for (std::size_t i = 0; i < buttonLabels.size(); ++i)
    {
        if (i > 0) ImGui::SameLine();
        // The copy supplies the terminating zero that a string_view does not promise. The press is
        // only noted here and acted on after both windows are finished.
        if (ImGui::Button(std::string(buttonLabels[i]).c_str())) pressed = i;
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        buttonRects[i] = engine::Rect{min.x, min.y, max.x - min.x, max.y - min.y};
    }
    ImGui::PopStyleColor(3);
    // Must be read before End, while the button row is still the current window; the text box
    // starts at this height.
    const float below = ImGui::GetWindowPos().y + ImGui::GetWindowHeight();
    ImGui::End();
    ImGui::PopFont();

    ImGui::PushFont(layer.FontFor(screen.y * boxFontShare, scale));
    ImGui::SetNextWindowPos({0.0f, below});
    // The box grows with its text up to the space left under the buttons: 1000 pixels of screen
    // and a row ending at 40 leave 960. The lower bound of zero covers a row taller than the
    // screen.
    ImGui::SetNextWindowSizeConstraints({0.0f, 0.0f}, {screen.x, std::max(0.0f, screen.y - below)});
    ImGui::Begin("##logConsoleLocalText", nullptr, fixed | ImGuiWindowFlags_NoInputs);
    ImGui::SetWindowFontScale(scale);
    ImGui::PushTextWrapPos(screen.x - 2.0f * ImGui::GetStyle().WindowPadding.x);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(color.r, color.g, color.b, color.a));
    const std::string all = Text();
    // Drawn without format handling, so a percent sign in a log line appears as written.
    ImGui::TextUnformatted(all.data(), all.data() + all.size());
    ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
    // The newest lines stay in view when the text is taller than the screen.
    ImGui::SetScrollHereY(1.0f);
    ImGui::End();
    ImGui::PopFont();

    // After drawing: the buttons change what the block shows from the next frame on.
    if (pressed == 0u)
        SetHide(true);
    else if (pressed == 1u)
        HideOnSession();
    else if (pressed == 2u)
        Clear();
}

void LogConsoleLocal::OnDestroy()
{
    // A duplicate that removed itself in Awake also comes through here and must not clear the
    // handle of the registered window.
    if (state.instance.Get() == this) state.instance.Reset();
}

std::string LogConsoleLocal::Text()
{
    std::string all;
    for (const std::string& line : state.lines)
        all.append(line).push_back('\n');
    return all;
}

void LogConsoleLocal::AddLog(std::string_view line, bool bgd)
{
    // One line leaves before one enters, so the list stays at 200: the 201st line pushes out the
    // first.
    if (state.lines.size() == maxLines) state.lines.pop_front();
    state.lines.emplace_back(line);
    // Undoes an earlier SetHide or Clear, but not the hiding for the session. The box choice
    // applies to the whole block, so the latest call decides for older lines too.
    visibleLog = true;
    isBgd = bgd;
    Refresh();
}

void LogConsoleLocal::SetColor(const engine::Color& value)
{
    // All four parts must be zero; a transparent red, for example, is accepted.
    if (value.r == 0.0f && value.g == 0.0f && value.b == 0.0f && value.a == 0.0f) return;
    color = value;
    Refresh();
}

void LogConsoleLocal::SetHide(bool hide)
{
    visibleLog = !hide;
    Refresh();
}

void LogConsoleLocal::HideOnSession()
{
    // Kept in the shared state, so it also holds for a window created later.
    state.hideOnSession = true;
    Refresh();
}

void LogConsoleLocal::Clear()
{
    visibleLog = false;
    state.lines.clear();
    color = defaultColor;
    Refresh();
}

void LogConsoleLocal::Refresh()
{
    const bool shadowed = IsVisible() && !DrawnAsBox();
    // The widget is made the first time the shadowed form is needed; a block that has only been
    // boxed has none.
    if (!text && shadowed)
    {
        text = UTextCreate::CreateUiTextGO(&GetObject(), "logText", false);
        if (!text) return;
        // Sizes follow the screen: a height of 1000 gives a font size of 20 and a shadow offset of
        // (1, -1).
        const float width = PelluviaController::ScreenWidth, height = PelluviaController::ScreenHeight;
        text->SetTextContainerSize({width * 0.96f, height * 0.96f});
        text->FontSize(height * 0.02f);
        text->SetAlignment(static_cast<int>(engine::TextAlignment::UpperLeft));
        text->SetShadow({0.0f, 0.0f, 0.0f, 1.0f}, engine::Vec2(height * 0.001f, -height * 0.001f));
    }
    if (!text) return;
    // Also hides an existing widget when the block switches to the boxed form.
    text->SetVisible(shadowed);
    text->SetColor(color);
    // The lines are joined only when they will be seen. A hidden widget may hold old text, which
    // is replaced here before it shows again.
    if (shadowed) text->SetText(std::string_view(Text()));
}

} // namespace pelluvia
