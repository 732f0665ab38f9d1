/*
 * Times a held press in Update and calls LongClick once it has lasted long enough; timestamp and
 * clicked carry the press from frame to frame.
 */
#include "shell/SettingsButton.h"

#include "app/CoreSettings.h"
#include "settings/Settings.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace pelluvia
{

void SettingsButton::LongClick()
{
    if (!CoreSettings::devApp) return;
    engine::SpriteRenderer* image = GetObject().GetComponent<engine::SpriteRenderer>();
    if (!image)
    {
        engine::Log::Warning("Settings button sprite not found, doing nothing.");
        return;
    }
    // Sprite and setting are both derived from the mode read here, before it is flipped, so they
    // change together.
    const bool developer = Settings::DeveloperMode();
    image->SetSprite(developer ? normalSprite : developerSprite);
    Settings::SetDeveloperMode(!developer);
}

void SettingsButton::Update()
{
    if (!CoreSettings::devApp) return;
    const float now = static_cast<float>(GetWorld().GetTime().time);
    if (InputS::GetMouseButtonDown(0))
    {
        timestamp = now;
        clicked = true;
    }
    else if (InputS::GetMouseButtonUp(0))
    {
        clicked = false;
    }
    // With the default of 5 seconds, a press at 10.0 fires on the first frame after 15.0.
    if (clicked && InputS::GetMouseButton(0) && now - timestamp > pressTimeout)
    {
        // Cleared before the call so that holding on does not fire again; a new press is needed.
        clicked = false;
        LongClick();
    }
}

} // namespace pelluvia
