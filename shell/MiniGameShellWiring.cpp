/*
 * Puts a captcha in front of what the logo asks for: Connect subscribes to gateAsked under the
 * given owner, builds a captcha each time the event arrives, and hands the answer to the asking
 * logo through OnGateResult.
 */
#include "shell/MiniGameShellWiring.h"

#include "app/PelluviaController.h"
#include "engagement/Captcha.h"
#include "games/minigame/PelluviaLogo.h"
#include "settings/Localization.h"

#include "engine/core/Object.h"

namespace pelluvia
{

void MiniGameShellWiring::Connect(const engine::Instance& owner)
{
    Korvel2d::PelluviaLogo::gateAsked.Subscribe(
        owner,
        [](Korvel2d::PelluviaLogo& logo)
        {
            const float w = PelluviaController::ScreenWidth;
            const float h = PelluviaController::ScreenHeight;
            const float z = PelluviaController::naviBarPosZ - PelluviaController::padding;
            Captcha* gate = Captcha::CreateCaptcha(
                "", PelluviaController::objectsTrf.Get(), {0.0f, 0.0f, z}, {0.0f, -1.1f * h, z},
                {0.9f * w, 0.8f * h}, Localization::Translate("captcha_social_title"),
                Localization::Translate("captcha_social_note"), "OK", "123456789.0<");
            // The handler holds the logo by reference, so that same logo is passed as the
            // subscription's owner.
            if (gate)
                gate->SubscribeToOkButtonClick(logo, [&logo](bool passed) { logo.OnGateResult(passed); });
        });
}

} // namespace pelluvia
