#pragma once

#include "content/tasks/Task.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/net/Backoff.h"

#include <chrono>
#include <string>
#include <vector>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;
class IPelText;
class TaskMiniGame;

// The mini-game task screen ("mini_game"): the game's description in the work area and, in the
// work2 area (reaching down to the navigation bar when it is the lowest), an optional picture
// of the game's scene and a start button. The button loads the level bundle the task
// names for this platform ("linux", else "win") through the mini-game controller, hides the
// lesson screen while the game runs and turns the game's exit into the answer: a finished level
// is all correct. The child may start the game as often as it likes; each exit reports anew. A
// task without a game name or bundle, and a bundle that fails to download, to match its hash or
// to read, end the game at once as not finished. A bundle the server does not have (HTTP 404)
// says the game is missing and a refused one that it is damaged: neither is fetched again, the
// forward button is free and the lesson's result hears that the task could not be opened. Any
// other failed download gives the download-failed message, and a Start press fetches it again
// only once a wait that doubles with each failure (fetchRetryFirst up to fetchRetryLongest) has
// passed; a press before that repeats the message.
//
// Under an automatic test the hand presses the start button and a scripted key stream (hold
// right, jump at a steady beat) plays the level to its exit. Main thread only.
class TaskMiniGameScript final : public TaskScript
{
public:
    // Seconds between two jumps of the automatic test's key stream.
    static constexpr float autoTestJumpPeriod = 0.45f;
    // How long the automatic test's jump key stays down, seconds.
    static constexpr float autoTestJumpHold = 0.25f;
    // The wait after a first failed download before Start fetches the bundle again, and the
    // longest wait after many (real time).
    static constexpr std::chrono::seconds fetchRetryFirst{3};
    static constexpr std::chrono::minutes fetchRetryLongest{3};
    // The description stands on a rounded plate reaching this far round its letters (scene
    // units), of this opacity. The picture's white card shows this share of its own shorter
    // side round the picture, so its rounded corners never reach a picture drawn to its edges.
    static constexpr float descriptionMargin = 18.0f;
    static constexpr float plateAlpha = 0.9f;
    static constexpr float pictureMargin = 0.06f;
    // The strength of the start button's pulse (a quarter of it is the swing of its scale).
    static constexpr float startPulse = 0.3f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void RunTask(bool isNavigationEnable = true) override;
    void SaveResult() override;
    bool AnimHelper() override;

    // Reports the last game's end as the answer; nothing in the app calls it.
    void CheckAllCorrect(bool isLoad);
    // The start button's action.
    void LoadGame();
    // The mini-game's exit subscriber.
    void ExitFromMiniGame(bool isSucsess);
    // The loading bar follows the download, progress 0..1.
    static void OnSetProgress(float progress);

    // The bundle path and the hash registered for this platform: "linux", else "win"; empty
    // strings when the task has neither.
    struct BundleEntry
    {
        std::string prefix;
        std::string path;
        std::string sha256;
    };
    static BundleEntry FindBundle(const TaskMiniGame& model);
    // Whether the task names a game and a bundle for this platform. Without, the game ends at
    // once as not finished whenever it starts: the task can never be done.
    static bool HasGameForPlatform(const TaskMiniGame& model);

    bool IsAllCorrect() const { return isAllCorrect; }
    ButtonS_UI* StartButton() const;
    bool IsGameRunning() const { return gameRunning; }
    // Whether a Start press now would fetch the bundle: not when it is missing or refused, nor
    // while the wait after a failed download runs.
    bool MayFetchBundle() const;

private:
    void SetAreas(std::vector<Task::Area>& areas);
    void SetGameScreenObjs();
    // The plate "descripPlate" behind the description's letters in its work area; none for an
    // empty description.
    void CreateDescriptionPlate(engine::Object& area, IPelText& text);
    // The screen's shorter side, scene units. The start card is read and pressed by a child: its
    // description may grow to 0.0625 of it (45 units on the 720-unit side, the button caption's
    // largest size) and its button is at least a tenth of it high, where the sizes tied to the
    // screen's height alone leave a landscape card in small print with a thin button.
    static float ShorterSide();
    engine::Routine LaodGameIe();
    engine::Routine AutoTestKeys();
    void SetLessonSceneActive(bool active);
    // Ends a loading or running game: its root gone, the lesson screen and the music back.
    void EndGame();
    void ReleaseAutoTestKeys();
    // Tells the child why the game did not start, without fetching anything.
    void ShowWhyNotLoaded() const;
    void OnDownloadFailed(int httpStatus);

    TaskMiniGame* task = nullptr;
    Task::Area work;
    Task::Area work2;
    bool hasWork = false;
    bool hasWork2 = false;
    // How far below work2's own bottom its picture and button may reach (its units): the free
    // band above the navigation bar when work2 is the lowest area, else 0.
    float work2Reach = 0.0f;
    engine::Handle<engine::Object> startBtn;
    bool isAllCorrect = false;
    bool gameRunning = false;
    // The task's bundle was refused as damaged: it is not fetched again, and the child goes on.
    bool bundleRefused = false;
    // Failed downloads; no fetch before nextFetchTime (unscaled seconds of the world). Stopped
    // when the server has no bundle at the task's address: it is not fetched again either.
    engine::Backoff fetchBackoff{fetchRetryFirst, fetchRetryLongest};
    double nextFetchTime = 0.0;
    std::string loadingUrl;
    bool autoTestKeysDown = false;
};

} // namespace pelluvia
