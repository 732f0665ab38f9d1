#include "devtools/LogConsoleLocal.h"

#include "app/Depths.h"
#include "app/PelluviaController.h"
#include "ui/IPelText.h"
#include "ui/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/font/TextSettings.h"

namespace pelluvia
{

LogConsoleLocal* LogConsoleLocal::Instance()
{
    if (LogConsoleLocal* existing = state.instance.Get()) return existing;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("logConsoleObj", PelluviaController::objectsTrf.Get());
    return &object.AddComponent<LogConsoleLocal>();
}

void LogConsoleLocal::Awake()
{
    if (state.instance && state.instance.Get() != this)
    {
        GetWorld().Destroy(GetObject());
        return;
    }
    state.instance = *this;
    // Above the hand and every dialog: the block is for developers reading the log.
    GetObject().SetLocalPosition({0.0f, 0.0f, Depths::handPosZ - 50.0f});
}

void LogConsoleLocal::OnDestroy()
{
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
    if (state.lines.size() == maxLines) state.lines.pop_front();
    state.lines.emplace_back(line);
    visibleLog = true;
    isBgd = bgd;
    Refresh();
}

void LogConsoleLocal::SetColor(const engine::Color& value)
{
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
    if (!text && IsVisible())
    {
        text = UTextCreate::CreateUiTextGO(&GetObject(), "logText", false);
        if (!text) return;
        const float width = PelluviaController::ScreenWidth, height = PelluviaController::ScreenHeight;
        text->SetTextContainerSize({width * 0.96f, height * 0.96f});
        text->FontSize(height * 0.02f);
        text->SetAlignment(static_cast<int>(engine::TextAlignment::UpperLeft));
        text->SetShadow({0.0f, 0.0f, 0.0f, 1.0f}, engine::Vec2(height * 0.001f, -height * 0.001f));
    }
    if (!text) return;
    text->SetVisible(IsVisible());
    text->SetColor(color);
    if (IsVisible()) text->SetText(std::string_view(Text()));
}

} // namespace pelluvia
