/*
 * Draws the developer log window and the memory panel with Dear ImGui and records what the last
 * frame put on screen. Connect hooks two signals of the layer: the first answers whether a frame
 * is wanted, the second draws the window and then the panel. Settings such as text size, filters
 * and the window rectangle live in Console, and the widgets write to them directly. The record is
 * rebuilt on every draw and dropped when neither the window nor the panel shows.
 */
#include "devtools/ConsoleWindow.h"

#include "app/PelluviaController.h"
#include "devtools/Console.h"

#include "engine/font/RichText.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/text/Utf.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace pelluvia
{

namespace
{

ImVec4 ToImGui(const engine::Color& color)
{
    return {color.r, color.g, color.b, color.a};
}

// Log lines may carry the text objects' rich-text tags; the list shows them without the tags.
ConsoleWindow::Listed ToListed(Console::Log&& log)
{
    // The type's colour is the base style, so untagged text keeps it. A line gets one colour, that
    // of its first visible character; a message with no visible text has no style to look up and
    // takes the base colour.
    engine::CharStyle base;
    base.color = Console::LogTypeColor(log.type);
    const engine::RichText rich = engine::RichText::Parse(engine::Utf::ToUtf16(log.message), true, base);
    const engine::Color color =
        rich.visibleStyle.empty() ? base.color : rich.styles[rich.visibleStyle.front()].color;
    return {engine::Utf::ToUtf8(rich.visible), log.type, color};
}

// Refers to the item submitted last, so it must follow its widget directly. The precision bounds
// the read, as a string_view need not end in a null, and a percent sign in the text stays literal.
void Tooltip(std::string_view text)
{
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%.*s", static_cast<int>(text.size()), text.data());
}

} // namespace

void ConsoleWindow::Connect(Console& console)
{
    engine::ImGuiLayer& layer = engine::ImGuiLayer::Of(console.GetWorld());
    layer.openAsked.Subscribe(console,
                              [this, &console](bool& open)
                              {
                                  const bool shown = console.visible || PelluviaController::ShowMemPanel;
                                  // Without a frame nothing is drawn: nothing of the last one stays.
                                  if (!shown) Forget();
                                  // Or-ing keeps a request that another subscriber has already
                                  // made.
                                  open = open || shown;
                              });
    layer.windowsDrawn.Subscribe(console,
                                 [this, &console, &layer]
                                 {
                                     Draw(console, layer);
                                     DrawMemPanel(console, layer);
                                 });
}

void ConsoleWindow::Forget()
{
    listed.clear();
    controls.clear();
    memPanelShown.reset();
}

std::optional<engine::Rect> ConsoleWindow::ControlRect(std::string_view label) const
{
    for (const auto& [name, rect] : controls)
        if (name == label) return rect;
    return std::nullopt;
}

// Reads the last submitted item, so call it before the next widget. Two corners become origin and
// size: (10, 20) to (110, 50) is stored as x 10, y 20, width 100, height 30.
void ConsoleWindow::Remember(std::string_view label)
{
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    controls.emplace_back(std::string(label), engine::Rect{min.x, min.y, max.x - min.x, max.y - min.y});
}

void ConsoleWindow::Draw(Console& console, engine::ImGuiLayer& layer)
{
    // Cleared before the visibility test, because the memory panel alone can keep frames coming
    // while the window is closed.
    listed.clear();
    controls.clear();
    if (!console.visible) return;
    const float size = std::round(console.hSliderValue);
    float scale = 1.0f;
    ImGui::PushFont(layer.FontFor(size, scale));
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, size);
    ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, size);
    const engine::Rect& rect = console.windowRect;
    // Placed from windowRect when it opens; a drag moves it and windowRect follows.
    ImGui::SetNextWindowPos({rect.x, rect.y}, ImGuiCond_Appearing);
    ImGui::SetNextWindowSize({rect.width, rect.height}, ImGuiCond_Appearing);
    const std::string windowTitle(title);
    if (ImGui::Begin(windowTitle.c_str(), nullptr,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings))
    {
        ImGui::SetWindowFontScale(scale);
        DrawCloseButton(console);
        DrawLogsList(console);
        DrawToolbar(console);
    }
    // Stays outside the if: End and the pops must run even when Begin returns false, and the
    // position must be read while this window is still the current one.
    const ImVec2 pos = ImGui::GetWindowPos(), extent = ImGui::GetWindowSize();
    console.windowRect = {pos.x, pos.y, extent.x, extent.y};
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::PopFont();
}

void ConsoleWindow::DrawCloseButton(Console& console)
{
    ImGui::SetNextItemWidth(-1.0f);
    // Draw has already chosen this frame's font, so a new size reaches the text on the next frame.
    ImGui::SliderFloat("##size", &console.hSliderValue, Console::minSliderValue, Console::maxSliderValue,
                       "%.0f");
    Remember(sizeLabel);
}

void ConsoleWindow::DrawLogsList(Console& console)
{
    const ImGuiStyle& style = ImGui::GetStyle();
    const float toolbarHeight = ImGui::GetFrameHeightWithSpacing() + style.ItemSpacing.y;
    // A negative height ends the child that far above the window's bottom edge, which leaves room
    // for the toolbar row.
    ImGui::BeginChild("logs", {0.0f, -toolbarHeight}, true);
    for (Console::Log& log : console.VisibleLogs())
        listed.push_back(ToListed(std::move(log)));
    // Lines all have one height: only those in view are laid out.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(listed.size()));
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
        {
            const Listed& line = listed[static_cast<std::size_t>(i)];
            ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(line.color));
            ImGui::TextUnformatted(line.message.data(), line.message.data() + line.message.size());
            ImGui::PopStyleColor();
        }
    clipper.End();
    const float contentHeight = ImGui::GetCursorPosY() - style.WindowPadding.y;
    const float visibleHeight = ImGui::GetWindowHeight() - 2.0f * style.WindowPadding.y;
    const bool atBottom =
        visibleHeight > contentHeight || std::abs(ImGui::GetScrollY() + visibleHeight - contentHeight) < 0.5f;
    // Follows new lines without holding the user at the end. With 300 visible, scroll 200 and
    // content grown to 520, the view is 20 short, so it scrolls and stores 520. While the height
    // stays 520 the user can scroll up undisturbed; the next change of height pulls the view down
    // again.
    if (!atBottom && contentHeight != console.innerScrollRectHeightLast)
    {
        ImGui::SetScrollHereY(1.0f);
        console.innerScrollRectHeightLast = contentHeight;
    }
    ImGui::EndChild();
}

void ConsoleWindow::DrawToolbar(Console& console)
{
    const float gap = std::round(console.hSliderValue);
    const auto label = [](std::string_view text) { return std::string(text); };
    // The list is already drawn at this point, so clearing shows in the next frame at the
    // earliest. The label is copied because ImGui needs a null-terminated string.
    if (ImGui::Button(label(clearControl.label).c_str())) console.ClearLogs();
    Remember(clearControl.label);
    Tooltip(clearControl.tooltip);
    ImGui::SameLine(0.0f, gap);
    ImGui::Checkbox(label(collapseControl.label).c_str(), &console.collapse);
    Remember(collapseControl.label);
    Tooltip(collapseControl.tooltip);
    ImGui::SameLine();
    // As the console has it: the toggle called ShowAll, when on, shows warnings and errors only.
    ImGui::Checkbox(label(showAllControl.label).c_str(), &console.isShowWarningErrorOnly);
    Remember(showAllControl.label);
    Tooltip(showAllControl.tooltip);
    ImGui::SameLine(0.0f, gap);
    if (ImGui::Button(label(closeLabel).c_str())) console.Close();
    Remember(closeLabel);
}

void ConsoleWindow::DrawMemPanel(const Console& console, engine::ImGuiLayer& layer)
{
    memPanelShown.reset();
    if (!PelluviaController::ShowMemPanel) return;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    float scale = 1.0f;
    ImGui::PushFont(layer.FontFor(screen.y * memPanelFontShare, scale));
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::SetNextWindowSizeConstraints({0.0f, 0.0f}, screen);
    ImGui::Begin("##memPanel", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoNav);
    ImGui::SetWindowFontScale(scale);
    // The window sizes itself to its text, so long lines need an explicit limit: a screen 1920
    // wide with padding 8 wraps at 1904.
    ImGui::PushTextWrapPos(screen.x - 2.0f * ImGui::GetStyle().WindowPadding.x);
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(console._color));
    ImGui::TextUnformatted(console.memPanelText.data(),
                           console.memPanelText.data() + console.memPanelText.size());
    ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
    ImGui::End();
    ImGui::PopFont();
    memPanelShown = console.memPanelText;
}

} // namespace pelluvia
