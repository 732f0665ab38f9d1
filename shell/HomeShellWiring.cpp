/*
 * Lets the home screen, the info screen's lesson panel and the lesson screen reach Main, the
 * console, the text page and the lesson scene through events instead of direct calls. Questions
 * carry a reference that the handler overwrites when it can answer; requests carry only their
 * arguments. The objects behind the answers are looked up when an event arrives. The subscriptions
 * belong to the owner, except the list page's tap handler, which belongs to the home screen.
 */
#include "shell/HomeShellWiring.h"

#include "app/PelluviaController.h"
#include "devtools/Console.h"
#include "home/HomeRequests.h"
#include "home/LessonIconController.h"
#include "home/HomeScene.h"
#include "player/AdditionalLessonPanel.h"
#include "player/LessonScene.h"
#include "player/LessonScreenEvents.h"
#include "settings/Localization.h"
#include "shell/Main.h"
#include "shell/PelluviaStartup.h"
#include "tasks/media/TextScene.h"

#include <vector>

namespace pelluvia
{

// Each call adds a full set of handlers: after two calls with a living owner, one refresh request
// would reach Main twice.
void HomeShellWiring::Connect(const engine::Instance& owner)
{
    // The info screen's previous-version panel shows a home lesson icon and hands it its taps.
    AdditionalLessonPanel::iconBuildAsked.Subscribe(
        owner,
        [](engine::Object& parent, std::shared_ptr<Lesson> lesson, engine::Handle<LessonIconController>& icon,
           engine::Handle<engine::Object>& object)
        {
            // Both handles are written together and only when the icon was made, so after a
            // failure the panel still holds what it had before.
            if (LessonIconController* made = LessonIconController::CreateInstance(
                    parent, std::move(lesson), 0, {0.0f, 0.0f, 0.0f}, false, false, false, true, false))
            {
                icon = made;
                object = &made->GetObject();
            }
        });
    AdditionalLessonPanel::iconTapPolled.Subscribe(owner,
                                                   [](const engine::Handle<LessonIconController>& icon)
                                                   {
                                                       // The panel keeps a handle, not a pointer: once the
                                                       // icon is gone Get gives null and the poll does
                                                       // nothing.
                                                       if (LessonIconController* shown = icon.Get())
                                                           shown->UpdateClickIcon();
                                                   });
    HomeRequests::catalogueRefreshWanted.Subscribe(owner,
                                                   [](bool missingOldJson, bool force, std::uint64_t jumpTs)
                                                   {
                                                       if (Main* main = Main::GetInstance())
                                                           main->TryToUpdateLessonsJson(missingOldJson, force,
                                                                                        jumpTs, nullptr);
                                                   });
    HomeScene::developerConsoleRequested.Subscribe(owner, [] { Console::ShowConsole(false, false); });
    HomeRequests::lastLessonIdReset.Subscribe(owner,
                                              []
                                              {
                                                  if (Main* main = Main::GetInstance())
                                                      main->ResetLastLessonId();
                                              });
    HomeRequests::catalogueUpdatedAsked.Subscribe(owner,
                                                  [](bool& updated)
                                                  {
                                                      // This is the mark that preloadedCatalogueUnpacked
                                                      // below clears, so after an unpacking the answer is
                                                      // false until the mark is set again.
                                                      if (Main* main = Main::GetInstance())
                                                          updated = main->isLessonsJsonUpdated;
                                                  });
    HomeRequests::freshInstallAsked.Subscribe(owner,
                                              [](bool& fresh)
                                              {
                                                  // The answer can change within one run:
                                                  // freshInstallEnded below clears the flag.
                                                  if (Main* main = Main::GetInstance())
                                                      fresh = main->isFreshAppInstall;
                                              });
    // The home screen's and the lesson screen's low-memory events end in the same static logger,
    // which needs no Main; the scene text passed along says where the event came from.
    HomeRequests::lowMemoryLogRequested.Subscribe(owner, [](std::string_view scene)
                                                  { PelluviaStartup::LogLowMemoryEvent(scene); });
    LessonScreenEvents::lowMemoryLogRequested.Subscribe(owner, [](std::string_view scene)
                                                        { PelluviaStartup::LogLowMemoryEvent(scene); });
    HomeRequests::freshInstallEnded.Subscribe(owner,
                                              []
                                              {
                                                  // DesktopStart::Run tests the same flag after its
                                                  // documents have loaded. Clearing it before that
                                                  // point would send a new installation into the
                                                  // migration branch, so the first-run state may end
                                                  // only after the start-up has passed it.
                                                  if (Main* main = Main::GetInstance())
                                                      main->isFreshAppInstall = false;
                                              });
    HomeScene::preloadedCatalogueUnpacked.Subscribe(owner,
                                                    []
                                                    {
                                                        // The catalogue now in the storage comes from the
                                                        // preloaded content and not from a refresh, so it no
                                                        // longer counts as updated.
                                                        if (Main* main = Main::GetInstance())
                                                            main->isLessonsJsonUpdated = false;
                                                    });
    // The searchable lessons list: a pick goes back to the home screen, which closes the page.
    HomeScene::lessonsListRequested.Subscribe(
        owner,
        [](const std::vector<HomeScene::LessonInfo>& rows)
        {
            // Each LessonInfo row is converted to the text page's own item type; the order of the
            // rows is kept.
            std::vector<TextScene::InfoItem> items(rows.begin(), rows.end());
            TextScene* page = PelluviaController::LoadTextScene<TextScene>(
                "LessonsListScene", Localization::Translate("LessonsListScene"), &items, 22, 60.0f, true);
            // Both the page and the home screen must exist before a pick can be passed on. Giving
            // *home as the owner ties the tap handler to the screen whose raw pointer it captures;
            // with a longer-lived owner a tap could reach a home screen that is gone.
            HomeScene* home = HomeScene::InstanceOrNull();
            if (page && home)
                page->SubscribeOnTextItemClick(*home, [home](int idx) { home->OnLessonsListPick(idx); });
        });
    HomeScene::regularLessonOpenAsked.Subscribe(owner,
                                                [](bool& regular)
                                                {
                                                    // With no lesson scene the handle gives null and the
                                                    // asker's own value stands.
                                                    if (LessonScene* scene =
                                                            PelluviaController::_LessonScene.Get())
                                                        regular = scene->isRegularLessonCreated;
                                                });
}

} // namespace pelluvia
