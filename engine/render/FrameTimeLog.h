#pragma once

#include "engine/core/FrameSystem.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class World;

// How long the drawn frames took, per section of a run (the app names a section after the task
// type on screen). The caller times each frame that reached the screen and hands it in; the log
// keeps every duration, so a section's median and 95th percentile are exact. A section entered
// again (the next task of the same type) adds to the same figures and starts its first second
// again: frames of a section's first second (world time) are left out of the worst-late figure,
// which tells loading from drawing.
//
// Durations in milliseconds, times in seconds. A system of the world (World::AddSystem) so that
// whoever reports on a run finds it; main thread only.
class FrameTimeLog final : public FrameSystem
{
public:
    // A frame over this misses the frame budget the screens aim at.
    static constexpr double budgetMilliseconds = 8.0;
    // Frames this long after the section began count towards worstLate.
    static constexpr double settleSeconds = 1.0;

    struct Summary
    {
        std::string section;
        int frames = 0;
        double median = 0.0;
        double p95 = 0.0;
        double worst = 0.0;
        // The worst frame and the 95th percentile of the frames after the first second of each
        // entry into the section; 0 without one.
        double worstLate = 0.0;
        double p95Late = 0.0;
        // Share of the frames over budgetMilliseconds, in percent.
        double overBudgetPercent = 0.0;
    };

    explicit FrameTimeLog(World& world);

    // The frames handed in from now on belong to `section`, which begins now.
    void Enter(std::string_view section);
    // A drawn frame of `milliseconds`, in the section entered last (none entered: "start").
    // Left out when LeaveOutFrame was called during the world's frame it ends.
    void AddFrame(double milliseconds);
    // The world's frame under way did work that no user's frame does (the automatic test reading
    // the screen back and checking it): its time is not counted.
    void LeaveOutFrame();

    // One summary per section, in the order they were first entered; sections without a frame
    // are left out.
    std::vector<Summary> Summaries() const;
    // One line per section: "frames SECTION: N drawn, median ... ms, p95 ... ms, worst ... ms,
    // worst after its first second ... ms, p95 after its first second ... ms, P % over 8 ms".
    std::string Text() const;
    // Text() into `file` (folders created); false when it could not be written.
    bool Write(const std::filesystem::path& file) const;

    // The Text() of the world's log, or empty when the world has none.
    static std::string TextOf(const World& of);

private:
    struct Section
    {
        std::string name;
        std::vector<float> milliseconds;
        // The frames after the first second of an entry.
        std::vector<float> late;
    };

    World& world;
    std::vector<Section> sections;
    std::size_t current = static_cast<std::size_t>(-1);
    double enteredAt = 0.0;
    // The world frame LeaveOutFrame was last called in; none before.
    std::int64_t leftOut = -1;
};

} // namespace engine
