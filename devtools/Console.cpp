#include "devtools/Console.h"

#include "app/Dbg.h"
#include "app/Logs.h"
#include "app/PelluviaController.h"

#include "engine/core/World.h"
#include "engine/text/Culture.h"

namespace pelluvia
{

void Console::Awake()
{
    Logs::linesInMemoryWanted.Subscribe(*this, [](std::string& text) { text = GetAllLogLines(); });
    Logs::uploadReady.Subscribe(
        *this,
        [](std::string_view title, std::string_view text, std::optional<std::string_view> logType) {
            LogToPelluviaServer({std::string(title), engine::LogLevel::Log}, text, logType);
        });
    Dbg::detailedWarning.Subscribe(*this,
                                   [](const Dbg::DetailedWarning& warning)
                                   {
                                       LogWarningDetailed(warning.errorText, warning.errorKey,
                                                          warning.errorType, warning.language,
                                                          warning.lessonId, warning.taskId, warning.addText,
                                                          getStackTrace("", ""), engine::LogLevel::Warning);
                                   });
}

void Console::OnEnable()
{
    Logs::InitLogsWriter();
    listenerId =
        engine::Log::AddListener([this](std::string_view message, engine::LogLevel level,
                                        std::string_view stack) { OnLogMessage(message, level, stack); });
}

void Console::OnDisable()
{
    if (listenerId != 0) engine::Log::RemoveListener(listenerId);
    listenerId = 0;
}

void Console::OnDestroy()
{
    Logs::CloseLogFile();
}

std::string Console::FormatLine(double secondsSinceStart, std::string_view message, engine::LogLevel level,
                                std::string_view engineStack, std::string_view ownStack)
{
    std::string line = engine::Culture::FormatFixed(secondsSinceStart, 3);
    line.append(": ").append(message);
    if (level != engine::LogLevel::Log)
        line.append("\nexception stack trace:\n")
            .append(engineStack)
            .append("\n\ngetStackTrace:\n")
            .append(ownStack);
    return line;
}

void Console::OnLogMessage(std::string_view message, engine::LogLevel level, std::string_view stack)
{
    std::string text(message);
    if (const auto marker = text.find(showOnScreenMarker); marker != std::string::npos)
        text.erase(marker, showOnScreenMarker.size());
    const std::string line = FormatLine(GetWorld().GetTime().RealtimeSinceStartup(), text, level, stack,
                                        getStackTrace(stack, text));
    Logs::WriteToLogFile(line, false);
    std::lock_guard lock(linesMutex);
    if (lines.size() == maxLinesInMemory) lines.pop_front();
    lines.push_back(line);
}

std::string Console::AllLines()
{
    std::lock_guard lock(linesMutex);
    std::string all;
    for (const std::string& line : lines)
    {
        if (!all.empty()) all.push_back('\n');
        all.append(line);
    }
    return all;
}

std::string Console::GetAllLogLines()
{
    Console* console = PelluviaController::console.Get();
    return console ? console->AllLines() : std::string();
}

std::string Console::getStackTrace(std::string_view, std::string_view)
{
    return {};
}

void Console::LogToPelluviaServer(const LogRecord&, std::string_view, std::optional<std::string_view>)
{
}

void Console::LogWarningDetailed(std::string_view, std::string_view, std::string_view, std::string_view, int,
                                 int, std::string_view, std::string_view, engine::LogLevel)
{
}

void Console::SetSliderValue(float height)
{
    if (height > 0.0f) sliderValue = static_cast<float>(GetWorld().GetScreen().height) / height;
}

} // namespace pelluvia
