/*
 * Lets the lower layers act on the home screen through events instead of direct calls: Connect
 * hands lambdas that reach the scene, the dialogs and the clearing panel. The lambdas capture
 * nothing and look the scene up when an event is raised, so they stay valid across rebuilds of the
 * scene. Answers travel back through reference parameters, such as the rebuilt flag and the
 * archive name.
 */
#include "home/HomeWiring.h"

#include "app/PelluviaController.h"
#include "home/ClearAssetsPanel.h"
#include "home/HomeScene.h"
#include "home/LessonIconController.h"
#include "settings/ABTesting.h"
#include "settings/Localization.h"
#include "storage/ClearAssets.h"
#include "content/DownloadLessonAssetsController.h"
#include "storage/DownloadScript.h"
#include "storage/Storage.h"
#include "scores/DiamondScorePanel.h"
#include "scores/StarScorePanel.h"
#include "ui/dialogs/DialogM.h"
#include "ui/dialogs/MessageBox.h"

namespace pelluvia
{

void HomeWiring::Connect(const engine::Instance& owner)
{
    ABTesting::navigationStyleSwitching.Subscribe(owner,
                                                  [](bool& rebuilt)
                                                  {
                                                      // Without a home scene the flag keeps the value the
                                                      // raiser gave it, so the raiser can tell that no
                                                      // rebuild took place here.
                                                      if (!HomeScene::isGameObject()) return;
                                                      // Must be read before the old scene is destroyed.
                                                      // The new scene is shown first and then hidden again
                                                      // if the old one was hidden, so the rebuild does not
                                                      // bring a hidden screen up.
                                                      const bool hidden = HomeScene::IsHidden();
                                                      DiamondScorePanel::DestroyInstance();
                                                      StarScorePanel::DestroyInstance();
                                                      HomeScene::DestroyInstance();
                                                      PelluviaController::InitNewNav();
                                                      HomeScene::HideScene(false);
                                                      if (hidden) HomeScene::HideScene(true);
                                                      rebuilt = true;
                                                  });
    DownloadScript::checkNetworkMessageRequested.Subscribe(
        owner,
        [](std::string_view message, std::string_view title, std::string_view detail, bool force)
        {
            if (HomeScene::isGameObject() || force) MessageBox::Show(message, title, 0, detail, false);
        });
    ClearAssets::suggestionRequested.Subscribe(
        owner,
        [](std::string_view title, std::string_view message)
        {
            DialogM::Show("info", title, message,
                          {Localization::Translate("YES"), Localization::Translate("NO")}, true);
            DialogM::SubscribeToButtonClick(
                [](int id)
                {
                    // Unsubscribing comes first, so one answer is handled once and this handler
                    // does not linger for the next dialog.
                    DialogM::UnSubscribeToButtonClick();
                    // Ids follow the order of the button list: 0 is YES, 1 is NO. An id other than
                    // 0 ends here without opening the panel.
                    if (id != 0) return;
                    if (ClearAssetsPanel* panel =
                            ClearAssetsPanel::CreateInstance(PelluviaController::objectsTrf.Get()))
                        panel->ShowClearCacheDialog();
                });
        });
    PelluviaController::fontChanged.Subscribe(owner,
                                              []
                                              {
                                                  // With no scene there is nothing to redraw, and
                                                  // recreating here would bring up a home screen that
                                                  // was not open.
                                                  if (HomeScene::isGameObject())
                                                      HomeScene::RecreateInstance();
                                              });
    LessonIconController::ConnectDownloads(owner);
    // The archive name is returned through the reference; it is empty when no preloaded archive
    // was found.
    Storage::preloadedIconArchiveAsked.Subscribe(
        owner, [](std::string& archive) { archive = LessonIconController::GetPreloadedIconArchive(); });
    // Its button opens the panel that clears downloaded lessons.
    DownloadLessonAssetsController::lowDiskSpace.Subscribe(
        owner,
        []
        {
            DialogM::Show("warning", "",
                          Localization::Translate("LowDiskSpace") + "\n" +
                              Localization::Translate("CleanDiskAndTryAgain"),
                          {Localization::Translate("OK")}, true);
            // The id is ignored because the dialog has a single button: whichever answer arrives
            // leads to the clearing panel.
            DialogM::SubscribeToButtonClick(
                [](int)
                {
                    DialogM::UnSubscribeToButtonClick();
                    if (ClearAssetsPanel* panel =
                            ClearAssetsPanel::CreateInstance(PelluviaController::objectsTrf.Get()))
                        panel->ShowClearCacheDialog();
                });
        });
}

} // namespace pelluvia
