#include "shell/HomeShellWiring.h"

#include "app/PelluviaController.h"
#include "home/HomeRequests.h"
#include "home/HomeScene.h"
#include "player/LessonScene.h"
#include "shell/Main.h"

namespace pelluvia
{

void HomeShellWiring::Connect(const engine::Instance& owner)
{
    HomeRequests::catalogueRefreshWanted.Subscribe(owner,
                                                   [](bool missingOldJson, bool force, std::uint64_t jumpTs)
                                                   {
                                                       if (Main* main = Main::GetInstance())
                                                           main->TryToUpdateLessonsJson(missingOldJson, force,
                                                                                        jumpTs, nullptr);
                                                   });
    HomeRequests::lastLessonIdReset.Subscribe(owner,
                                              []
                                              {
                                                  if (Main* main = Main::GetInstance())
                                                      main->ResetLastLessonId();
                                              });
    HomeRequests::catalogueUpdatedAsked.Subscribe(owner,
                                                  [](bool& updated)
                                                  {
                                                      if (Main* main = Main::GetInstance())
                                                          updated = main->isLessonsJsonUpdated;
                                                  });
    HomeRequests::freshInstallAsked.Subscribe(owner,
                                              [](bool& fresh)
                                              {
                                                  if (Main* main = Main::GetInstance())
                                                      fresh = main->isFreshAppInstall;
                                              });
    HomeRequests::freshInstallEnded.Subscribe(owner,
                                              []
                                              {
                                                  if (Main* main = Main::GetInstance())
                                                      main->isFreshAppInstall = false;
                                              });
    HomeScene::preloadedCatalogueUnpacked.Subscribe(owner,
                                                    []
                                                    {
                                                        if (Main* main = Main::GetInstance())
                                                            main->isLessonsJsonUpdated = false;
                                                    });
    HomeScene::regularLessonOpenAsked.Subscribe(owner,
                                                [](bool& regular)
                                                {
                                                    if (LessonScene* scene =
                                                            PelluviaController::_LessonScene.Get())
                                                        regular = scene->isRegularLessonCreated;
                                                });
}

} // namespace pelluvia
