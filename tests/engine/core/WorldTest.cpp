/*
 * Verifies the world's frame loop: which hooks run, in what order and from when. Components and a
 * frame system write short words to a journal through Note, and the tests compare it after
 * stepping frames. Adding a component to an active object runs Awake and OnEnable at once, whereas
 * Start waits for a frame step that finds the component enabled. The journal is a file-level
 * pointer that the fixture aims at its own entries while a test runs, so hooks need no link to the
 * fixture.
 */
#include "engine/core/World.h"

#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using engine::Component;
using engine::FramePhase;
using engine::Object;

std::vector<std::string>* journal = nullptr;

void Note(const std::string& entry)
{
    // The journal is null once TearDown has run, yet the driver is destroyed after that, and hooks
    // called by its teardown still end up here.
    if (journal) journal->push_back(entry);
}

// Logs a word for each frame phase it handles, to show where systems run among the component
// hooks. Its "fixed-system" is kept apart from the "fixed" of a component's FixedUpdate.
class PhaseRecorder final : public engine::FrameSystem
{
public:
    explicit PhaseRecorder(engine::World&) {}
    void OnPhase(FramePhase phase) override
    {
        switch (phase)
        {
        case FramePhase::Input:
            Note("input");
            break;
        case FramePhase::PreUpdate:
            Note("services");
            break;
        case FramePhase::Fixed:
            Note("fixed-system");
            break;
        case FramePhase::Tween:
            Note("tween");
            break;
        case FramePhase::Draw:
            Note("draw");
            break;
        }
    }
};

class Recorder final : public Component
{
public:
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override
    {
        Note("start");
        StartRoutine(Frames());
        StartRoutine(EndFrames());
    }
    void FixedUpdate() override { Note("fixed"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    // Loops until its component is destroyed. Each pass must wait: a routine runs at once up to
    // its first wait, so without one Start would not return.
    engine::Routine Frames()
    {
        for (;;)
        {
            co_await engine::NextFrame();
            Note("routine");
        }
    }
    engine::Routine EndFrames()
    {
        for (;;)
        {
            co_await engine::EndOfFrame();
            Note("end-of-frame");
        }
    }
};

// Clonable components with and without their own hooks, one only through a class between it and
// Component, one kept out of reach, and one derived from a clonable class.
class NoHooks final : public engine::Cloneable<NoHooks>
{
};
class OwnUpdate final : public engine::Cloneable<OwnUpdate>
{
public:
    void Update() override { Note("own update"); }
};
// The override is protected, so outside code cannot name it, yet it must still count as declared
// and be called through Component.
class LateOutOfReach final : public engine::Cloneable<LateOutOfReach>
{
protected:
    void LateUpdate() override { Note("late out of reach"); }
};
class FixedBetween : public Component
{
public:
    void FixedUpdate() override { Note("fixed between"); }
};
class FixedThroughBase final : public engine::Cloneable<FixedThroughBase, FixedBetween>
{
};
class Clonable : public engine::Cloneable<Clonable>
{
};
// Cloneable was given Clonable, not this class, so it cannot tell that Update is overridden
// further down. The expected mask of 0 means that no hook is skipped.
class DerivedUpdate final : public Clonable
{
public:
    void Update() override { Note("derived update"); }
};

class WorldTest : public ::testing::Test
{
protected:
    void SetUp() override { journal = &entries; }
    void TearDown() override { journal = nullptr; }

    std::vector<std::string> entries;
    test::FrameDriver driver;
};

TEST_F(WorldTest, FrameRunsInDocumentedOrder)
{
    driver.world.AddSystem<PhaseRecorder>(driver.world);
    Object& object = driver.world.CreateObject("recorder");
    object.AddComponent<Recorder>();
    EXPECT_EQ(entries, (std::vector<std::string>{"awake", "enable"}));

    entries.clear();
    driver.Step(0.02); // exactly one fixed step; the routines start inside Start
    // The fixed phase comes before Start, so the new component has no "fixed" entry yet. The
    // routine waiting for the next frame is silent too, while the one waiting for the end of the
    // frame already resumes in this one.
    const std::vector<std::string> first{"input", "services", "fixed-system", "start",       "update",
                                         "tween", "late",     "draw",         "end-of-frame"};
    EXPECT_EQ(entries, first);

    entries.clear();
    driver.Step(0.02);
    const std::vector<std::string> second{"input",   "services", "fixed", "fixed-system", "update",
                                          "routine", "tween",    "late",  "draw",         "end-of-frame"};
    EXPECT_EQ(entries, second);

    entries.clear();
    driver.world.Destroy(object);
    // Even a step of no length ends a frame and so carries out the deferred destroy, with
    // OnDisable just before OnDestroy.
    driver.Step(0.0);
    EXPECT_EQ(entries.back(), "destroy");
    EXPECT_EQ(entries[entries.size() - 2], "disable");
}

TEST_F(WorldTest, FixedStepsFollowScaledTime)
{
    Object& object = driver.world.CreateObject("recorder");
    object.AddComponent<Recorder>();
    driver.Step(0.0); // start
    entries.clear();

    struct Case
    {
        double frameSeconds;
        float timeScale;
        int expectedFixedSteps;
    };
    // Leftover time carries over between cases, with a fixed step of 0.02 s. 0.05 gives 2 steps
    // and leaves 0.01; 0.005 makes that 0.015, no step; 0.01 makes 0.025, one step and 0.005 left;
    // scale 0 adds nothing; 0.04 at half speed makes 0.025, one step. Reordering the cases would
    // change the counts.
    const Case cases[] = {
        {0.05, 1.0f, 2}, {0.005, 1.0f, 0}, {0.01, 1.0f, 1}, {0.1, 0.0f, 0}, {0.04, 0.5f, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frameSeconds);
        entries.clear();
        driver.world.GetTime().timeScale = c.timeScale;
        driver.Step(c.frameSeconds);
        EXPECT_EQ(std::count(entries.begin(), entries.end(), "fixed"), c.expectedFixedSteps);
    }
}

TEST_F(WorldTest, ComponentAddedDuringUpdateStartsNextFrame)
{
    struct Spawner final : Component
    {
        void Update() override
        {
            // Added in the middle of a frame, after that frame's starts, so the first step shows
            // neither a start nor an update. The flag keeps it to one recorder, which the later
            // counts of 1 rely on.
            if (!spawned) GetObject().AddComponent<Recorder>();
            spawned = true;
        }
        bool spawned = false;
    };
    driver.world.CreateObject("spawner").AddComponent<Spawner>();
    driver.Step();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "start"), 0);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "update"), 0);
    driver.Step();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "start"), 1);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "update"), 1);
}

TEST_F(WorldTest, ThrowingHookIsLoggedAndFrameContinues)
{
    struct Thrower final : Component
    {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before the recorder, so with hooks running in creation order the exception comes
    // first and the recorder's update proves that the frame went on.
    driver.world.CreateObject("a").AddComponent<Thrower>();
    driver.world.CreateObject("b").AddComponent<Recorder>();
    driver.Step();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "update"), entries.end());
}

TEST_F(WorldTest, ActivationDrivesEnableAndDisableAcrossTheTree)
{
    Object& parent = driver.world.CreateObject("parent");
    Object& child = driver.world.CreateObject("child", &parent);
    child.AddComponent<Recorder>();
    entries.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag stays set; it is inactive only through its parent, and that is enough
    // to call OnDisable.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(entries, std::vector<std::string>{"disable"});

    driver.Step();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "start"), 0) << "inactive components do not start";

    entries.clear();
    parent.SetActive(true);
    EXPECT_EQ(entries, std::vector<std::string>{"enable"});
    driver.Step();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "start"), 1);
}

TEST_F(WorldTest, ApplicationEventsReachStartedComponents)
{
    struct Listener final : Component
    {
        void OnApplicationPause(bool paused) override { Note(paused ? "paused" : "resumed"); }
        void OnApplicationFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
        void OnApplicationQuit() override { Note("quit"); }
        void OnLowMemory() override { Note("low-memory"); }
    };
    driver.world.CreateObject("l").AddComponent<Listener>();
    // Gets the listener started first. The events then arrive inside the calls below, as the
    // entries are checked without another step.
    driver.Step();
    driver.world.SetApplicationPause(true);
    driver.world.SetApplicationFocus(false);
    driver.world.NotifyLowMemory();
    driver.world.Quit();
    EXPECT_EQ(entries, (std::vector<std::string>{"paused", "blur", "low-memory", "quit"}));
    EXPECT_TRUE(driver.world.QuitRequested());
}

TEST_F(WorldTest, HooksAClassLeavesEmptyAreNotCalledAndEveryDeclaredOneIs)
{
    using C = Component;
    struct Case
    {
        const char* what;
        // Bit mask of the update hooks that the class is known to leave empty and that need no
        // call; 0 means all three are called.
        unsigned empty;
    };
    engine::Object& o = driver.world.CreateObject("hooks");
    const Case cases[] = {
        {"no hooks", o.AddComponent<NoHooks>().EmptyHooks()},
        {"own update", o.AddComponent<OwnUpdate>().EmptyHooks()},
        {"late out of reach", o.AddComponent<LateOutOfReach>().EmptyHooks()},
        {"fixed through a base", o.AddComponent<FixedThroughBase>().EmptyHooks()},
        {"derived from a clonable class", o.AddComponent<DerivedUpdate>().EmptyHooks()},
        {"not clonable", o.AddComponent<Recorder>().EmptyHooks()},
    };
    // Matched to the cases by index. OwnUpdate, for example, overrides only Update, so its mask
    // holds the late and fixed bits.
    const unsigned expected[] = {C::UpdateHook | C::LateUpdateHook | C::FixedUpdateHook,
                                 C::LateUpdateHook | C::FixedUpdateHook,
                                 C::UpdateHook | C::FixedUpdateHook,
                                 C::UpdateHook | C::LateUpdateHook,
                                 0u,
                                 0u};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].empty, expected[i]) << cases[i].what;

    // Starts the components; the second step is the one examined, as FixedUpdate does not run in
    // the frame in which a component starts.
    driver.Step(0.02);
    entries.clear();
    driver.Step(0.02);
    for (const char* hook :
         {"own update", "late out of reach", "fixed between", "derived update", "update", "late"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), hook), entries.end()) << hook;
}

// The world keeps lists of the components each hook reaches; after destroys compact them, and
// while components are disabled before their start, every hook still reaches the right ones,
// in creation order.
TEST_F(WorldTest, HooksFollowCreationOrderThroughDestroysAndLateEnables)
{
    struct Named final : Component
    {
        explicit Named(std::string n) : name(std::move(n)) {}
        void Start() override { Note(name + " start"); }
        void FixedUpdate() override { Note(name + " fixed"); }
        void Update() override { Note(name + " update"); }
        void LateUpdate() override { Note(name + " late"); }
        std::string name;
    };
    // Steps one whole frame and returns, in order, the names that logged the given hook. An entry
    // is a name, a space and a hook, so "a1 start" yields "a1" for "start". Each call uses up a
    // frame, so adding or moving calls changes what later ones see.
    const auto frame = [&](const char* hook)
    {
        entries.clear();
        driver.Step(0.02);
        std::vector<std::string> names;
        for (const std::string& entry : entries)
            if (entry.ends_with(std::string(" ") + hook)) names.push_back(entry.substr(0, entry.find(' ')));
        return names;
    };
    using Names = std::vector<std::string>;
    engine::World& world = driver.world;
    Object& a = world.CreateObject("a");
    Object& b = world.CreateObject("b");
    a.AddComponent<Named>("a1");
    Named& a2 = a.AddComponent<Named>("a2");
    b.AddComponent<Named>("b1");
    Named& late = b.AddComponent<Named>("late");
    late.SetEnabled(false);
    EXPECT_EQ(frame("start"), (Names{"a1", "a2", "b1"}));

    world.Destroy(a2);
    EXPECT_EQ(frame("update"), (Names{"a1", "a2", "b1"})) << "a deferred destroy still updates";
    Object& c = world.CreateObject("c");
    c.AddComponent<Named>("c1");
    // Switching on, off and on again before the first start must not queue the component twice. It
    // also keeps its place ahead of c1, which was created later.
    late.SetEnabled(true);
    late.SetEnabled(false);
    late.SetEnabled(true);
    EXPECT_EQ(frame("start"), (Names{"late", "c1"})) << "each starts once, in creation order";
    for (const char* hook : {"fixed", "update", "late"})
        EXPECT_EQ(frame(hook), (Names{"a1", "b1", "late", "c1"})) << hook;

    world.Destroy(b);
    // The destroy is deferred, so b is still there to be switched off; b1 and late then miss the
    // update they would otherwise get in their last frame.
    b.SetActive(false);
    Named& c2 = c.AddComponent<Named>("c2");
    c2.SetEnabled(false);
    EXPECT_EQ(frame("update"), (Names{"a1", "c1"}));
    // Takes a1 out at once, between frames, which leaves c1 and c2. c2 has been disabled since it
    // was added, so its Start is still to come.
    world.DestroyImmediate(a);
    c2.SetEnabled(true);
    EXPECT_EQ(frame("start"), (Names{"c2"}));
    for (const char* hook : {"fixed", "update", "late"})
        EXPECT_EQ(frame(hook), (Names{"c1", "c2"})) << hook;
}

} // namespace
