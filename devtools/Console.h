#pragma once

#include "devtools/ConsoleWindow.h"
#include "devtools/WarningPostLimit.h"

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <array>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The app's log pipeline: a component on the root object (PelluviaController::console) that
// receives every line the app or the engine logs. Each line is kept in memory (the newest
// maxLogs, the oldest dropped) and appended to the run's log file (Logs) at once; every
// warning, error, assertion and exception is then, on the main thread in the next frame,
// posted to the back end's log path, handed to the crash-report service (CrashReports) and
// sent as the analytics event "warning". A distinct message is reported at most once per
// minute (WarningPostLimit), and everything posted or reported passes LogRedactor. In
// developer builds or developer mode warnings and errors are also copied to the on-screen
// block (LogConsoleLocal). In developer mode the log window opens with Show or the toggle key;
// in developer builds it and the memory panel are immediate-mode windows (ConsoleWindow on
// engine::ImGuiLayer), asked for only while one of them shows. While the memory panel is on
// (PelluviaController::ShowMemPanel), LateUpdate renews its text from DevProfiling.
//
// The history indexes (lastSentLogIdx) count lines since the console started, so dropping old
// lines never makes a destination resend or skip one. Lines may arrive from worker threads
// (the engine log serialises them): the list is guarded, reports wait for the main thread,
// and nothing here logs while it holds the guard.
class Console final : public engine::Component
{
public:
    struct Log
    {
        std::string message;
        std::string messageWithTs;
        std::string stackTrace;
        std::string stackTraceWithDiagnotics;
        engine::LogLevel type = engine::LogLevel::Log;
    };
    // The earlier name of the record.
    using LogRecord = Log;

    // History destinations.
    static constexpr int backEndDestination = 0;
    static constexpr int crashReportDestination = 1;

    static constexpr std::string_view exceptionUrl = "/admin/console/unity_exceptions";
    static constexpr std::string_view showOnScreenMarker = "<show_on_screen>";
    static constexpr std::string_view sendedMarker = " st:|sended|";
    static constexpr engine::Key toggleKey = engine::Key::F12;
    static constexpr std::size_t maxHistoryLineLength = 1012;
    static constexpr float memStatPeriod = 60.0f;
    // The size slider's range.
    static constexpr float minSliderValue = 8.0f;
    static constexpr float maxSliderValue = 40.0f;
    // The list colour of a log type: Error and Exception red, Warning yellow, Log white.
    static engine::Color LogTypeColor(engine::LogLevel type);

    // ---- fields (defaults as the pipeline starts) ----
    std::size_t maxLogs = 500;
    std::array<std::size_t, 3> lastSentLogIdx{};
    int logsToAppendForWarning = 200;
    int logsToAppendForError = 300;
    bool emailLog = true;
    std::string logEmailAddress = "developers@pelluvia.app";
    bool visible = false;
    bool collapse = true;
    bool isShowWarningErrorOnly = false;
    // Size of the window's controls and text, between 8 and 40.
    float hSliderValue = 20.0f;
    // Height of the log list's content when it last jumped to its bottom (pixels).
    float innerScrollRectHeightLast = 0.0f;
    // The log window in pixels from the screen's upper-left corner (x, y, width, height); set
    // when the console starts and updated when the window is dragged.
    engine::Rect windowRect;
    // Colour of the memory panel's text.
    engine::Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    // The memory panel's last texts: DevProfiling's summary, and that plus the lesson's place.
    std::string ramMaxMinShortString;
    std::string memPanelText;
    float timeSendMemStat = 0.0f;

    // ---- opening ----
    static void ShowConsole(bool showWarningErrorOnly, bool bForce);
    void Show(bool showWarningErrorOnly, bool bForce);
    // Closes the window and shows the on-screen block again.
    void Close();
    // Rescales the window's controls by the screen's pixel height over `height` (scene units).
    void SetSliderValue(float height);
    float SliderValue() const { return hSliderValue; }

    // ---- the pipeline ----
    // The engine's log callback (any thread).
    void HandleLog(std::string_view message, std::string_view stackTrace, engine::LogLevel type);
    // The reports of the lines received since the last call (main thread; also every frame).
    void ReportPending();
    // The unsent history for a destination: at most 200 (warnings) or 300 (other types) lines
    // before the newest, each cut to 1012 characters and followed by "\n"; "" when nothing is
    // new. Marks them sent.
    std::string LastLogLines(engine::LogLevel type, int dest, bool sendToCrashlytics);
    // The kept lines (each messageWithTs + "\n"), oldest first.
    std::string AllLines();
    // The kept records, oldest first (a copy).
    std::vector<Log> Logs();
    // Lines received since the console started.
    std::size_t TotalLogged();
    // The window's list: records shown with the collapse and warnings-only switches.
    std::vector<Log> VisibleLogs();
    // Their messages.
    std::vector<std::string> VisibleMessages();
    void ClearLogs();

    // ---- through the console on the root object ("" or nothing without one) ----
    static std::string GetAllLogLines();
    static std::string GetLastLogLines(engine::LogLevel type, int dest, bool sendToCrashlytics);
    static void LogToPelluviaServer(const Log& log, std::optional<std::string_view> fullLog,
                                    std::optional<std::string_view> exLogType);
    static void LogWarningDetailed(std::string_view errorText, std::string_view errorKey,
                                   std::string_view errorType, std::string_view language, int lessonId,
                                   int taskId, std::string_view addText, std::string_view stackTrace,
                                   engine::LogLevel logType);

    // ---- texts ----
    // The current call stack below the logging helpers, then logTrace (see the log pipeline's
    // rules); logTrace when no stack can be read.
    static std::string getStackTrace(std::string_view logTrace, std::string_view message);
    // getStackTrace over a native stack read before (NativeStack), so one message reads the
    // stack, which costs milliseconds in a program of this size, only once.
    static std::string getStackTrace(std::string nativeStack, std::string_view logTrace,
                                     std::string_view message);
    // The current call stack below the logging helpers, one "at " line a frame; empty when none
    // can be read.
    static std::string NativeStack();
    // The stack text with the minified message after its first "at ".
    static std::string prependToStackTrace(std::string stack, std::string_view message);
    // The part of `stack` after the frame of the first logging marker found in it.
    static std::string CutLoggingFrames(std::string stack);
    static std::string GetSystemInfoStr();
    static std::string DeviceModel();
    static std::string DeviceName();
    static std::string OperatingSystem();
    static const char* TypeName(engine::LogLevel type);
    // The back-end log post's fields, in order, every value redacted.
    static std::vector<std::pair<std::string, std::string>>
    ServerFields(const Log& log, std::string_view history, std::optional<std::string_view> exLogType);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // The immediate-mode drawing of the window and the memory panel.
    ConsoleWindow& Window() { return window; }

private:
    struct Received
    {
        Log log;
        bool alreadySent = false;
        bool showOnScreen = false;
    };

    void LogToCrashlytics(const Log& log);
    static bool shouldLogBeSentOnWarning(const Log& log);
    void Report(const Received& received);

    int listenerId = 0;
    std::mutex logsMutex;
    std::deque<Log> logs;
    std::size_t totalLogged = 0;
    std::vector<Received> pending;
    WarningPostLimit postLimit;
    std::string deviceUserName;
    ConsoleWindow window;
};

} // namespace pelluvia
