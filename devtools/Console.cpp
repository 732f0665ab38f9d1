/*
 * Takes in the engine's log lines, keeps a bounded history of them and passes warnings and errors
 * on to the crash reports, the back end and the event log. HandleLog, called by the log listener,
 * strips the markers, writes the log file and, under logsMutex, fills the history and a pending
 * queue. Update empties that queue through ReportPending and Report, which send without holding
 * the lock. LastLogLines gives each destination the lines it has not had yet. The static entries
 * find the instance through PelluviaController::console and also work when there is none.
 */
#include "devtools/Console.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/DeveloperBuild.h"
#include "app/DeviceInfo.h"
#include "app/Logs.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "devtools/CrashReports.h"
#include "devtools/DevProfiling.h"
#include "devtools/LogConsoleLocal.h"
#include "platform/LogRedactor.h"
#include "platform/TimeUtils.h"
#include "player/LessonScene.h"
#include "settings/Settings.h"
#include "storage/Backend.h"
#include "storage/Storage.h"

#include "engine/core/Guarded.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/net/HttpForm.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <execinfo.h>
#include <sys/utsname.h>

namespace pelluvia
{

namespace
{

// Stands between the native stack and the trace that came with the log line; getStackTrace writes
// it only when both are present.
constexpr std::string_view stackSeparator = "()()****************()()\n";

// The cut is made on UTF-16 text, so it cannot fall between the bytes of one UTF-8 character.
std::string Truncated(std::string_view text, std::size_t size)
{
    return engine::Utf::ToUtf8(TextUtils::Truncate4Log(engine::Utf::ToUtf16(text), static_cast<int>(size)));
}

std::string Minified(std::string_view text)
{
    return engine::Utf::ToUtf8(TextUtils::MinifyText(engine::Utf::ToUtf16(text)));
}

std::string SecondsSinceStart(const engine::World& world)
{
    return engine::Culture::FormatFixed(world.GetTime().RealtimeSinceStartup(), 3);
}

std::string FlavorName()
{
    // There is no default label, so a compiler that checks switches over enums can point out a
    // flavour added later. Anything not named here falls through to "pelluvia".
    switch (AppConfig::flavor)
    {
    case AppFlavor::Tovenka:
        return "tovenka";
    case AppFlavor::Quillora:
        return "quillora";
    case AppFlavor::Pelluvia:
        break;
    }
    return "pelluvia";
}

} // namespace

// ---- opening ----

void Console::ShowConsole(bool showWarningErrorOnly, bool bForce)
{
    if (Console* console = PelluviaController::console.Get()) console->Show(showWarningErrorOnly, bForce);
}

// In a release build only bForce opens the console; in a developer build the developer mode
// setting does too. The local log console is hidden meanwhile, and Close brings it back.
void Console::Show(bool showWarningErrorOnly, bool bForce)
{
    if constexpr (!kDeveloperBuild)
        if (!bForce) return;
    if (!Settings::DeveloperMode() && !bForce) return;
    isShowWarningErrorOnly = showWarningErrorOnly;
    visible = true;
    if (LogConsoleLocal* local = LogConsoleLocal::state.instance.Get()) local->SetHide(true);
}

void Console::Close()
{
    visible = false;
    if (LogConsoleLocal* local = LogConsoleLocal::state.instance.Get()) local->SetHide(false);
}

engine::Color Console::LogTypeColor(engine::LogLevel type)
{
    switch (type)
    {
    case engine::LogLevel::Error:
    case engine::LogLevel::Exception:
        return {1.0f, 0.0f, 0.0f, 1.0f};
    case engine::LogLevel::Warning:
        return {1.0f, 0.92f, 0.016f, 1.0f};
    case engine::LogLevel::Log:
        break;
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

// Scales the present value by the ratio of screen height to `height`: on a screen 1080 high, a
// height of 540 doubles it. Zero and negative heights are ignored, which also rules out a division
// by zero.
void Console::SetSliderValue(float height)
{
    if (height > 0.0f) hSliderValue *= static_cast<float>(GetWorld().GetScreen().height) / height;
}

// ---- lifecycle ----

void Console::Awake()
{
    if constexpr (kDeveloperBuild) window.Connect(*this);
    // The handlers capture nothing and reach the console through the static methods, so they need
    // no pointer to this object.
    Logs::linesInMemoryWanted.Subscribe(*this, [](std::string& text) { text = GetAllLogLines(); });
    Logs::uploadReady.Subscribe(
        *this,
        [](std::string_view title, std::string_view text, std::optional<std::string_view> logType)
        {
            // The text goes along as the full log, so LogToPelluviaServer does not fetch the
            // history and the back end's sent position stays where it was.
            Log log;
            log.message = title;
            LogToPelluviaServer(log, text, logType);
        });
    Dbg::detailedWarning.Subscribe(*this,
                                   [](const Dbg::DetailedWarning& warning)
                                   {
                                       // The stack is taken here, inside the signal's handler, so
                                       // it shows the code that raised the warning. With an empty
                                       // log trace and message, getStackTrace returns just the
                                       // native stack and a line break.
                                       LogWarningDetailed(warning.errorText, warning.errorKey,
                                                          warning.errorType, warning.language,
                                                          warning.lessonId, warning.taskId, warning.addText,
                                                          getStackTrace("", ""), engine::LogLevel::Warning);
                                   });
}

void Console::OnEnable()
{
    // The writer is set up before the listener is added, because HandleLog writes to the log file
    // from the first line on.
    Logs::InitLogsWriter();
    listenerId =
        engine::Log::AddListener([this](std::string_view message, engine::LogLevel level,
                                        std::string_view stack) { HandleLog(message, stack, level); });
}

void Console::OnDisable()
{
    // The listener captures this object, so it must be gone before the console is. An id of 0
    // means that none is registered, which makes a second call do nothing.
    if (listenerId != 0) engine::Log::RemoveListener(listenerId);
    listenerId = 0;
}

void Console::OnDestroy()
{
    Logs::CloseLogFile();
}

void Console::Start()
{
    const engine::Screen& screen = GetWorld().GetScreen();
    windowRect = {20.0f, 0.0f, static_cast<float>(screen.width) - 20.0f,
                  static_cast<float>(screen.height) - 60.0f};
}

void Console::Update()
{
    // Runs first and regardless of developer mode, so queued warnings go out even when the console
    // cannot be opened.
    ReportPending();
    engine::World& world = GetWorld();
    if (Settings::DeveloperMode() && world.GetInput().GetKeyDown(toggleKey)) visible = !visible;
    if (Settings::AutoTest())
    {
        // Unscaled time keeps the period in real seconds when the game's time is slowed or paused.
        // The counter restarts at zero, so the overshoot of the last frame is not carried over.
        timeSendMemStat += world.GetTime().unscaledDeltaTime;
        if (timeSendMemStat >= memStatPeriod)
        {
            DevProfiling::SendMemStat();
            timeSendMemStat = 0.0f;
        }
    }
}

void Console::LateUpdate()
{
    if (!PelluviaController::ShowMemPanel) return;
    ramMaxMinShortString = DevProfiling::GetRamMaxMinShortString();
    memPanelText = ramMaxMinShortString;
    if (PelluviaController::_LessonScene)
        memPanelText += " L:" + std::to_string(AppRoot::session.lastActiveLesson) +
                        " T:" + std::to_string(AppRoot::session.lastActiveTask);
}

// ---- the pipeline ----

const char* Console::TypeName(engine::LogLevel type)
{
    switch (type)
    {
    case engine::LogLevel::Error:
        return "Error";
    case engine::LogLevel::Warning:
        return "Warning";
    case engine::LogLevel::Exception:
        return "Exception";
    case engine::LogLevel::Log:
        break;
    }
    return "Log";
}

// Records one line and leaves the sending to Update. The markers are removed before the time stamp
// is added, so neither the file nor the history shows them.
void Console::HandleLog(std::string_view message, std::string_view stackTrace, engine::LogLevel type)
{
    Received received;
    Log& log = received.log;
    log.message = message;
    if (const auto marker = log.message.find(showOnScreenMarker); marker != std::string::npos)
    {
        log.message.erase(marker, showOnScreenMarker.size());
        received.showOnScreen = true;
    }
    // The "already sent" marker is looked for on warnings and errors only; in a plain line that
    // text stays as it is.
    if (type != engine::LogLevel::Log)
        if (const auto marker = log.message.find(sendedMarker); marker != std::string::npos)
        {
            log.message.erase(marker, sendedMarker.size());
            received.alreadySent = true;
        }
    log.type = type;
    log.stackTrace = stackTrace;
    log.messageWithTs = SecondsSinceStart(GetWorld()) + ": " + log.message;
    std::string fileLine = log.messageWithTs;
    if (type != engine::LogLevel::Log)
    {
        // Taken once and used twice: with the log's own trace and the message for the reports, and
        // alone for the file, where the log's trace has already been written above it.
        const std::string native = NativeStack();
        log.stackTraceWithDiagnotics = getStackTrace(native, stackTrace, log.message);
        fileLine.append("\nexception stack trace:\n")
            .append(stackTrace)
            .append("\n\ngetStackTrace:\n")
            .append(getStackTrace(native, "", ""));
    }
    Logs::WriteToLogFile(fileLine, false);
    // Held only from here on, after the stack and the file are done. History, counter and queue
    // change together, as LastLogLines computes its indices from totalLogged and the size of logs.
    std::lock_guard lock(logsMutex);
    logs.push_back(log);
    ++totalLogged;
    while (logs.size() > maxLogs)
        logs.pop_front();
    // Must come last: `log` refers into `received`, which is moved from here. Plain lines are
    // queued only when marked for the screen.
    if (type != engine::LogLevel::Log || received.showOnScreen) pending.push_back(std::move(received));
}

void Console::ReportPending()
{
    std::vector<Received> batch;
    {
        // The swap takes the whole batch and frees the lock at once. Report needs it free, because
        // it ends up in LastLogLines, which locks the same mutex. Lines logged during reporting
        // land in the new queue and wait for the next call.
        std::lock_guard lock(logsMutex);
        batch.swap(pending);
    }
    for (const Received& received : batch)
        Report(received);
}

void Console::Report(const Received& received)
{
    const Log& log = received.log;
    // The limit is keyed by the message text without its time stamp, so repeats of one warning
    // count as the same. A refused message is not sent but can still appear on the local console
    // below.
    if (log.type != engine::LogLevel::Log &&
        postLimit.Allow(log.message, GetWorld().GetTime().RealtimeSinceStartup()))
    {
        engine::Guarded(
            "Console report",
            [&]
            {
                // A line marked as sent has its crash report and event behind it, so only the back
                // end still gets it.
                if (received.alreadySent)
                {
                    LogToPelluviaServer(log, std::nullopt, std::nullopt);
                    return;
                }
                LogToCrashlytics(log);
                LogToPelluviaServer(log, std::nullopt, std::nullopt);
                AppRoot::SendEvent(
                    "warning",
                    {{"text", LogRedactor::Redact(Truncated(log.message, 100))},
                     {"errMin", LogRedactor::Redact(Minified(log.message))},
                     {"ts", SecondsSinceStart(GetWorld())},
                     {"setLanguage", Settings::Language()},
                     {"lessonId", std::to_string(AppRoot::session.lastActiveLesson)},
                     {"taskId", std::to_string(AppRoot::session.lastActiveTask)},
                     {"stack", LogRedactor::Redact(Truncated(log.stackTraceWithDiagnotics, 700))}});
            });
    }
    if (!received.showOnScreen && log.type == engine::LogLevel::Log) return;
    if (!(Settings::DeveloperMode() || Settings::DevApp())) return;
    if (LogConsoleLocal* local = LogConsoleLocal::Instance())
        local->AddLog(std::string(TypeName(log.type)) + ": " + LogRedactor::Redact(log.message), true);
}

// Returns earlier lines as context for a report, each destination having its own position in
// lastSentLogIdx so that one does not use up the lines of another. Fetching counts as sending: the
// position moves on whatever becomes of the report.
std::string Console::LastLogLines(engine::LogLevel type, int dest, bool sendToCrashlytics)
{
    const int limit = type == engine::LogLevel::Warning ? logsToAppendForWarning : logsToAppendForError;
    std::vector<std::string> lines;
    {
        std::lock_guard lock(logsMutex);
        std::size_t& sent = lastSentLogIdx[static_cast<std::size_t>(dest)];
        const std::size_t firstKept = totalLogged - logs.size();
        // Lines before the newest that this destination has not had yet and that are still kept.
        const std::size_t newest = totalLogged == 0 ? 0 : totalLogged - 1;
        std::size_t from =
            std::max({sent, firstKept,
                      newest > static_cast<std::size_t>(limit) ? newest - static_cast<std::size_t>(limit)
                                                               : std::size_t{0}});
        for (std::size_t index = from; index < newest; ++index)
            lines.push_back(Truncated(logs[index - firstKept].messageWithTs, maxHistoryLineLength));
        sent = totalLogged;
    }
    std::string all;
    // The lines were copied under the lock and are redacted and passed on after it is released, so
    // a line logged on the way can enter HandleLog.
    for (const std::string& line : lines)
    {
        const std::string redacted = LogRedactor::Redact(line);
        if (sendToCrashlytics) CrashReports::Log(redacted);
        all.append(redacted).push_back('\n');
    }
    return all;
}

std::string Console::AllLines()
{
    std::lock_guard lock(logsMutex);
    std::string all;
    for (const Log& log : logs)
        all.append(log.messageWithTs).push_back('\n');
    return all;
}

std::vector<Console::Log> Console::Logs()
{
    std::lock_guard lock(logsMutex);
    return {logs.begin(), logs.end()};
}

std::size_t Console::TotalLogged()
{
    std::lock_guard lock(logsMutex);
    return totalLogged;
}

std::vector<Console::Log> Console::VisibleLogs()
{
    std::vector<Log> shown;
    // Points into logs, which is valid because the lock is held until the loop ends.
    const std::string* previous = nullptr;
    std::lock_guard lock(logsMutex);
    for (const Log& log : logs)
    {
        // Collapsing compares with the direct predecessor only, and without time stamps, which
        // would make equal messages differ: A, A, B, A shows as A, B, A. The predecessor is
        // remembered even when the filter below hides it.
        const bool skipped = collapse && previous && *previous == log.message;
        previous = &log.message;
        if (skipped) continue;
        if (isShowWarningErrorOnly && log.type != engine::LogLevel::Error &&
            log.type != engine::LogLevel::Warning)
            continue;
        shown.push_back(log);
    }
    return shown;
}

std::vector<std::string> Console::VisibleMessages()
{
    std::vector<std::string> messages;
    // VisibleLogs returns copies, so moving the messages out leaves the history intact.
    for (Log& log : VisibleLogs())
        messages.push_back(std::move(log.message));
    return messages;
}

void Console::ClearLogs()
{
    std::lock_guard lock(logsMutex);
    // totalLogged stays, since the sent positions are measured against it. After clearing,
    // firstKept equals totalLogged, which lies past newest, so LastLogLines finds nothing to copy.
    logs.clear();
}

// ---- through the console on the root object ----

std::string Console::GetAllLogLines()
{
    Console* console = PelluviaController::console.Get();
    return console ? console->AllLines() : std::string();
}

std::string Console::GetLastLogLines(engine::LogLevel type, int dest, bool sendToCrashlytics)
{
    Console* console = PelluviaController::console.Get();
    return console ? console->LastLogLines(type, dest, sendToCrashlytics) : std::string();
}

std::vector<std::pair<std::string, std::string>>
Console::ServerFields(const Log& log, std::string_view history, std::optional<std::string_view> exLogType)
{
    const Console* console = PelluviaController::console.Get();
    // The offset is added to the UTC time so that FormatUtc prints the local clock: 120 minutes
    // add 7,200,000 ms. The multiplication is done in 64 bits.
    const std::int64_t localMs =
        TimeUtils::UtcMilliseconds() + std::int64_t{TimeUtils::LocalOffsetMinutes()} * 60000;
    std::vector<std::pair<std::string, std::string>> fields{
        {"time", TimeUtils::FormatUtc(localMs, "%m/%d/%Y %H:%M:%S")},
        {"device_id", DeviceInfo::DeviceUniqueIdentifier()},
        {"device_os", OperatingSystem()},
        {"device_system_info", GetSystemInfoStr()},
        {"exception_type", exLogType && !exLogType->empty() ? std::string(*exLogType) : TypeName(log.type)},
        {"time_since_startup", std::to_string(TimeUtils::RealtimeSinceStartup())},
        {"message", log.message},
        {"flavor", FlavorName()}};
    if (log.type != engine::LogLevel::Log) fields.emplace_back("stack_trace", log.stackTraceWithDiagnotics);
    fields.emplace_back("log", history);
    // The field is left out only when a console exists and its emailLog is off; without a console
    // it is sent empty.
    if (!console || console->emailLog) fields.emplace_back("email", console ? console->logEmailAddress : "");
    fields.emplace_back("developer_mode", Settings::DeveloperMode() ? "true" : "false");
    // Redaction comes after the last field is added, so a new field belongs above this loop.
    for (auto& field : fields)
        field.second = LogRedactor::Redact(field.second);
    return fields;
}

void Console::LogToPelluviaServer(const Log& log, std::optional<std::string_view> fullLog,
                                  std::optional<std::string_view> exLogType)
{
    // A failed log post's own warning is not posted: it would fail alike, and each failure
    // would make the next post.
    if (log.message.find(exceptionUrl) != std::string::npos) return;
    // A given log is used even if it is empty; only a missing one makes the history be fetched,
    // which moves the back end's position on.
    const std::string history =
        fullLog ? std::string(*fullLog) : GetLastLogLines(log.type, backEndDestination, false);
    engine::HttpForm form;
    for (auto& [name, value] : ServerFields(log, history, exLogType))
        form.AddField(std::move(name), std::move(value));
    Backend::SendPostRequest(exceptionUrl, form, [](std::optional<std::string>) {});
}

// Plain lines, empty messages and those starting with "WARN: " produce no crash report. Report
// still posts them to the back end if their level is above a plain line.
bool Console::shouldLogBeSentOnWarning(const Log& log)
{
    return log.type != engine::LogLevel::Log && !log.message.empty() && !log.message.starts_with("WARN: ");
}

void Console::LogToCrashlytics(const Log& log)
{
    if (!shouldLogBeSentOnWarning(log)) return;
    const AppRoot::Session& session = AppRoot::session;
    // Task 12 in the lesson scene gives "taskID12". In other scenes the number may be left from an
    // earlier lesson, so the key stays empty.
    const std::string errorKey = session.lastActiveTask > 0 && AppRoot::LastActiveScene() == "LessonScene"
                                     ? "taskID" + std::to_string(session.lastActiveTask)
                                     : std::string();
    LogWarningDetailed(log.message, errorKey, "", Settings::Language(), session.lastActiveLesson,
                       session.lastActiveTask, "", log.stackTraceWithDiagnotics, log.type);
}

// Builds one crash report: history lines first, then the keys, and the exception last, so that
// both are in place when it is recorded. The error type is accepted but not used.
void Console::LogWarningDetailed(std::string_view errorText, std::string_view errorKey, std::string_view,
                                 std::string_view language, int lessonId, int taskId,
                                 std::string_view addText, std::string_view stackTrace,
                                 engine::LogLevel logType)
{
    Console* console = PelluviaController::console.Get();
    if (console && console->deviceUserName.empty()) console->deviceUserName = DeviceName();
    CrashReports::SetUserId(DeviceInfo::DeviceUniqueIdentifier());
    // The flag suppresses the history only; keys and exception are still recorded.
    if (!Settings::HasFlag("disable_crashlytics_logs") && console)
    {
        CrashReports::Log("****** ****** ******");
        console->LastLogLines(logType, crashReportDestination, true);
        CrashReports::Log("****** ****** ******");
    }
    const auto key = [](std::string_view name, std::string_view value)
    { CrashReports::SetCustomKey(name, LogRedactor::Redact(value)); };
    key("setLanguage", language);
    key("scene", AppRoot::session.scenesStack.empty() ? "" : AppRoot::session.scenesStack.back());
    key("lessonID", std::to_string(lessonId));
    if (taskId >= 1)
    {
        key("taskID", std::to_string(taskId));
        key("taskType", AppRoot::session.lastActiveTaskType);
    }
    key("deviceId", DeviceInfo::DeviceUniqueIdentifier());
    key("deviceName", DeviceName());
    key("key", errorKey);
    key("addText", addText);
    key("devMode", Settings::DeveloperMode() ? "true" : "false");
    // The error text wins; without it a key such as "taskID12" gives ": taskID12", and with
    // neither the text is empty.
    const std::string text = !errorText.empty() ? std::string(errorText)
                             : errorKey.empty() ? std::string()
                                                : ": " + std::string(errorKey);
    CrashReports::RecordException(LogRedactor::Redact(text), LogRedactor::Redact(stackTrace));
}

// ---- texts ----

std::string Console::CutLoggingFrames(std::string stack)
{
    static constexpr std::string_view markers[] = {
        "Debug:Log",          "Debug.Log",       "Dbg::Log",          "Dbg.Log",
        "SendEventOnWarning", "CallLogCallback", "engine::Log::Write"};
    for (const std::string_view marker : markers)
    {
        const std::size_t at = stack.rfind(marker);
        if (at == std::string::npos) continue;
        if (at == 0) return stack;
        const std::size_t after = at + marker.size();
        if (const std::size_t line = stack.find('\n', after); line != std::string::npos)
            return stack.substr(line + 1);
        if (const std::size_t blank = stack.find(' ', after); blank != std::string::npos)
            return stack.substr(blank + 1);
        if (const std::size_t frame = stack.find("at ", after); frame != std::string::npos)
            return stack.substr(frame);
        return stack.substr(after);
    }
    return stack;
}

// Puts the message into the first frame, so that it is part of the trace: "at Foo" with the
// message "bad" becomes "at bad Foo". A trace without "at " gets the message in front, and an
// empty one becomes "at bad".
std::string Console::prependToStackTrace(std::string stack, std::string_view message)
{
    const std::string minified = Minified(message);
    if (minified.empty()) return stack;
    if (stack.empty()) return "at " + minified;
    if (const std::size_t at = stack.find("at "); at != std::string::npos)
    {
        stack.insert(at + 3, minified + " ");
        return stack;
    }
    return minified + " " + stack;
}

std::string Console::NativeStack()
{
    std::string stack;
    void* frames[48];
    const int count = backtrace(frames, 48);
    if (char** symbols = backtrace_symbols(frames, count))
    {
        // Frame 0 is this method itself and is skipped.
        for (int i = 1; i < count; ++i)
            stack.append("at ").append(symbols[i]).push_back('\n');
        // backtrace_symbols allocates the array and its strings as one block, so the single free
        // releases both.
        std::free(symbols);
    }
    return CutLoggingFrames(std::move(stack));
}

std::string Console::getStackTrace(std::string_view logTrace, std::string_view message)
{
    return getStackTrace(NativeStack(), logTrace, message);
}

// Joins the parts in a fixed order: native stack, separator, log trace. Stack "A" and trace "B"
// give "A", a line break, the separator and "B"; the message is then worked into the first frame.
// HandleLog passes its own stack so that it is captured only once.
std::string Console::getStackTrace(std::string stack, std::string_view logTrace, std::string_view message)
{
    std::string result;
    if (!stack.empty()) result = stack + "\n";
    if (!logTrace.empty())
    {
        if (!stack.empty()) result += stackSeparator;
        result += logTrace;
    }
    result = prependToStackTrace(std::move(result), message);
    return result.empty() ? std::string(logTrace) : result;
}

std::string Console::DeviceModel()
{
    // uname reports the hardware name, for instance "x86_64", which DeviceName turns into "Desktop
    // x86_64".
    utsname name{};
    return uname(&name) == 0 ? std::string(name.machine) : std::string("desktop");
}

std::string Console::DeviceName()
{
    // The machine's host name can carry a person's name: reports name the kind of device only.
    return "Desktop " + DeviceModel();
}

std::string Console::OperatingSystem()
{
    utsname name{};
    return uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : std::string("Linux");
}

// Writes "name = value" lines, the device first and, after a blank line, the app's session. It
// becomes one field of the server post and is redacted there, not here.
std::string Console::GetSystemInfoStr()
{
    const AppRoot::Session& session = AppRoot::session;
    const auto free = engine::FileSystem::FreeSpace(engine::FileSystem::DataFolder());
    std::string info;
    const auto line = [&info](std::string_view name, std::string_view value)
    { info.append(name).append(" = ").append(value).push_back('\n'); };
    line("deviceModel", DeviceModel());
    line("deviceName", DeviceName());
    line("deviceType", "Desktop");
    line("deviceUniqueIdentifier", DeviceInfo::DeviceUniqueIdentifier());
    line("operatingSystem", OperatingSystem());
    line("systemMemorySize", std::to_string(DeviceInfo::SystemMemorySize()));
    // Free space that cannot be read is written as 0.
    line("systemFreeDisk", std::to_string(free.value_or(0)));
    info.push_back('\n');
    line("setLanguage", Settings::Language());
    line("scene", session.scenesStack.empty() ? "" : session.scenesStack.back());
    line("lessonID", std::to_string(session.lastActiveLesson));
    line("taskID", std::to_string(session.lastActiveTask));
    line("taskType", session.lastActiveTaskType);
    line("appVersion", Settings::APP_VERSION() + "(" + Settings::BUILD_VERSION() + ")");
    line("devMode", Settings::DeveloperMode() ? "true" : "false");
    line("debugApp", kDeveloperBuild ? "true" : "false");
    return info;
}

} // namespace pelluvia
