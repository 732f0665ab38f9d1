/*
 * Puts a lesson scene, a recording navigation panel and a coroutine runner into the framework's
 * test world, so that the reward sequence can be run without the real panel. A test picks a style,
 * starts the probe screen, starts the sequence and then lets time pass. What the sequence asks of
 * the navigation panel arrives as events at the fake, which notes the request and answers with
 * state events of its own. Much of the state touched here is static, so SetUp and TearDown both
 * reset the transition screen.
 */
#pragma once

#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "player/DonePanel.h"
#include "player/LessonPlayerEvents.h"
#include "player/LessonScene.h"
#include "player/RewardPanel.h"
#include "player/RewardSequenceEvents.h"
#include "player/TransitionScreen.h"
#include "scores/Scores.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include "engine/core/Object.h"
#include "engine/core/RoutineHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{

// Runs the reward sequence as the lesson navigation does: on a component of its own.
class SequenceRunner final : public engine::Component
{
};

// The pull-down task panel as the sequence talks to it: it exists once built, slides in and out
// over the seconds asked (raising its state events) and records every request in `calls`.
class FakeNaviPanel final : public engine::Component
{
public:
    // Set by a build request and left alone by a hide: a hidden panel still exists.
    bool exists = false;
    // Slide changes this at its end, so a panel asked about while sliding in still answers false,
    // and while sliding out still answers true.
    bool shown = false;
    std::vector<std::string> calls;
    // A child object created in Connect and null until then; the world owns it.
    engine::Object* place = nullptr;

    // Needs the world and the object, so it is called after AddComponent. Until it has run, no
    // request is recorded or answered.
    void Connect()
    {
        place = &GetWorld().CreateObject("FakeNaviPanelPlace", &GetObject());
        // A question sent as an event: the asker passes a struct by reference and this handler
        // writes the answer into it.
        LessonPlayerEvents::naviPanelAsked.Subscribe(*this,
                                                     [this](LessonPlayerEvents::NaviPanelState& s)
                                                     {
                                                         s.exists = exists;
                                                         s.shown = shown;
                                                     });
        RewardSequenceEvents::naviPanelPlaceAsked.Subscribe(*this,
                                                            [this](RewardSequenceEvents::NaviPanelPlace& p)
                                                            {
                                                                // Before the build the struct goes back untouched,
                                                                // so the asker keeps the values it put in.
                                                                if (!exists) return;
                                                                p.panelObject = place;
                                                                p.height = 300.0f;
                                                            });
        // Building neither slides the panel nor raises a state event; that takes a show request.
        LessonPlayerEvents::naviPanelBuildRequested.Subscribe(*this,
                                                              [this](engine::Object&, TaskScript*)
                                                              {
                                                                  calls.push_back("build");
                                                                  exists = true;
                                                              });
        RewardSequenceEvents::naviPanelShowRequested.Subscribe(*this,
                                                               [this](float seconds)
                                                               {
                                                                   calls.push_back("show");
                                                                   Slide(true, seconds);
                                                               });
        LessonPlayerEvents::naviPanelHideRequested.Subscribe(*this,
                                                             [this](float seconds)
                                                             {
                                                                 calls.push_back("hide");
                                                                 Slide(false, seconds);
                                                             });
        // The index becomes part of the text, so a move to index 1 is found with
        // Has("thumbnailTo(1)").
        LessonPlayerEvents::naviPanelThumbnailAnimRequested.Subscribe(
            *this, [this](int idx) { calls.push_back("thumbnailTo(" + std::to_string(idx) + ")"); });
        // The flag is not recorded: both of its values leave the same "stamp".
        RewardSequenceEvents::naviPanelDoneEffectRequested.Subscribe(*this, [this](bool)
                                                                     { calls.push_back("stamp"); });
    }

    // Slides as the real panel does: the state event at the start and at the end.
    void Slide(bool in, float seconds)
    {
        using S = DraggingHandler::StateOfShow;
        RewardSequenceEvents::naviPanelStateChanged.Raise(in ? S::Showing : S::Hiding);
        // The closure runs after Slide has returned, so it holds the direction by value.
        Invoke(
            [this, in]
            {
                // Changed before the event is raised, so that a listener which asks for the
                // panel's state from its handler gets the new one.
                shown = in;
                RewardSequenceEvents::naviPanelStateChanged.Raise(in ? S::Shown : S::Hidden);
            },
            seconds);
    }

    // Compares whole strings and tells nothing of order or repetition; a test that needs those
    // reads calls itself.
    bool Has(const std::string& call) const
    {
        for (const std::string& c : calls)
            if (c == call) return true;
        return false;
    }
};

// The framework fixture with a lesson scene playing lesson 12 at its first task (the probe
// screen, 3 points), the transition screen's style chosen per test, a fake pull-down panel and
// a runner for the sequence.
class RewardTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because driver and lesson, used below, are set up by it.
        FrameworkTest::SetUp();
        // Clears what an earlier test may have left in the transition screen's static state.
        TransitionScreen::ResetForTests();
        PelluviaController::ScreenHeightUnSafe = 720.0f;
        engine::Object& sceneObject =
            driver.world.CreateObject("LessonScene", PelluviaController::oObjects.Get());
        lessonScene = &sceneObject.AddComponent<LessonScene>();
        lessonScene->lesson = lesson;
        PelluviaController::_LessonScene = lessonScene;
        // This is an index from 0, so it selects the lesson's first task.
        lesson->SetTaskByInxAsCurrent(0);
        naviPanel = &driver.world.CreateObject("FakeNaviPanel").AddComponent<FakeNaviPanel>();
        naviPanel->Connect();
        runner = &driver.world.CreateObject("Runner").AddComponent<SequenceRunner>();
        // The request is only counted here; this handler moves no star.
        RewardSequenceEvents::starsFlyRequested.Subscribe(*runner, [this](TaskScript&, engine::Object*)
                                                          { ++starsFlown; });
    }

    void TearDown() override
    {
        // Runs before the base fixture is torn down, in the reverse order of SetUp.
        TransitionScreen::ResetForTests();
        DonePanel::isNewStyle = false;
        FrameworkTest::TearDown();
    }

    void Style(bool isNew)
    {
        // The four flags are separate statics and are set together, so that the screens and the
        // done button agree on one style. Call this before creating a panel, since its overlay
        // depends on the style.
        PelluviaController::IsNewNavi = isNew;
        TransitionScreen::isNewStyle = isNew;
        DonePanel::isNewStyle = isNew;
        TaskScript::newDoneButtonStyle = isNew;
    }

    // The probe screen of task 1, set and running, as the lesson's current screen.
    ProbeTaskScript& StartProbe()
    {
        ProbeTaskScript& probe = AddProbe(0.0f);
        // The two waits let the screen be set up and then start running before the lesson takes it
        // as its current one.
        Run(0.1);
        probe.RunTaskSafe(true);
        Run(0.2);
        lesson->SetCurrentTaskScript(&probe);
        return probe;
    }

    engine::RoutineHandle StartSequence(ShowDoneMode mode, TaskScript* screen, int goToTaskIdx = -100,
                                        float delay = 0.0f)
    {
        TransitionScreen* transition = TransitionScreen::Instance();
        // Returns once the routine is started; the caller lets time pass and can follow the
        // progress through the handle.
        return runner->StartRoutine(transition->ShowRewardAndDonePanel(mode, screen, goToTaskIdx, delay));
    }

    static int LanguageTotal()
    {
        // Without loaded scores the total counts as 0, so a test can compare before and after
        // without a null check.
        return Scores::currLangScores ? Scores::currLangScores->CurrentLangTotalScore() : 0;
    }

    // The task's result as stored in the lesson's result file.
    static bool StoredResultOf(int lessonNumber, int taskId)
    {
        // Read afresh from local storage on each call, so it shows what was saved and not what the
        // lesson holds in memory. A missing result and a result without this task both give false.
        std::unique_ptr<LessonResult> stored = LessonResult::GetResultFromLocalByLesson(lessonNumber);
        return stored && stored->GetTaskResult_(taskId) != nullptr;
    }

    // The world owns the three components; these pointers are set in SetUp and only borrow them.
    LessonScene* lessonScene = nullptr;
    FakeNaviPanel* naviPanel = nullptr;
    SequenceRunner* runner = nullptr;
    // Starts at 0 in each test, because GoogleTest builds a new fixture object for every one.
    int starsFlown = 0;
};

} // namespace pelluvia::test
