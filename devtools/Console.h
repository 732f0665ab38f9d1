#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

// The on-device log console (developer tools). While enabled it keeps the run's log file open
// through Logs and hands it every engine log line, and keeps the newest lines in memory. It has
// no on-screen window; the upload and crash-report calls do nothing.
//
// Log lines may arrive from worker threads (the engine log serialises them); the in-memory
// lines are guarded, and the listener never logs.
class Console final : public engine::Component
{
public:
    struct LogRecord
    {
        std::string message;
        engine::LogLevel type = engine::LogLevel::Log;
    };

    static constexpr std::size_t maxLinesInMemory = 2000;
    static constexpr std::string_view showOnScreenMarker = "<show_on_screen>";

    // Answers the uploads and crash reports of Logs and Dbg for as long as it lives.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The line written to the log file for one engine message: seconds since start with three
    // decimals, ": " and the message; warnings and worse add both stack traces.
    static std::string FormatLine(double secondsSinceStart, std::string_view message, engine::LogLevel level,
                                  std::string_view engineStack, std::string_view ownStack);

    // All lines held in memory by the enabled console, joined with "\n"; "" without one.
    static std::string GetAllLogLines();
    // The current stack without the logging helpers' frames; "" where the platform gives none.
    static std::string getStackTrace(std::string_view logTrace, std::string_view message);
    static void LogToPelluviaServer(const LogRecord& record, std::string_view fullLog,
                                    std::optional<std::string_view> logType);
    static void LogWarningDetailed(std::string_view errorText, std::string_view errorKey,
                                   std::string_view errorType, std::string_view language, int lessonId,
                                   int taskId, std::string_view addText, std::string_view stackTrace,
                                   engine::LogLevel logType);
    // Rescales the console's slider by the screen's pixel height over `height` (scene units).
    void SetSliderValue(float height);
    float SliderValue() const { return sliderValue; }

private:
    void OnLogMessage(std::string_view message, engine::LogLevel level, std::string_view stack);
    std::string AllLines();

    int listenerId = 0;
    float sliderValue = 1.0f;
    std::mutex linesMutex;
    std::deque<std::string> lines;
};

} // namespace pelluvia
