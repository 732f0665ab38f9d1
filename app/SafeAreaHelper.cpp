/*
 * Works out the drawable part of the screen from what the current world's screen reports.
 * GetSafeArea repairs the reported rectangle, may swap in a simulated one and then eases the
 * bottom inset; GetSafeAreaScale divides that result by the screen size. Both share the static
 * state, whose full-screen rectangle is filled on the first request and then kept.
 */
#include "app/SafeAreaHelper.h"

#include "app/Dbg.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace pelluvia
{
namespace
{
engine::Screen CurrentScreen()
{
    if (const engine::World* world = engine::World::Current()) return world->GetScreen();
    return {};
}
} // namespace

SafeAreaHelper::State SafeAreaHelper::state;

engine::Rect& SafeAreaHelper::rectDef()
{
    auto& rect = state.firstScreen;
    if (!rect)
    {
        const engine::Screen screen = CurrentScreen();
        rect = engine::Rect{0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    }
    return *rect;
}

const SafeAreaHelper::SafeAreaTable* SafeAreaHelper::TableFor(SimDevice sim)
{
    switch (sim)
    {
    case SimDevice::iPhoneX:
        return &NSA_iPhoneX;
    case SimDevice::iPhoneXsMax:
        return &NSA_iPhoneXsMax;
    case SimDevice::Pixel3XL_LSL:
        return &NSA_Pixel3XL_LSL;
    case SimDevice::Pixel3XL_LSR:
        return &NSA_Pixel3XL_LSR;
    case SimDevice::None:
        break;
    }
    return nullptr;
}

std::string SafeAreaHelper::RectText(const engine::Rect& rect)
{
    char text[128];
    std::snprintf(text, sizeof text, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", rect.x, rect.y, rect.width,
                  rect.height);
    return text;
}

engine::Rect SafeAreaHelper::GetSafeArea(SimDevice sim)
{
    const engine::Screen screen = CurrentScreen();
    const float width = static_cast<float>(screen.width);
    const float height = static_cast<float>(screen.height);
    engine::Rect r = screen.SafeArea();
    Dbg::Log("! SafeArea from device = " + RectText(r) + "\n  rectDef = " + RectText(rectDef()));
    // Missing values are filled in before the comparison below, because a NaN compares unequal
    // even to itself.
    if (std::isnan(r.x)) r.x = 0.0f;
    if (std::isnan(r.y)) r.y = 0.0f;
    if (std::isnan(r.width)) r.width = width;
    if (std::isnan(r.height)) r.height = height;
    if (const SafeAreaTable* table = TableFor(sim); table && r == rectDef())
    {
        Sim = sim;
        // The table holds fractions, so a portrait iPhoneX of 1125 x 2436 gets y = 0.0419 x 2436 =
        // 102 and a height of 2202.
        const engine::Rect& f = (*table)[height > width ? 0 : 1];
        r = {f.x * width, f.y * height, f.width * width, f.height * height};
    }
    if (r.y > 0.0f)
    {
        // With y 102 and height 2202, y becomes 61.2 and the height 2283.6.
        const float y0 = r.y;
        r.y = 0.6f * y0;
        r.height = r.height + 2.0f * (0.4f * y0);
        // Growing by the bottom inset's share must not push the top edge off the screen.
        r.height = std::min(r.height, height - r.y);
    }
    return r;
}

engine::Rect SafeAreaHelper::GetSafeAreaScale(SimDevice simDevice)
{
    const engine::Screen screen = CurrentScreen();
    // A screen without a size divides by 1 instead of by zero.
    const float width = screen.width > 0 ? static_cast<float>(screen.width) : 1.0f;
    const float height = screen.height > 0 ? static_cast<float>(screen.height) : 1.0f;
    const engine::Rect r = GetSafeArea(simDevice);
    return {r.x / width, r.y / height, r.width / width, r.height / height};
}

void SafeAreaHelper::ResetForTests()
{
    state = State{};
}

} // namespace pelluvia
