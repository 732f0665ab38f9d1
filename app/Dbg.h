#pragma once

#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <string>
#include <string_view>

namespace pelluvia
{

// The app's logging front. Every line goes to the engine log (engine::Log), coloured lines
// carry a colour mark, and developer warnings also become "warning" analytics events.
// Never throws, never fails; main thread only (the engine log itself is thread-safe).
class Dbg final
{
public:
    Dbg() = delete;

    // How a coloured line is marked: rich-text colour tags (desktop) or the text markers the
    // mobile log readers grep for. The desktop build writes RichText.
    enum class LineStyle
    {
        RichText,
        Markers,
    };

    // The named colours whose markers the log console and readers know.
    static constexpr engine::Color Black{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color Clear{0.0f, 0.0f, 0.0f, 0.0f};
    static constexpr engine::Color Cyan{0.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color Blue{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr engine::Color Magenta{1.0f, 0.0f, 1.0f, 1.0f};
    static constexpr engine::Color Green{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color Yellow{1.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color Red{1.0f, 0.0f, 0.0f, 1.0f};

    // Ending of a warning line that was also handed to crash reporting.
    static constexpr std::string_view sendedSuffix = " st:|sended|";
    // Prefix that tells the log console to show the line on screen.
    static constexpr std::string_view showOnScreenMarker = "<show_on_screen>";

    // The core writer: a warning when isWarning, else an ordinary message.
    static void Log(std::string_view logTxt, const engine::Color& color, bool isWarning);
    static void Log(std::string_view logTxt);
    static void LogWarning(std::string_view logTxt);
    static void LogWarning(std::string_view logTxt, const engine::Color& color);
    // Written only while the developer flag "EnableDebugLogs" is 1.
    static void LogDebug(std::string_view logTxt);
    static void LogDebug(std::string_view logTxt, const engine::Color& color);
    static void LogShowOnScreen(std::string_view logTxt, const engine::Color& color);

    // A red line plus a "warning" event (dev = "true"); the event's "addText" never carries
    // the on-screen marker.
    static void LogDevWarning(std::string_view logTxt, std::string_view errorTxt, std::string_view errorKey,
                              bool forceShowOnScreen);
    // A warning bound for crash reporting, with the current language, lesson and task filled in.
    struct DetailedWarning
    {
        std::string_view errorText;
        std::string_view errorKey;
        std::string_view errorType;
        std::string_view language;
        int lessonId = 0;
        int taskId = 0;
        std::string_view addText;
    };
    // Raised by SendEventOnWarning with isSendToCrashlytics, before its "WARN: " line: the log
    // console hands the warning to crash reporting.
    static inline engine::Signal<const DetailedWarning&> detailedWarning;

    // A "warning" event; an empty language, lesson 0 or task 0 take the current ones. With
    // isSendToCrashlytics the warning also goes to crash reporting and a "WARN: " line is logged.
    static void SendEventOnWarning(std::string_view errorText, std::string_view errorKey,
                                   std::string_view errorType, std::string_view language, int lessonId,
                                   int taskId, std::string_view addText, bool isSendToCrashlytics);

    // The line as written for `style` (marker or colour tags around the text; none when plain).
    static std::string FormatLine(std::string_view logTxt, const engine::Color& color, LineStyle style);
    // True for black and fully transparent black.
    static bool IsPlain(const engine::Color& color);
};

} // namespace pelluvia
