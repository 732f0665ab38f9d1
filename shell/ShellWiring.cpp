#include "shell/ShellWiring.h"

#include "app/AppRoot.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "scores/AchievementsHandler.h"
#include "shell/AnalyticsEvents.h"
#include "shell/Main.h"
#include "shell/PelluviaStartup.h"
#include "settings/Settings.h"

namespace pelluvia
{

void ShellWiring::Connect(const engine::Instance& owner)
{
    // The common properties are read before the user properties are refreshed, as the event
    // itself is: both describe the moment it was raised.
    AppRoot::eventSending.Subscribe(owner,
                                    [](AnalyticsClient::Properties& properties)
                                    {
                                        properties =
                                            AnalyticsEvents::WithCommonProperties(std::move(properties));
                                        AnalyticsEvents::UpdateUserProps(false);
                                    });
    AppRoot::localizableTextsChanged.Subscribe(owner, [] { Main::RebuildLocalizableTexts(); });
    PelluviaController::baseObjectsBuilt.Subscribe(owner, [] { Settings::StartGPUSpeedEstimation(); });
    PelluviaController::unsafeBandsCovering.Subscribe(owner, [](bool covered)
                                                      { PelluviaStartup::CoverUnsafeBands(covered); });

    PlatformAPIs::textShareEnded.Subscribe(
        owner,
        [](bool didHelp, std::string_view action, std::string_view destination)
        {
            if (Main* main = Main::GetInstance())
                main->ShowShareDialogue_ActionCallback(didHelp, action, destination);
        });
    PlatformAPIs::appShared.Subscribe(owner, [] { AchievementsHandler::Earn(AchievementsIds::ShareApp); });
    PlatformAPIs::deepLinkArrived.Subscribe(owner,
                                            []
                                            {
                                                Main* main = Main::GetInstance();
                                                if (main && main->didMainStartCompletedWithHome)
                                                    main->CheckDeepLinkActivated();
                                            });
    PlatformAPIs::deepLinkIntent.Subscribe(owner,
                                           []
                                           {
                                               if (Main* main = Main::GetInstance())
                                                   main->CheckDeepLinkActivated();
                                           });
    PlatformAPIs::notificationTapped.Subscribe(owner,
                                               []
                                               {
                                                   if (Main* main = Main::GetInstance())
                                                       main->OnNotificationTap();
                                               });
}

} // namespace pelluvia
