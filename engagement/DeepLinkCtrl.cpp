/*
 * Takes a link fragment through two routines: the first waits for start-up, parses the link,
 * switches the server and asks the user, and the second switches language and level and opens the
 * target. Dialog callbacks bridge the two, so one Handling object is shared by pointer between
 * both routines and the callbacks. Component handles are checked again in those callbacks because
 * a tap, a texture or a download can come frames later. The jump target is published before the
 * dialogs and read back through a signal during the lesson lookup. Either routine running makes
 * Goto drop a new link.
 */
#include "engagement/DeepLinkCtrl.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "content/DownloadLessonAssetsController.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "home/HomeRequests.h"
#include "home/HomeScene.h"
#include "home/LessonIconController.h"
#include "player/LessonPlayerEvents.h"
#include "player/LessonScene.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/DownloadScript.h"
#include "storage/Storage.h"
#include "ui/widgets/ButtonS.h"
#include "ui/dialogs/DialogM.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"

#include <algorithm>

namespace pelluvia
{

namespace
{

std::string Tr(std::string_view key)
{
    return Localization::Translate(key);
}

std::string ServerName(int value)
{
    switch (static_cast<Settings::ApiServerEnum>(value))
    {
    case Settings::ApiServerEnum::Production:
        return "Production";
    case Settings::ApiServerEnum::Staging:
        return "Staging";
    case Settings::ApiServerEnum::Testing:
        return "Testing";
    case Settings::ApiServerEnum::Temp:
        return "Temp";
    case Settings::ApiServerEnum::Local:
        return "Local";
    }
    // A value outside the enumerators falls through the switch and is shown as its number, e.g. 42
    // gives "42".
    return std::to_string(value);
}

// Subscribers fill the struct by reference during Raise, so each call gives the state of that
// moment. Without a subscriber all three flags stay false.
DeepLinkCtrl::AppProgress Progress()
{
    DeepLinkCtrl::AppProgress progress;
    DeepLinkCtrl::appProgressAsked.Raise(progress);
    return progress;
}

std::string IconTitle(const LessonIconController* icon)
{
    return icon && icon->lesson ? engine::Utf::ToUtf8(icon->lesson->title) : std::string();
}

} // namespace

void DeepLinkCtrl::Awake()
{
    // Fragments from the platform count as external links: they are reported as a "DeepLink" event
    // and go through the dialogs.
    PlatformAPIs::deepLinkFragment.Subscribe(*this, [this](std::string_view fragment)
                                             { Goto(fragment, false, true, false); });
}

void DeepLinkCtrl::Goto(std::string_view hash, bool isSystemScene, bool isExDeepLink,
                        bool withoutDialogsValue)
{
    // The call is recorded before the busy test, so dropped links also show up in these fields and
    // in the count.
    lastHash = std::string(hash);
    lastIsSystemScene = isSystemScene;
    lastIsExDeepLink = isExDeepLink;
    lastWithoutDialogs = withoutDialogsValue;
    ++gotoCount;
    withoutDialogs = withoutDialogsValue;
    // No routine runs while a finished dialog waits for its tap, so a link arriving then is
    // accepted and starts a new handling.
    if (IsBusy()) return;
    // The routine gets its own string because it runs on after this call returns, when the
    // characters behind the view may be gone.
    gotoCo = StartRoutine(GotoIe(std::string(hash), isSystemScene, isExDeepLink));
}

void DeepLinkCtrl::StopCoroutineGoto()
{
    StopRoutine(gotoCo);
    StopRoutine(goto2Co);
    // With both handles cleared IsBusy() is false, so the next Goto is accepted.
    gotoCo = {};
    goto2Co = {};
    PelluviaController::HideLoadingIndicatorSimple();
    HomeScene::HideScene(false);
}

engine::Routine DeepLinkCtrl::GotoIe(std::string hash, bool isSystemScene, bool isExDeepLink)
{
    // Evaluated afresh on each poll. With age 0 and a wizard screen open the link waits; with age
    // 0 and no such screen it goes on once home has been reached.
    const auto mayFollow = []
    {
        const AppProgress progress = Progress();
        return progress.startedWithHome && (Settings::UserAge() >= 1 || !progress.ageAwaited);
    };
    if (!mayFollow())
    {
        Dbg::Log("Deep link `" + hash + "` waits for the home screen and the child's age.");
        co_await engine::WaitUntil(mayFollow);
    }
    Dbg::Log("Main.Goto() called with hash `" + hash + "` passed. Trying to parse the hash.");
    // An empty hash is dropped before anything is parsed, so jumpTimestamp and lessonsList keep
    // the values of the previous link.
    if (hash.empty())
    {
        Dbg::Log("Hash is empty, nowhere to go, quitting.", Dbg::Red, false);
        co_return;
    }
    jumpTimestamp = 0;
    // Shared ownership, because the dialog and texture callbacks use this state after the routine
    // has ended.
    auto h = std::make_shared<Handling>();
    h->link = DeepLinkFragment::Parse(
        hash, {Settings::Language(), Settings::LevelOfDifficulty(), Settings::DeveloperMode()});
    const DeepLinkFragment& link = h->link;
    jumpTimestamp = link.jumpTimestamp;
    lessonsList = link.lessonsList;
    h->isSystemScene = isSystemScene;
    // For Temp the host counts too: Temp to Temp with another host is a switch, while any other
    // server with an unchanged number is not, whatever its host.
    if (link.server)
        h->isUpdateServer = link.server->value != Settings::ApiServer() ||
                            (link.server->value == static_cast<int>(Settings::ApiServerEnum::Temp) &&
                             link.server->host != Storage::TempServerFromDeepLink());
    if (isExDeepLink)
        AppRoot::SendEvent("DeepLink", {{"deepLinkStr", link.withoutQuery},
                                        {"deepLinkLang", link.language},
                                        {"deepLinkLevel", link.level},
                                        {"deepLinkLessN", link.lessonNumber},
                                        {"deepLinkTaskId", link.taskId}});
    // A link without a language never counts as a language change. The level has no such empty
    // value and is compared directly.
    h->updateLanguage = !link.language.empty() && link.language != Settings::Language();
    h->updateLevel = link.level != Settings::LevelOfDifficulty();
    h->dialogTitle = Tr("FollowTheLink");

    // The server is switched before any question is asked, so a later Cancel leaves the new server
    // in place. The wipe is requested while the old server is still set.
    if (h->isUpdateServer)
    {
        const std::string name = ServerName(link.server->value);
        h->dialogTitle = Tr("GoToByLink");
        DialogM::Show("info", h->dialogTitle, Tr("ServerSwitch") + ": " + name, {}, true, 1);
        if (AppRoot* root = AppRoot::GetInstance()) root->ShowLoadingBar(false, true, 0.0f);
        // Yields so that the notice can be drawn before the wipe and the switch begin.
        co_await engine::WaitSeconds(serverSwitchDelay);
        Dbg::Log("Switching to SERVER " + name + " (" + link.server->host + ")", Dbg::Red, false);
        allAssetsClearRequested.Raise();
        Settings::SetApiServer(link.server->value);
        Storage::SetTempServerFromDeepLink(link.server->host);
    }

    // Must be raised before the dialogs: LessonDialogIe and GetLessonAndIconCtrl get the task
    // number back through jumpTargetAsked.
    LessonPlayerEvents::JumpTarget jump;
    jump.jumpToLessonNo = link.lessonNumber;
    jump.jumpToTaskId = link.taskId;
    jump.jumpTimestamp = jumpTimestamp;
    LessonPlayerEvents::jumpTargetChanged.Raise(jump);
    h->btnNames = {Tr("Cancel"), Tr("GoTo")};

    // A link with a lesson list gets the lesson dialog even when it also changes the language,
    // since that dialog names the switch as well. Without a list, a differing language or level
    // gets the plain dialog. System scenes, links without dialogs and links that change nothing
    // open at once, with no icon.
    if (!isSystemScene && !withoutDialogs && !link.lessonsList.empty())
        co_await LessonDialogIe(h);
    else if (!isSystemScene && !withoutDialogs && (h->updateLanguage || h->updateLevel))
        ShowLanguageLevelDialog(h);
    else
        StartOpening(h, {}, false);
}

// Returns at once when no refresh is running, and otherwise after at most `frames` frames. The
// caller is not told whether the refresh ended or the limit was reached.
engine::Routine DeepLinkCtrl::WaitCatalogueRefreshIe(int frames)
{
    for (int frame = 0; frame < frames && Progress().catalogueRefreshRunning; ++frame)
        co_await engine::NextFrame();
}

engine::Routine DeepLinkCtrl::LessonDialogIe(std::shared_ptr<Handling> h)
{
    const DeepLinkFragment& link = h->link;
    PelluviaController::ShowLoadingIndicatorSimple();
    // A refresh already under way is joined instead of starting a second one, and that wait is
    // limited. A refresh requested here is awaited without a limit, until `done` is called.
    if (Progress().catalogueRefreshRunning)
        co_await WaitCatalogueRefreshIe(refreshWaitFrames);
    else if (catalogueRefreshAsked.SubscriberCount() > 0)
    {
        auto done = std::make_shared<bool>(false);
        catalogueRefreshAsked.Raise(false, false, link.language, 0, [done](bool) { *done = true; });
        // The wait reads the flag through a plain pointer: `done` outlives it in this frame, and a
        // temporary of the co_await holding a shared_ptr was released twice by the compiler.
        const bool* refreshed = done.get();
        co_await engine::WaitUntil([refreshed] { return *refreshed; });
    }

    LessonPlayerEvents::JumpTarget jump;
    LessonPlayerEvents::jumpTargetAsked.Raise(jump);
    // One slot per lesson in link order, so index k belongs to lessonsList[k]. A failed or late
    // lookup leaves its slot empty.
    h->iconsCtrls.assign(link.lessonsList.size(), {});
    bool anySuccess = false;
    for (std::size_t k = 0; k < link.lessonsList.size(); ++k)
    {
        // Each lesson gets its own answer object, so a callback arriving after the wait has given
        // up cannot write into the next lesson's answer.
        auto answer = std::make_shared<std::optional<Lookup>>();
        GetLessonAndIconCtrl(link.language, link.level, link.lessonsList[k], jump.jumpToTaskId >= 0,
                             [answer](Lookup lookup) { *answer = std::move(lookup); });
        // The limit holds per lesson and the lookups run one after another: three lessons can take
        // up to 600 frames.
        for (int frame = 0; frame < lookupWaitFrames && !answer->has_value(); ++frame)
            co_await engine::NextFrame();
        if (!answer->has_value()) continue;
        const Lookup& lookup = **answer;
        h->iconsCtrls[k] = lookup.icon;
        if (!lookup.taskType.empty()) h->taskType = lookup.taskType;
        // Each answer replaces the findings of the one before. They matter only for the error
        // dialog, which is shown when not a single lookup succeeded.
        h->found = lookup.found;
        h->published = lookup.published;
        h->visible = lookup.visible;
        anySuccess = anySuccess || lookup.success;
    }

    PelluviaController::HideLoadingIndicatorSimple();
    PelluviaController::HideLoadingIndicator();
    DialogM::SetAcceleratedAnim(true);
    if (!anySuccess)
    {
        ShowErrorDialog(*h);
        co_return;
    }
    LessonIconController* first = h->iconsCtrls.front().Get();
    if (!first || !first->lesson) co_return;
    h->iconController = h->iconsCtrls.front();
    // The lesson itself decides here, replacing the caller's flag; Goto2Ie then opens a system
    // lesson through LoadLesson(true).
    h->isSystemScene = first->lesson->isSystem;
    const engine::Handle<DeepLinkCtrl> self(*this);
    // The confirmation is shown only when the icon's texture arrives; a null texture shows none.
    // The routine does not wait for it, hence the handle to this component.
    first->SubscribeOnIconTexture(
        [self, h](std::shared_ptr<engine::Texture> texture)
        {
            if (DeepLinkCtrl* ctrl = self.Get(); ctrl && texture) ctrl->ShowConfirmation(h);
        });
}

// Answers through `callback`, either from the lesson callback or, when the task's type is wanted,
// after the lesson's JSON has been read. The icon is built only for a lesson that was found, is
// published and is visible at the given level.
void DeepLinkCtrl::GetLessonAndIconCtrl(const std::string& language, int levelOfDiff, int lessonNum,
                                        bool isGetTaskType, std::function<void(Lookup)> callback)
{
    const engine::Handle<DeepLinkCtrl> self(*this);
    LessonScene::GetSpecificLesson(
        language, Storage::GetLessonsJsonPath(language, Settings::Level()), lessonNum,
        [self, levelOfDiff, isGetTaskType, callback](std::shared_ptr<Lesson> lesson)
        {
            Lookup lookup;
            // The findings are filled in before the early return, so a failed lookup still carries
            // the reason ShowErrorDialog needs. Developer mode lets an unpublished lesson pass as
            // published.
            lookup.found = lesson != nullptr;
            lookup.published = lesson && (lesson->published || Settings::DeveloperMode());
            lookup.visible = lesson && lesson->IsVisibleByLevel(levelOfDiff);
            engine::Object* objects = PelluviaController::oObjects.Get();
            if (!self.Get() || !lookup.found || !lookup.published || !lookup.visible || !objects)
            {
                callback(std::move(lookup));
                return;
            }
            LessonIconController* icon = LessonIconController::CreateInstance(
                *objects, lesson, 0, {0.0f, 0.0f, PelluviaController::padding * 10.0f}, false, false, true,
                false, false);
            if (!icon)
            {
                callback(std::move(lookup));
                return;
            }
            icon->HideStatusObj();
            // The icon is only shown in the dialog: its taps must not open the lesson.
            if (ButtonS* button = icon->ButtonScrt()) icon->GetWorld().Destroy(*button);
            engine::Object& iconObject = icon->GetObject();
            engine::Vec3 scale = iconObject.LocalScale();
            // Only the depth shrinks, to a tenth; width and height stay.
            scale.z *= 0.1f;
            iconObject.SetLocalScale(scale);
            // Success is set before the task's type is looked up, so a missing or damaged lesson
            // JSON costs the dialog only its task line.
            lookup.success = true;
            lookup.icon = *icon;
            LessonPlayerEvents::JumpTarget jump;
            LessonPlayerEvents::jumpTargetAsked.Raise(jump);
            // Task numbers start at 1 here: a jump to task 0 passes the caller's test but is
            // answered without reading the JSON.
            if (!isGetTaskType || jump.jumpToTaskId < 1)
            {
                callback(std::move(lookup));
                return;
            }
            const int taskId = jump.jumpToTaskId;
            // The lambda owns a copy of the lookup and is mutable so that it can add the type
            // before handing the copy on.
            lesson->GetLessonJson(
                [lesson, lookup, taskId, callback](std::string json) mutable
                {
                    if (json.empty())
                        DownloadScript::DownloadFailedCheckNetworkMessage("empty json", false);
                    else if (!lesson->UpdateFromJson(json, Lesson::TaskParsing::PartialTaskParsing))
                        Dbg::LogWarning("Damaged lesson JSON!!");
                    // The type stays empty when no task has this number, and the confirmation then
                    // leaves the task line out.
                    for (const Lesson::SomeTaskProperties& task : lesson->SomePropertiesOfTasks())
                        if (task.taskId == taskId) lookup.taskType = task.type;
                    callback(std::move(lookup));
                });
        });
}

std::string DeepLinkCtrl::TaskName(std::string_view taskType, std::int32_t taskId, std::string_view language)
{
    const std::string alias = Task::ThumbnailAliasFromType(taskType);
    // A default-constructed Task supplies the generic alias, so that word is not repeated here.
    if (alias == Task().ThumbnailAlias()) return std::to_string(taskId);
    return Localization::Translate(alias, language);
}

void DeepLinkCtrl::ShowErrorDialog(const Handling& h)
{
    const DeepLinkFragment& link = h.link;
    // The order matters: a lesson that was not found also has `published` and `visible` false, so
    // the missing lesson must be tested first.
    const std::string reason = !h.found       ? Tr("LessonNotFound")
                               : !h.published ? Tr("LessonNotPublish")
                                              : Tr("LessonNotAccess");
    std::string lessonName = IconTitle(h.iconsCtrls.empty() ? nullptr : h.iconsCtrls.front().Get());
    // Icons exist only for successful lookups, so after a failure the lesson is named by its
    // number from the link.
    if (lessonName.empty() && !link.lessonsList.empty())
        lessonName = std::to_string(link.lessonsList.front());
    // Levels count from 0 internally and from 1 on screen: link level 0 is shown as 1.
    const std::string description = reason + "\n" + Tr("Lesson") + ": " + lessonName + "\n" + Tr("Language") +
                                    ": " + Localization::Translate("language_name", link.language) + "\n" +
                                    Tr("Level") + ": " + std::to_string(link.level + 1);
    Dbg::Log("Deep link: nothing to open (" + reason + ") for lesson " + lessonName, Dbg::Red, false);
    DialogM::Show("alert", Tr("FollowTheLink"), description, {"OK"}, true);
    DialogM::SubscribeToButtonClick([](int) { DialogM::UnSubscribeToButtonClick(); });
}

// Lists only what will change, and is empty when nothing does. The language line ends with a line
// break, the level line does not; link level 2 reads as 3.
std::string DeepLinkCtrl::SwitchLines(const Handling& h) const
{
    std::string lines;
    if (h.updateLanguage)
        lines += engine::Utf::ToUtf8(engine::Culture::ToLower(engine::Utf::ToUtf16(Tr("Language")),
                                                              Localization::currentCultureInfo)) +
                 ": " + Localization::Translate("language_name", h.link.language) + "\n";
    if (h.updateLevel) lines += Tr("Level") + ": " + std::to_string(h.link.level + 1);
    return lines;
}

void DeepLinkCtrl::ShowConfirmation(std::shared_ptr<Handling> h)
{
    const DeepLinkFragment& link = h->link;
    LessonIconController* icon = h->iconController.Get();
    // The icon may have been destroyed before its texture came; no dialog is shown then.
    if (!icon) return;
    std::string title;
    std::string description;
    // A text carried by the link takes the place of the title, which stays empty, and opens the
    // description.
    if (link.descripText.empty())
        title = Tr(link.isNewLessons ? "NewLessonsRelease" : "FollowTheLink");
    else
        description = link.descripText;
    // A single lesson is named by its title, with its task if the type is known. Several lessons
    // are named only by the theme of the first one.
    if (link.lessonsList.size() == 1)
    {
        description += Tr("Lesson") + ": " + IconTitle(icon) + "\n";
        if (!h->taskType.empty())
            description += Tr("Task") + ": " + TaskName(h->taskType, link.taskId, link.language) + "\n";
    }
    else
        description +=
            Tr("Theme") + ": " +
            Localization::Translate(Lesson::GetGroupKeyByLessonId(link.language, link.lessonsList.front()),
                                    link.language) +
            "\n";
    description += SwitchLines(*h);
    h->dialogTitle = title;
    h->dialogDescription = description;

    const engine::Handle<DeepLinkCtrl> self(*this);
    if (link.lessonsList.size() == 1)
    {
        // This limit belongs to the dialog class, not to one dialog, so it is set to 100 again
        // right after this Show.
        DialogM::SetCharCountTr(30);
        DialogM::Show(&icon->GetObject(), title, description, h->btnNames, false, 0);
        DialogM::SetCharCountTr(100);
    }
    else
    {
        std::vector<engine::Object*> objects;
        // Lessons whose lookup failed have no icon and are left out of the dialog.
        for (const auto& each : h->iconsCtrls)
            if (LessonIconController* shown = each.Get()) objects.push_back(&shown->GetObject());
        DialogM::Show(objects, title, description, h->btnNames, false, 0, false);
    }
    DialogM::SubscribeToButtonClick(
        [self, h](int button)
        {
            // Goto1 replaces this handler: what it needs afterwards is copied first.
            DeepLinkCtrl* ctrl = self.Get();
            const std::shared_ptr<Handling> handling = h;
            // Buttons are numbered in btnNames order: 0 is "Cancel", 1 is "GoTo". Anything but 1
            // ends the handling without opening.
            if (button != 1 || !ctrl)
            {
                DialogM::UnSubscribeToButtonClick();
                return;
            }
            // For one lesson the dialog stays open and Goto1 turns it into a progress notice; for
            // several it is closed before the opening starts.
            if (handling->link.lessonsList.size() == 1)
                ctrl->Goto1(*handling);
            else
                DialogM::UnSubscribeToButtonClick();
            ctrl->StartOpening(handling, handling->iconController, handling->link.isNewLessons);
        });
}

// Reuses the open confirmation, leaving only a "Cancel" button, and swaps its handler for one that
// returns home. Runs before StartOpening, so the notice is in place when a download begins.
void DeepLinkCtrl::Goto1(const Handling& h)
{
    LessonIconController* icon = h.iconController.Get();
    if (!icon || !icon->lesson) return;
    const std::string lessonLine = Tr("Lesson") + ": " + IconTitle(icon);
    if (icon->lesson->WasDownloaded())
        DialogM::UpdateContent(&icon->GetObject(), h.dialogTitle, lessonLine, {Tr("Cancel")}, true);
    else
        DialogM::UpdateContent(&icon->GetObject(), "", Tr("LessonDownloading") + "\n\n" + lessonLine,
                               {Tr("Cancel")}, true);
    const engine::Handle<LessonIconController> shown = h.iconController;
    const int firstLesson = h.link.lessonsList.front();
    DialogM::SubscribeToButtonClick(
        [shown, firstLesson](int)
        {
            // Closing the dialog drops this handler: its captures are copied first.
            const int lessonToShow = firstLesson;
            // The icon is looked up again at the tap, as it may be gone by then; a download is
            // cancelled only if one is still running for it.
            if (LessonIconController* iconNow = shown.Get();
                iconNow && iconNow->lesson && iconNow->IsBeingDownloaded())
                DownloadLessonAssetsController::CancelDownload(*iconNow->lesson);
            DialogM::UnSubscribeToButtonClick();
            // Home is loaded first, since the scroll needs a HomeScene instance.
            PelluviaController::LoadHome(false);
            if (HomeScene* home = HomeScene::InstanceOrNull())
                home->ScrollToLessonIconByLessId(lessonToShow, true);
        });
}

void DeepLinkCtrl::ShowLanguageLevelDialog(std::shared_ptr<Handling> h)
{
    h->dialogDescription = SwitchLines(*h);
    DialogM::SetAcceleratedAnim(true);
    // After a server switch the notice can still be open; its content is then replaced instead of
    // showing a second dialog.
    if (DialogM::isShown())
        DialogM::UpdateContent(h->dialogTitle, h->dialogDescription, h->btnNames, true);
    else
        DialogM::Show("info", h->dialogTitle, h->dialogDescription, h->btnNames, true, 1);
    const engine::Handle<DeepLinkCtrl> self(*this);
    DialogM::SubscribeToButtonClick(
        [self, h](int button)
        {
            // Closing the dialog drops this handler: its captures are copied first.
            DeepLinkCtrl* ctrl = self.Get();
            const std::shared_ptr<Handling> handling = h;
            DialogM::UnSubscribeToButtonClick();
            if (ctrl && button == 1) ctrl->StartOpening(handling, {}, false);
        });
}

void DeepLinkCtrl::StartOpening(std::shared_ptr<Handling> h, engine::Handle<LessonIconController> icon,
                                bool isNewLessons)
{
    // One opening at a time: a request made during a running one is dropped, not queued.
    if (goto2Co.IsRunning()) return;
    goto2Co = StartRoutine(Goto2Ie(std::move(h), std::move(icon), isNewLessons));
}

// The order counts: settings are switched first, then the catalogue is made available for them,
// and only then is home or the lesson loaded.
engine::Routine DeepLinkCtrl::Goto2Ie(std::shared_ptr<Handling> h, engine::Handle<LessonIconController> icon,
                                      bool isNewLessons)
{
    const DeepLinkFragment& link = h->link;
    const std::string language = link.language.empty() ? Settings::Language() : link.language;
    isGotoComplete = false;
    if (h->updateLanguage)
    {
        // Cleaning the scene and switching the language must not take the open dialog along, so it
        // is protected for just these calls.
        DialogM::SetPreventDestroy(true);
        sceneCleanRequested.Raise();
        Settings::switchToLanguage(language, true);
        DialogM::SetPreventDestroy(false);
    }
    // A home scene made for the old language or server must not be reused below. A change of level
    // alone keeps it.
    if (HomeScene::InstanceOrNull() && (h->updateLanguage || h->isUpdateServer)) HomeScene::DestroyInstance();
    if (h->updateLevel) Settings::SetLevelOfDifficulty(link.level);
    // Lessons of the old language or level are dropped, which also lets the count below tell
    // whether a refresh has brought new ones.
    if (h->updateLanguage || h->updateLevel) Lesson::Clear();

    const std::string cataloguePath = Storage::GetLessonsJsonPath(language, Settings::Level());
    bool refreshed = false;
    if (h->updateLanguage || !Storage::FileExists(cataloguePath))
    {
        PelluviaController::ShowLoadingIndicatorSimple();
        co_await WaitCatalogueRefreshIe(Settings::LoadAllFromWeb() ? refreshWaitFramesFromWeb
                                                                   : refreshWaitFrames);
        // Asks for a refresh of its own only if the wait left the lesson list empty.
        if (Lesson::Count() < 1 && catalogueRefreshAsked.SubscriberCount() > 0)
        {
            // The optional tells "not answered yet" from "answered with false"; a plain bool would
            // mix them up.
            auto done = std::make_shared<std::optional<bool>>();
            catalogueRefreshAsked.Raise(true, true, language, jumpTimestamp, [done](bool ok) { *done = ok; });
            const std::optional<bool>* answered = done.get();
            co_await engine::WaitUntil([answered] { return answered->has_value(); });
            refreshed = **done;
        }
        PelluviaController::HideLoadingIndicatorSimple();
    }

    // Links without a single target lesson and announcements of new lessons end at home, scrolled
    // to the first listed lesson if there is one.
    if (link.lessonNumber < 1 || isNewLessons)
    {
        // A refresh that already succeeded above used this timestamp, so home is asked for one
        // only when that did not happen.
        if (jumpTimestamp != 0 && !refreshed)
            HomeRequests::catalogueRefreshWanted.Raise(false, true, jumpTimestamp);
        PelluviaController::LoadHome(false);
        if (HomeScene* home = HomeScene::InstanceOrNull(); home && !link.lessonsList.empty())
            home->ScrollToLessonIconByLessId(link.lessonsList.front(), true);
        co_return;
    }

    PelluviaController::LoadHomeBackground();
    if (h->isSystemScene)
    {
        PelluviaController::LoadLesson(true);
        co_return;
    }
    HomeScene::state.lessonNumberLast = link.lessonNumber;
    LessonIconController* shown = icon.Get();
    // Only an opening confirmed in the lesson dialog brings an icon. Without one, or with a lesson
    // that needs no download, control falls through to the last LoadLesson.
    if (shown && shown->lesson && (!shown->lesson->IsDownloaded() || shown->lesson->IsNeedDownloadForY7()))
    {
        // With no home scene and no lessons in memory, the stored catalogue is read so that the
        // lookup by number below can find the lesson.
        if (!HomeScene::InstanceOrNull() && Lesson::Count() < 1)
            if (const auto json = Storage::GetStringFromStorage(cataloguePath))
                Lesson::InitializeLessonsFromJson(*json, true, nullptr);
        // The icon takes over the catalogue's own lesson object, so the download works on that
        // one; if the number is unknown, the icon keeps its lesson.
        if (const std::shared_ptr<Lesson> known = Lesson::GetLessonByNumber(link.lessonNumber))
            shown->lesson = known;
        shown->SetStatus(LessonIconController::Status::BeingDownloaded);
        auto result = std::make_shared<std::optional<bool>>();
        DownloadLessonAssetsController::InitializeDownload(
            shown->lesson, false, true, [result](int, std::string, bool success) { *result = success; }, 0,
            shown);
        const std::optional<bool>* finished = result.get();
        // There is no time limit here. The routine keeps running for the whole download, so
        // further links are dropped until it ends.
        co_await engine::WaitUntil([finished] { return finished->has_value(); });
        // A failed download opens nothing.
        if (**result) PelluviaController::LoadLesson(false);
        co_return;
    }
    PelluviaController::LoadLesson(false);
}

} // namespace pelluvia
