/*
 * Gives screens a settings check, a load-time profile written as one log line, and a question
 * about a lesson that is still downloading. The profile belongs to one scene object: starting it
 * clears the lists, blocks append their start and end times, and finishing formats them. Block
 * calls made before that start log a warning and record nothing. The question uses class-wide
 * state, so its static click handler needs no scene object.
 */
#include "ui/dialogs/GenericScene.h"

#include "app/AppRoot.h"
#include "content/Lesson.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "ui/dialogs/DialogM.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cstdio>

namespace pelluvia
{
namespace
{

constexpr std::string_view profilerWarning = "Profiler wasn't inited properly!! some flow bug!!!";

std::string Seconds(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}

bool IsDownloading(const engine::Component* icon)
{
    bool downloading = false;
    if (icon) GenericScene::iconDownloadingAsked.Raise(*icon, downloading);
    return downloading;
}

} // namespace

float GenericScene::Now() const
{
    return static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
}

void GenericScene::CheckSettings()
{
    language = Settings::Language();
    level = Settings::Level();
    // The check can replace the stored language, so the copy read above would be stale and is read
    // again.
    if (Settings::IfLangNotAcceptableSwitchToDefault()) language = Settings::Language();
    if (language.empty())
    {
        engine::Log::Info("No user settings found, loading \u201cSettings\u201d scene.");
        PelluviaController::LoadSettings(false);
    }
}

void GenericScene::SetLoadingProgress(int percent)
{
    loadingProgressSet.Raise(percent);
}

void GenericScene::ProfileStartLoadingScene(std::string_view name)
{
    startProfile.clear();
    endProfile.clear();
    profileNames.clear();
    profileStarted = true;
    sceneName = std::string(name);
    loadingSceneStartTime = Now();
}

void GenericScene::ProfileStartBlock(std::string_view name)
{
    if (!profileStarted)
    {
        engine::Log::Warning(profilerWarning);
        return;
    }
    startProfile.push_back(Now());
    profileNames.emplace_back(name);
}

void GenericScene::ProfileEndBlock()
{
    if (!profileStarted)
    {
        engine::Log::Warning(profilerWarning);
        return;
    }
    endProfile.push_back(Now());
}

void GenericScene::ProfileEndAndStartBlock(std::string_view name)
{
    ProfileEndBlock();
    ProfileStartBlock(name);
}

std::string GenericScene::ProfileLine(float now) const
{
    std::string parts;
    for (std::size_t i = 0; i < endProfile.size() && i < startProfile.size(); ++i)
        parts += profileNames[i] + ":" + Seconds(endProfile[i] - startProfile[i]) + "; ";
    return sceneName + " loaded in = " + Seconds(now - loadingSceneStartTime) + "s (" + parts +
           ") lessCount=" + std::to_string(Lesson::Count());
}

void GenericScene::ProfileFinishLoadingScene()
{
    if (!profileStarted)
    {
        engine::Log::Warning(profilerWarning);
        return;
    }
    engine::Log::Info(ProfileLine(Now()));
}

bool GenericScene::CancelDownloadDialogue_Show(engine::Component& ctl)
{
    if (classState.cancelDownloadDialogueShown) return false;
    const bool shown = DialogM::Show(
        "info", Localization::Translate("LessonIsStillDownloading"), Localization::Translate("WaitMore"),
        {Localization::Translate("NO"), Localization::Translate("YES")}, false, 0, false);
    DialogM::SubscribeToButtonClick(
        DialogM::ButtonHandler([](int id) { OnCancelDownloadDialogueClick(id); }));
    // If the dialogue could not be shown the flag stays false, so a later call can try again.
    classState.cancelDownloadDialogueShown = shown;
    classState.cancelDownloadDialogueIconController = ctl;
    return shown;
}

void GenericScene::OnCancelDownloadDialogueClick(int buttonId)
{
    std::string choice = "none";
    bool closed = false;
    engine::Component* icon = classState.cancelDownloadDialogueIconController.Get();
    // The download may have ended while the question was open, and a null icon counts as ended
    // too. The dialogue is then taken down here, whatever the button.
    if (!IsDownloading(icon))
    {
        closed = true;
        DialogM::Destroy();
        choice = "auto";
    }
    if (buttonId == 0)
    {
        // Asked again because the branch above does not return: after an ended download button 0
        // keeps "auto", while button 1 overwrites it with "wait".
        if (IsDownloading(icon))
        {
            iconCancelAsked.Raise(*icon);
            choice = "cancel";
        }
        closed = true;
    }
    else if (buttonId == 1)
    {
        closed = true;
        choice = "wait";
    }
    if (closed)
    {
        classState.cancelDownloadDialogueShown = false;
        AppRoot::SendEvent("cancelDownloadShown", {{"choice", choice}});
        classState.cancelDownloadDialogueIconController.Reset();
    }
    DialogM::UnSubscribeToButtonClick();
}

} // namespace pelluvia
