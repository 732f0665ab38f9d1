#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>
#include <utility>

namespace pelluvia
{

class Main;

// The app's start behind the splash, on the root object next to `Main`: the creation step
// (global state, edition switches, the platform bridge, the splash shown) when the component
// is created, then the start routine of seventeen stages (0 to 16), whose first stage lets the
// frame draw the splash before its own work: the start-up documents,
// the fonts, the audio channels, the catalogue, the usage totals, analytics and the install
// report, the one-time migrations of older installations (score rebuild, level repair,
// obsolete lesson lists), the preloaded content, and last the first screen (first-run wizard,
// or home with the welcome-back scene or the unfinished lesson) and a pending deep link. Each
// stage with a splash target waits until the splash has had its share of the minimum
// animation time. A failed migration is logged and leaves its preference unset, so it runs
// again at the next start. Without a `Main` on its object the start ends at once with a
// warning. Each stage's work and each splash wait is timed in the log. Runs once; main thread
// only.
class StartupSequence final : public engine::Component
{
public:
    void Awake() override;
    void Start() override;
    // True once the start routine has run to its end, whatever it found.
    bool IsDone() const { return done; }
    // The stage the routine is at (0..16), or -1 before it started.
    int Stage() const { return stage; }
    // The timed steps of the launch before the routine (text such as "window and renderer
    // 120 ms, ..."), written to the developer log at stage 0, once the log file is open.
    void SetLaunchSteps(std::string steps) { launchSteps = std::move(steps); }
    // `seconds` as whole milliseconds with the unit, as the start-up log writes them ("120 ms").
    static std::string Milliseconds(double seconds);

    // The patch number of a version text ("2.0.84" -> 84): the third point-separated part as a
    // decimal number, 0 when there is none or it is not a number.
    static int PatchOf(std::string_view version);

private:
    engine::Routine Run();
    // One migration pass (the full rebuild, or the level repair) as the root component's
    // guarded routine; on success sets its preferences, on error logs a warning.
    static engine::Routine MigrateScores(Main& main, bool isScoresMigrate);
    static void RunVersionMigrations(const Main& main);
    static void MarkDataFolder(const Main& main);
    void FinalPreparation(Main& main);
    static void ReadCatalogue();
    void CompleteStart(Main& main);
    static void OpenFirstScreen(Main& main);
    // Seconds since the process started, on the real clock.
    double RealNow() const;
    // Logs how long `work` of the current stage took since the last call (the developer log's
    // start-up timings).
    void LogStage(std::string_view work);

    Main* main = nullptr;
    std::string launchSteps;
    double stageStartedAt = 0.0;
    int stage = -1;
    bool done = false;
};

} // namespace pelluvia
