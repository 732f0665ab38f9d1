#pragma once

#include "content/tasks/Task.h"
#include "content/tasks/prSpine.h"
#include "content/tasks/storyImage.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class SystemScene;
class TaskAnimatedStory;
class TEventObjectAudio;

// The base of the system scenes: full-screen engagement screens built as the single task of a
// system lesson. It loads the scene's pictures, texts and animated characters from the task
// document and gives its subclasses one way to report the child's reply and to leave.
//
// Start: the task is bound, its areas are built; each "bubble" area goes to SetBubbles, each
// "work" area loads the story pictures (images and their textures are paired first and sorted
// together by x, then document order, so a picture always lands on its own image), then the
// characters. A scene whose task has no "work" area, no objects or no character object still
// starts (InitScene, then the task is set) instead of waiting for ever. The characters are
// loaded by the animated-story loader, which listens to charactersAsked and calls SetSpineGO
// with the created objects; when nobody loads them the scene starts without characters.
//
// Replies and leaving are events the root component answers (replied, leaveAsked). Scene
// units; times in seconds. The scene lives while its task object exists. Main thread only.
class SystemScene : public TaskScript
{
public:
    static constexpr std::string_view keyTitle = "TITLE";
    static constexpr std::string_view keySubtitle = "SUBTITLE";
    static constexpr std::string_view keyHint = "HINT";
    // Seconds between a reply and leaving.
    static constexpr float leaveDelay = 0.2f;

    // The characters of a scene are to be loaded (background size 1024 x 1024, no animation
    // groups or bindings); the loader sets `loading` and later calls scene.SetSpineGO.
    static inline engine::Signal<SystemScene&, const std::vector<prSpine>&, bool& /*loading*/>
        charactersAsked;
    // The child's reply: scene name, whether it helps, the response and its parameter (the
    // engagement flow records it).
    static inline engine::Signal<std::string_view, bool, std::string_view, std::string_view> replied;
    // The scene is over: restart the lesson (true, when possible) or go home.
    static inline engine::Signal<bool> leaveAsked;

    // One story image and its picture (the picture of its slot in document order; none for an
    // image with a character of its own), sorted by the image's x and then document order.
    struct ImageSlot
    {
        const storyImage* image = nullptr;
        std::shared_ptr<engine::Texture> texture;
    };
    static std::vector<ImageSlot> PairAndSort(const std::vector<storyImage>& images,
                                              const std::vector<std::shared_ptr<engine::Texture>>& textures);

    // ---- overridable steps, in order ----
    // Base: InitScene, then the task is set. Subclasses call it last from their override.
    virtual void SetSpineGO(std::vector<engine::Object*> oSceletons);
    virtual void SetBubbles(Task::Area& areaData, int index) {}
    virtual void OnStart() {}
    virtual void SetImage(std::shared_ptr<engine::Texture> texture, const storyImage& image, int index) {}
    virtual void SetText(const storyImage& image) {}
    virtual void InitScene() {}
    virtual std::string sceneName() const { return "system"; }

    // ---- replies and leaving ----
    void ActionOnScene(bool isHelping, std::string_view response, std::string_view param);
    void CloseScene(bool isHelping, std::string_view response, std::string_view param, bool isRestart);
    void CloseSceneNoAction(bool isRestart);
    void GoHome(bool isRestart) { CloseSceneNoAction(isRestart); }
    // Adds diamonds to the scene's task and saves them with the lesson result.
    void AddScoreAndSave(int rewardedScore);

    void RunTask(bool isNavigationEnable = true) override;
    void SaveResult() override {}

    void Start() override;

    // ---- state (subclasses and tests) ----
    bool isVoiceSystemScenes = false;
    engine::Handle<engine::Object> bubbleObj;
    engine::Handle<engine::Object> titleBubbleObj;
    engine::Handle<engine::Object> subTitleBubbleObj;
    std::vector<prSpine> lstSpines;
    std::vector<const TEventObjectAudio*> soundsList;
    std::vector<engine::Handle<engine::Object>> skeletonObjs;
    std::vector<engine::Handle<engine::Object>> taskAnswerImageObjs;
    // How often the task was set (0 until the scene starts).
    int TaskSetCount() const { return taskSetCount; }

protected:
    TaskAnimatedStory* Story() const;

private:
    void SetAreas(std::vector<Task::Area>& areas);
    void LoadTextures();
    void OnTexturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures);
    void LoadCharacters();
    void StartScene();
    engine::Routine GoHomeWithBlurIe(bool isRestart);

    int taskSetCount = 0;
};

} // namespace pelluvia
