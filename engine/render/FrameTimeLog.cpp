/*
 * Collects frame durations under the section entered last and turns them into a text report. Enter
 * picks the section that AddFrame appends to, and LeaveOutFrame makes AddFrame drop what arrives
 * during the same world frame. Nothing is computed while recording: Summaries sorts copies of the
 * stored durations on each call, and Text, Write and TextOf all build on it.
 */
#include "engine/render/FrameTimeLog.h"

#include "engine/core/World.h"
#include "engine/io/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine
{

namespace
{

std::string Milliseconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The value below which `fraction` of the sorted values lie (nearest rank).
double Rank(const std::vector<float>& sorted, double fraction)
{
    // Of 10 values, 0.5 gives rank 5 and 0.95 gives ceil(9.5) = 10, the largest. The values must
    // not be empty, since rank 1 is the least the clamp allows.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

FrameTimeLog::FrameTimeLog(World& worldIn) : world(worldIn)
{
}

void FrameTimeLog::Enter(std::string_view section)
{
    // Set before the search, so that a section entered again also restarts its settling time.
    enteredAt = world.GetTime().unscaledTime;
    const auto found =
        std::find_if(sections.begin(), sections.end(), [&](const Section& s) { return s.name == section; });
    if (found != sections.end())
    {
        current = static_cast<std::size_t>(found - sections.begin());
        return;
    }
    current = sections.size();
    sections.push_back({std::string(section), {}, {}});
}

void FrameTimeLog::LeaveOutFrame()
{
    leftOut = world.GetTime().frameCount;
}

void FrameTimeLog::AddFrame(double milliseconds)
{
    // Tested before a section is chosen, so a dropped frame does not create "start".
    if (world.GetTime().frameCount == leftOut) return;
    // The initial index is the largest std::size_t, so this holds until the first Enter.
    if (current >= sections.size()) Enter("start");
    Section& section = sections[current];
    section.milliseconds.push_back(static_cast<float>(milliseconds));
    // A late frame is in both lists: with entry at 12.0 s, one at 12.9 s is only in the first, one
    // at 13.0 s in both.
    if (world.GetTime().unscaledTime - enteredAt >= settleSeconds)
        section.late.push_back(static_cast<float>(milliseconds));
}

std::vector<FrameTimeLog::Summary> FrameTimeLog::Summaries() const
{
    std::vector<Summary> summaries;
    std::vector<float> sorted;
    for (const Section& section : sections)
    {
        if (section.milliseconds.empty()) continue;
        sorted = section.milliseconds;
        std::sort(sorted.begin(), sorted.end());
        Summary summary;
        summary.section = section.name;
        summary.frames = static_cast<int>(sorted.size());
        summary.median = Rank(sorted, 0.5);
        summary.p95 = Rank(sorted, 0.95);
        summary.worst = sorted.back();
        // A frame of exactly the budget is not over it; 3 longer ones among 200 give 1.5 %.
        const auto over = sorted.end() - std::upper_bound(sorted.begin(), sorted.end(),
                                                          static_cast<float>(budgetMilliseconds));
        summary.overBudgetPercent = 100.0 * static_cast<double>(over) / static_cast<double>(sorted.size());
        if (!section.late.empty())
        {
            sorted = section.late;
            std::sort(sorted.begin(), sorted.end());
            summary.worstLate = sorted.back();
            summary.p95Late = Rank(sorted, 0.95);
        }
        summaries.push_back(std::move(summary));
    }
    return summaries;
}

std::string FrameTimeLog::Text() const
{
    std::string text;
    for (const Summary& s : Summaries())
        text += "frames " + s.section + ": " + std::to_string(s.frames) + " drawn, median " +
                Milliseconds(s.median) + " ms, p95 " + Milliseconds(s.p95) + " ms, worst " +
                Milliseconds(s.worst) + " ms, worst after its first second " + Milliseconds(s.worstLate) +
                " ms, p95 after its first second " + Milliseconds(s.p95Late) + " ms, " +
                Milliseconds(s.overBudgetPercent) + " % over " + Milliseconds(budgetMilliseconds) + " ms\n";
    return text;
}

bool FrameTimeLog::Write(const std::filesystem::path& file) const
{
    return FileSystem::WriteText(file, Text());
}

std::string FrameTimeLog::TextOf(const World& of)
{
    const FrameTimeLog* log = of.GetSystem<FrameTimeLog>();
    // No log and a log without frames both give an empty string.
    return log ? log->Text() : std::string();
}

} // namespace engine
