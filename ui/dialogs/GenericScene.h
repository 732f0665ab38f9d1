#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Component;
}

namespace pelluvia
{

// The class-wide state of GenericScene's download dialogue, as before any dialogue.
struct GenericSceneState
{
    // The lesson icon the dialogue is about (the home screen's icon component).
    engine::Handle<engine::Component> cancelDownloadDialogueIconController;
    bool cancelDownloadDialogueShown = false;
};

// The base of ordinary full screens and big panels: a settings check, load-time profiling with
// one log line, and the dialogue shown while a lesson is still downloading.
//
// Times are real seconds since start-up. The download dialogue is class-wide: at most one at a
// time in the app. The lesson icon stays in the home screen's layer: the dialogue asks about it
// through iconDownloadingAsked and cancels its download through iconCancelAsked, which the
// icon's owner answers. Main thread only.
class GenericScene : public PelluviaController
{
public:
    // Whether the icon is still downloading (the subscriber sets the flag; false without one).
    static inline engine::Signal<const engine::Component&, bool&> iconDownloadingAsked;
    // The icon's download is cancelled as if its download button had been tapped.
    static inline engine::Signal<engine::Component&> iconCancelAsked;
    // The splash bar is to show this percent at once (the start-up's splash listens).
    static inline engine::Signal<int> loadingProgressSet;

    std::string sceneName;

    // Reads the stored language and level; an unusable language becomes the default; without a
    // language the settings screen opens.
    void CheckSettings();
    void SetLoadingProgress(int percent);
    void ProfileStartLoadingScene(std::string_view name);
    void ProfileStartBlock(std::string_view name);
    void ProfileEndBlock();
    void ProfileEndAndStartBlock(std::string_view name);
    // Writes "<sceneName> loaded in = <s>s (<block>:<s>; ...) lessCount=<lessons>".
    void ProfileFinishLoadingScene();
    // The line ProfileFinishLoadingScene writes, at `now` (tests).
    std::string ProfileLine(float now) const;

    // Shows the "lesson is still downloading" dialogue about ctl; false when it is already open.
    static bool CancelDownloadDialogue_Show(engine::Component& ctl);
    // The dialogue's button: 0 "NO" cancels the download, 1 "YES" waits; other ids change nothing.
    static void OnCancelDownloadDialogueClick(int buttonId);
    static bool CancelDownloadDialogueShown() { return classState.cancelDownloadDialogueShown; }
    static void ResetForTests() { classState = GenericSceneState(); }

protected:
    std::string language;
    int level = 0;

private:
    static inline GenericSceneState classState;

    float Now() const;

    float loadingSceneStartTime = 0.0f;
    bool profileStarted = false;
    std::vector<float> startProfile;
    std::vector<float> endProfile;
    std::vector<std::string> profileNames;
};

} // namespace pelluvia
