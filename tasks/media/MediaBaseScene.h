#pragma once

#include "app/ButtonTypes.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
class Texture;
class World;
} // namespace engine

namespace pelluvia
{

class ButtonS;
class ButtonS_UI;
class MusicButtonController;
class MusicIconController;
class ScrollingHandler;
class ScrollingHelper;
class TaskChooseAnswers;
class TaskChooseAnswersResult;

// The base of the media scenes (the music and audio-story scene, the video list): a
// choose_answers task whose answers become a vertical, scrolling list of items, each an icon
// with a title, a subtitle, a price in diamonds and one media file. An item opens for the task's
// points in diamonds (every item is open in a task worth 0); opened items are stored in the
// task's TaskChooseAnswersResult as keys followed by ";". An opened item's file can be shared or
// saved to the user's folder behind the parental gate; the first successful share or save of
// an item earns the share reward, a failed save says so and earns nothing.
//
// The sharing dialog and the parental gate belong to the engagement screens above this layer:
// the scene asks for them through sharingDialogRequested and parentalGateRequested, and whoever
// shows them reports back through OnSharePressed, OnSavePressed, OnShareCancelled,
// OnParentalGatePassed and OnParentalGateBackedOut. With no subscriber nothing is shared.
//
// Subclasses fill in the nine hooks below. Sizes are scene units (W, H the screen, p the
// padding unit). Main thread only; the items, buttons and routines live with the scene.
class MediaBaseScene : public TaskScript
{
public:
    enum class shareType
    {
        OS_Specific_Sharing = 0,
        SaveToDisk = 1,
    };

    // The sharing dialog is to show this picture in shop mode.
    static inline engine::Signal<MediaBaseScene&, std::shared_ptr<engine::Texture>> sharingDialogRequested;
    // The sharing dialog is to play its envelope and hide (the share ended) or just hide.
    static inline engine::Signal<bool> sharingDialogHideRequested;
    // The parental gate is to be shown before a share or save.
    static inline engine::Signal<MediaBaseScene&> parentalGateRequested;
    // GoBack: the lesson scene's visited-task stack is popped and that task opened without a
    // transition.
    static inline engine::Signal<> goBackRequested;
    // The app's background music is to be switched on or off (isSwOn, fromLesson).
    static inline engine::Signal<bool, bool> musicSwitchRequested;

    // ---- the TaskScript operations ----
    void Start() override;
    void Update() override;
    void RunTask(bool isRunPlayVoiceover = true) override;
    void OnExitTask() override;
    void ShowFirstHelpEffect(float delay = 0.0f) override;
    void SaveResult() override;
    void BeforeLeavingTask() override;
    void OnDestroy() override;

    // ---- operations of the subclasses ----
    void GoToHome();
    void OnButtonHomeScrt(int btnIdx);
    void OnButtonInfoScrt(int btnIdx);
    void ShowInfo();
    void GoBack();
    void ShowHintDescription(int needScore, std::string_view modeStr, std::string_view description,
                             float offcetUp);
    void SetIconPlayStay();
    void IconPlayButtonSetEnable();
    std::vector<std::string> CreateMediaOpenPaths() const;
    void SendAnalytics(std::string_view action, int cost);
    void UpdateScrollPosition(engine::Object& icon);
    std::shared_ptr<engine::Texture> GetTextureForShare(int iconIdx) const;
    bool IsTrackIdxValid(int i) const { return i >= 0 && i < iconsCount; }

    // ---- the sharing dialog's and the gate's answers ----
    void OnShareIconClick(int iconIdx);
    void OnSharePressed();
    void OnSavePressed();
    void OnShareCancelled();
    void OnParentalGatePassed();
    void OnParentalGateBackedOut();
    // A share or save ended (a save that failed too): the dialog hides and every end earns
    // Features::scoreToShareColoring diamonds again.
    void OnShareEnd();

    // The opened-items string of the items opened now, after the stored result's entries.
    std::u16string OpenedItemsString() const;
    // A file's save name: the description with blanks as "_", no punctuation, at most 20
    // characters, plus the file's extension; never a separator or a path.
    static std::string SaveFileName(std::u16string_view description, std::string_view filePath);

    // ---- state the subclasses and tests read ----
    TaskChooseAnswers* task = nullptr;
    TaskChooseAnswersResult* result = nullptr;
    float workAreaPosYtop = 0.0f;
    engine::Handle<engine::Object> naviArea;
    engine::Handle<ButtonS_UI> buttonHomeScrt;
    engine::Handle<ButtonS_UI> buttonInfoScrt;
    engine::Handle<ButtonS_UI> playModeBtn;
    engine::Handle<MusicButtonController> musicBtnCtrl;
    engine::Handle<ScrollingHandler> scroller;
    engine::Handle<ScrollingHelper> scrollHelper;
    std::vector<int> imgIdxs;
    engine::Handle<engine::Object> iconsConteinerObj;
    float contentHeight = 0.0f;
    float iconSize = 0.0f;
    int iconsCount = 0;
    std::vector<engine::Handle<ButtonS>> iconButtonScripts;
    std::vector<std::string> mediaPaths;
    std::vector<bool> isMediaOpens;
    int trackPlayIdx = -1;
    bool musicBtnOnLastState = false;
    int shareIconIdx = -1;
    bool captchaSuccesSharePic = true;
    bool captchaWasDone = false;

    MusicIconController* Icon(int i) const;

    // The item template "Prefabs/Common/MusicIconUI": a 400 x 300 box collider with a ButtonS
    // and a MusicIconController, the picture child "Icon", the price "Frame/Score" at the lower
    // right, the play mark "Frame/Status" at the lower left and the replay button "refresh".
    static engine::Object& BuildIconTemplate(engine::World& world, engine::Object* parent);

protected:
    virtual void OnStart() {}
    virtual void InitScene() {}
    virtual void OnClickReplayButton(int iconIdx) {}
    virtual void OnBeforeLeavingTask() {}
    virtual void OnIconBtnsClick(int btnIdx) {}
    virtual void OnSceneUpdate() {}
    virtual void OnMediaAlreadyBeenPaid() {}
    virtual void SaveSceneResult();
    virtual void LoadResult();

    // The three red strip buttons' row: y and the first x.
    float StripY() const;
    float StripX0() const;
    ButtonS_UI* StripButton(float x, ButtonTypes type);
    // The step between the strip's buttons for `slots` buttons of the scene's own, with the
    // forward button after them at the strip's right end.
    float StripStep(int slots) const;
    // The forward button at the strip's right end: the lesson's next task (the result after the
    // last). A scene in a lesson has nothing to finish, so without it a child who has listened
    // or watched could only go home.
    void AddForwardButton();
    // The translated name of the scene for the share text.
    std::string SceneName() const;
    // The result the subclass fills in before it is stored (the music scene adds its play time).
    virtual void CompleteResult(TaskChooseAnswersResult&) {}

private:
    void OnAreasBuilt(std::vector<Task::Area>& areas);
    // The answers that become items, in their order: fills iconTextures and imgIdxs.
    void SelectItems();
    bool BuildItems();
    void DoShareAction(shareType type);
    void SendShareShown(shareType type);

    std::vector<std::string> iconTextures;
    // The platform's share-end subscription while a system share is open, else -1.
    int shareEndSubscription = -1;
};

} // namespace pelluvia
