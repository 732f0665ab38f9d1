/*
 * Keeps one process-wide activity object, built on demand, and consults PlatformSettings on each
 * request for it. Current() and keyb() check their setting before the stored object, so either can
 * be switched off and on again without losing its state. moveTaskToBack and NewIntent record the
 * call here and then pass it on, to the world and to PlatformMessages.
 */
#include "platform/DesktopActivity.h"

#include "platform/PlatformMessages.h"
#include "platform/PlatformSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace pelluvia
{
namespace
{
std::unique_ptr<DesktopActivity>& Slot()
{
    static std::unique_ptr<DesktopActivity> instance;
    return instance;
}
} // namespace

DesktopActivity* DesktopActivity::Current()
{
    if (!PlatformSettings::Instance().activity) return nullptr;
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<DesktopActivity>();
    return slot.get();
}

void DesktopActivity::ResetForTests()
{
    Slot().reset();
}

SoftKeyboard* DesktopActivity::keyb()
{
    if (!PlatformSettings::Instance().keyboardPlugin) return nullptr;
    if (!keyboard) keyboard = std::make_unique<SoftKeyboard>();
    return keyboard.get();
}

std::optional<DesktopActivity::MemoryInfo> DesktopActivity::GetMemoryInfo() const
{
    const PlatformSettings& settings = PlatformSettings::Instance();
    const auto avail = settings.AvailableMemory();
    const auto total = settings.TotalMemory();
    // Both figures are needed: a known available amount without a total still gives nullopt, not a
    // half-filled MemoryInfo.
    if (!avail || !total) return std::nullopt;
    return MemoryInfo{*avail, *total};
}

bool DesktopActivity::moveTaskToBack(bool)
{
    ++movedToBackCount;
    engine::Log::Info("Activity moved to back: closing the window");
    if (engine::World* world = engine::World::Current()) world->Quit();
    return true;
}

void DesktopActivity::NewIntent(std::string_view action, std::string_view data)
{
    // Stored first, because the message is built from these fields: action "A" and data "b" give
    // "Intent { act=A dat=b }".
    intentAction = std::string(action);
    intentData = std::string(data);
    PlatformMessages::Post("PlatformAPIs", "OnNewIntent",
                           "Intent { act=" + intentAction + " dat=" + intentData + " }");
}

} // namespace pelluvia
