#pragma once

#include "tasks/framework/TaskScript.h"

#include "engine/core/Math.h"

#include <optional>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

// The common frame of the word screens: it binds the task (once the screen's object hangs under
// the task's object), loads the screen areas and hands the "work" and "work2" areas to Build,
// gates the per-frame step (paused, not loaded, done) and turns the pointer of InputS into scene
// points, so that the pointing hand and the child drive the screens alike. A screen that cannot
// be built from its model ends the task with Quit, which shows the error screen.
class WordsTaskScript : public TaskScript
{
public:
    void InitOnAwake() override;
    void Start() override;
    void Update() override;
    bool AnimHelper() override;

    // The areas the screen was built in (null before the build).
    engine::Object* Work() const { return work; }
    engine::Object* Work2() const { return work2; }
    // The pointer in scene units (z 0).
    static engine::Vec3 PointerWorld();

protected:
    // Takes the model from the current task; false ends the task (Quit).
    virtual bool Bind(Task& model) = 0;
    // Builds the screen in its areas (work2 may be null); false ends the task (Quit).
    virtual bool Build(std::vector<Task::Area>& areas) = 0;
    // Restores the stored result after Build, before the task is set.
    virtual void LoadResult() {}
    // The child's input of one frame.
    virtual void OnFrame() {}
    // One step of the pointing hand towards the solution; false when nothing is left to show.
    virtual bool HandStep() = 0;
    // Whether the hand may start (no animation of the screen runs).
    virtual bool IsIdle() const { return true; }

    // The answer stars are given and the done state is reported.
    void Finish(bool isResultLoading);
    // n diamonds fly from `at` (world) into the task's and the panel's count ("+n", or "-n");
    // without `fly` they are counted with no flight. The "+n" is flyHeight scene units high (-1: 5
    // padding units) and its top rises no higher than `ceiling` (world y), or flyCeiling without one.
    void Diamonds(int n, engine::Vec3 at, bool fly = true, engine::Color flyColor = {0.0f, 1.0f, 1.0f, 1.0f},
                  float flyHeight = -1.0f, std::optional<float> ceiling = std::nullopt);
    // The diamonds of the current language, with those of this visit not yet stored.
    int LanguageDiamonds() const;
    bool IsDone() const { return currStatus == TaskResult::Status::Done; }
    // The area record of that name, or null.
    static const Task::Area* FindArea(const std::vector<Task::Area>& areas, std::string_view name);
    // The collider size of an area object.
    static engine::Vec2 SizeOf(const engine::Object* area);

    engine::Object* work = nullptr;
    engine::Object* work2 = nullptr;
    bool isLoadingResult = false;
    // World y the top of a rising "+n" stays under (the title's bottom edge, or the top of the play
    // area below a verse board); none: no limit.
    std::optional<float> flyCeiling;

private:
    void CreateScreen();
};

} // namespace pelluvia
