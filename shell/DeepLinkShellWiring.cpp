/*
 * Connects the events of the deep-link handler and the console screen to Main and the content
 * wipe. Questions are answered by writing into the asker's struct, refreshes through a callback.
 * Handlers look Main up when they run instead of capturing it at start-up.
 */
#include "shell/DeepLinkShellWiring.h"

#include "devtools/ClearContent.h"
#include "devtools/ConsoleScene.h"
#include "engagement/DeepLinkCtrl.h"
#include "engagement/UserInfoScript.h"
#include "shell/LangSelectionScene.h"
#include "shell/Main.h"

namespace pelluvia
{

void DeepLinkShellWiring::Connect(const engine::Instance& owner)
{
    DeepLinkCtrl::appProgressAsked.Subscribe(
        owner,
        [](DeepLinkCtrl::AppProgress& progress)
        {
            if (const Main* main = Main::GetInstance())
            {
                progress.startedWithHome = main->didMainStartCompletedWithHome;
                progress.catalogueRefreshRunning = main->TryToUpdateLessonsJsonCo.IsRunning();
                // An age is coming while a wizard step is open.
                progress.ageAwaited = main->isShowingWizard && (LangSelectionScene::Instance() != nullptr ||
                                                                UserInfoScript::InstanceOrNull() != nullptr);
            }
        });
    DeepLinkCtrl::catalogueRefreshAsked.Subscribe(
        owner,
        [](bool missingOldJson, bool force, std::string_view language, std::uint64_t jumpTs,
           std::function<void(bool)> done)
        {
            Main* main = Main::GetInstance();
            if (!main)
            {
                // Without Main no routine starts that could call done later, so the answer is
                // given here.
                done(false);
                return;
            }
            // The routine goes on after this handler returns, so the language view is copied into
            // a string of its own. The returned handle has to be stored: catalogueRefreshRunning
            // above is read from it, and a refresh whose handle was dropped would not be reported
            // as running.
            main->TryToUpdateLessonsJsonCo = main->StartRoutine(main->DoTryToUpdateLessonsJsonIe(
                missingOldJson, force, std::string(language), jumpTs, std::move(done)));
        });
    DeepLinkCtrl::sceneCleanRequested.Subscribe(owner,
                                                []
                                                {
                                                    if (Main* main = Main::GetInstance()) main->CleanScene();
                                                });
    DeepLinkCtrl::allAssetsClearRequested.Subscribe(owner, [] { ClearContent::ClearAllAssets(false); });
    ConsoleScene::catalogueRefreshAsked.Subscribe(
        owner,
        [](bool missingOldJson, bool force, std::function<void(bool)> done)
        {
            // The console names no language and passes 0 where a deep link gives its jumpTs.
            if (Main* main = Main::GetInstance())
                main->TryToUpdateLessonsJson(missingOldJson, force, 0, std::move(done));
        });
}

} // namespace pelluvia
