/*
 * Turns log requests into marked lines for the engine log, and some of them also into "warning"
 * analytics events. The shorter overloads funnel into the three-argument Log, which formats
 * through FormatLine and then picks the severity. Both event senders can fall back on the last
 * active lesson and task in AppRoot's session, and SendEventOnWarning can also raise
 * detailedWarning for its listeners.
 */
#include "app/Dbg.h"

#include "app/AppRoot.h"
#include "app/CoreSettings.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>

namespace pelluvia
{
namespace
{
// Markers the mobile log readers grep for, by named colour.
std::string_view MarkerFor(const engine::Color& color)
{
    // A colour that equals none of these gets an empty marker, so in the Markers style its text
    // goes out unchanged.
    if (color == Dbg::Cyan) return " ####### ";
    if (color == Dbg::Blue) return " ------- ";
    if (color == Dbg::Magenta) return " ******* ";
    if (color == Dbg::Green) return " ======= ";
    if (color == Dbg::Yellow) return " !-!-!-! ";
    if (color == Dbg::Red) return " !!!!!!! ";
    return {};
}

int Channel(float value)
{
    // Clamping first keeps the result within 0 to 255, which is two hex digits: 0.5 gives 127.5,
    // rounded to 128 (80 in hex), and 1.7 gives 255 (FF).
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<int>(std::lround(clamped * 255.0f));
}
} // namespace

bool Dbg::IsPlain(const engine::Color& color)
{
    return color == Black || color == Clear;
}

std::string Dbg::FormatLine(std::string_view logTxt, const engine::Color& color, LineStyle style)
{
    // Tested before the style, so a plain line comes out the same in both styles.
    if (IsPlain(color)) return std::string(logTxt);
    if (style == LineStyle::Markers)
    {
        const std::string_view marker = MarkerFor(color);
        std::string line;
        line.reserve(logTxt.size() + marker.size() * 2);
        line.append(marker).append(logTxt).append(marker);
        return line;
    }
    // Six digits and the terminating zero take seven of the eight bytes. Alpha is not written, so
    // colours that differ only in alpha get the same tag.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", Channel(color.r), Channel(color.g), Channel(color.b));
    std::string line = "<color=#";
    line.append(hex).append(">").append(logTxt).append("</color>");
    return line;
}

void Dbg::Log(std::string_view logTxt, const engine::Color& color, bool isWarning)
{
    const std::string line = FormatLine(logTxt, color, LineStyle::RichText);
    if (isWarning)
        engine::Log::Warning(line);
    else
        engine::Log::Info(line);
}

void Dbg::Log(std::string_view logTxt)
{
    Log(logTxt, Black, false);
}

void Dbg::LogWarning(std::string_view logTxt)
{
    Log(logTxt, Black, true);
}

void Dbg::LogWarning(std::string_view logTxt, const engine::Color& color)
{
    Log(logTxt, color, true);
}

void Dbg::LogDebug(std::string_view logTxt)
{
    LogDebug(logTxt, Black);
}

void Dbg::LogDebug(std::string_view logTxt, const engine::Color& color)
{
    // The flag is looked up on each call, so a change in the store takes effect with the next
    // line; without a store nothing is written.
    if (CoreSettings::HasFlag(CoreSettings::debugLogsFlag)) Log(logTxt, color, false);
}

void Dbg::LogShowOnScreen(std::string_view logTxt, const engine::Color& color)
{
    // The marker is joined to the text before formatting, so in a coloured line it follows the
    // opening colour tag instead of starting the line.
    std::string line(showOnScreenMarker);
    line.append(logTxt);
    Log(line, color, false);
}

void Dbg::LogDevWarning(std::string_view logTxt, std::string_view errorTxt, std::string_view errorKey,
                        bool forceShowOnScreen)
{
    if (forceShowOnScreen)
    {
        // The marker goes on a copy because logTxt is used again, unmarked, in the event below.
        std::string marked(showOnScreenMarker);
        marked.append(logTxt);
        Log(marked, Red, false);
    }
    else
    {
        Log(logTxt, Red, false);
    }
    AppRoot::SendEvent("warning", {{"text", std::string(errorTxt)},
                                   {"key", std::string(errorKey)},
                                   {"lessonId", AppRoot::session.lastActiveLesson},
                                   {"taskId", AppRoot::session.lastActiveTask},
                                   {"addText", std::string(logTxt)},
                                   {"dev", std::string("true")}});
}

void Dbg::SendEventOnWarning(std::string_view errorText, std::string_view errorKey,
                             std::string_view errorType, std::string_view language, int lessonId, int taskId,
                             std::string_view addText, bool isSendToCrashlytics)
{
    // Resolved once, so the event, the signal and the log line agree. With last active lesson 12,
    // a lessonId of 0 becomes 12 while 3 stays 3.
    const std::string lang = language.empty() ? CoreSettings::language : std::string(language);
    const int lesson = lessonId == 0 ? AppRoot::session.lastActiveLesson : lessonId;
    const int task = taskId == 0 ? AppRoot::session.lastActiveTask : taskId;
    AppRoot::SendEvent("warning", {{"text", std::string(errorText)},
                                   {"key", std::string(errorKey)},
                                   {"type", std::string(errorType)},
                                   {"setLanguage", lang},
                                   {"lessonId", std::to_string(lesson)},
                                   {"taskId", std::to_string(task)},
                                   {"addText", std::string(addText)}});
    if (!isSendToCrashlytics) return;
    // The struct holds views of the caller's arguments and of the local lang, so a listener that
    // keeps any text after this call must copy it.
    detailedWarning.Raise({errorText, errorKey, errorType, lang, lesson, task, addText});
    // Text "Bad", key "k1", lesson 3, task 7, language "en" and added text "x" give "WARN: Bad:
    // k1! lssn:3 tsk:7 lang:en addTxt:x st:|sended|". The error type appears in the event and the
    // signal but not here.
    std::string line = "WARN: ";
    line.append(errorText)
        .append(": ")
        .append(errorKey)
        .append("! lssn:")
        .append(std::to_string(lesson))
        .append(" tsk:")
        .append(std::to_string(task))
        .append(" lang:")
        .append(lang)
        .append(" addTxt:")
        .append(addText)
        .append(sendedSuffix);
    LogWarning(line);
}

} // namespace pelluvia
