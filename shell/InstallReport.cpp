/*
 * Gathers device and version data and reports an installation to the analytics and to the back
 * end. ReportAppInstall decides from two stored marks whether anything is due, takes the target
 * from Address, raises the event and starts postInstallTrackingRequest as a routine of Main. That
 * routine posts the fields collected by Form, waits for the answer and logs the outcome. The
 * helpers at the top read system data through uname and /proc/cpuinfo and fall back to fixed text,
 * an empty string or zero where a source gives nothing.
 */
#include "shell/InstallReport.h"

#include "app/Dbg.h"
#include "app/DeviceInfo.h"
#include "app/ExtensionMethods.h"
#include "platform/TimeUtils.h"
#include "settings/Settings.h"
#include "shell/Main.h"
#include "storage/Backend.h"
#include "storage/ServerHosts.h"
#include "storage/Storage.h"

#include "engine/io/FileSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpSystem.h"
#include "engine/text/Culture.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace pelluvia
{
namespace
{

// The first value of a "name : value" line of /proc/cpuinfo; "" when there is none.
std::string CpuInfo(std::string_view name)
{
    // On a system without this file the result is empty, which SystemInfo reports as frequency 0
    // and an empty processor type.
    const auto text = engine::FileSystem::Exists("/proc/cpuinfo")
                          ? engine::FileSystem::ReadText("/proc/cpuinfo")
                          : std::nullopt;
    if (!text) return {};
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);)
    {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        // The file pads its keys with tabs before the colon, so the padding is cut first; the
        // comparison below is exact and case-sensitive.
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
            key.pop_back();
        if (key != name) continue;
        const auto value = line.find_first_not_of(' ', colon + 1);
        // The entries are repeated for each processor, and returning here keeps those of the first
        // one.
        return value == std::string::npos ? std::string() : line.substr(value);
    }
    return {};
}

std::string OperatingSystem()
{
    utsname system{};
    // A nonzero result means uname failed and its fields hold nothing usable, so the release is
    // left out.
    if (::uname(&system) != 0) return "Linux";
    return std::string(system.sysname) + " " + system.release;
}

std::string SystemInfo()
{
    const std::string mhz = CpuInfo("cpu MHz");
    utsname system{};
    const std::string machine = ::uname(&system) == 0 ? std::string(system.machine) : std::string();
    // atof gives 0 for an empty text and the cast drops the fraction, so "2399.998" is reported as
    // 2399. hardware_concurrency may return 0 when the count is unknown.
    return "deviceModel = " + (machine.empty() ? std::string("Desktop") : "Desktop " + machine) + "\n" +
           "deviceName = Desktop\n" + "deviceType = Desktop\n" +
           "processorCount = " + std::to_string(std::thread::hardware_concurrency()) + "\n" +
           "processorFrequency = " + std::to_string(static_cast<int>(std::atof(mhz.c_str()))) + "\n" +
           "processorType = " + CpuInfo("model name") + "\n";
}

} // namespace

std::string InstallReport::Address()
{
    // A run against another server (--server, or the developer server choice) reports there
    // like every other back-end call, never to the product's back end.
    constexpr std::string_view path = "/api/app_installed";
    if (Storage::IsServerChosenForThisRun() ||
        Settings::ApiServer() != static_cast<int>(Settings::ApiServerEnum::Production))
        return Backend::UrlFromPath(path);
    const bool staging = Settings::DevApp();
    // A configured host must come without a scheme, because the scheme is put in front of it
    // below. The host is copied, so the fallback to ServerHosts leaves the configured value as it
    // was.
    std::string host = staging ? stagingBackendHost : productionBackendHost;
    if (host.empty()) host = staging ? ServerHosts::staging : ServerHosts::production;
    return std::string(Backend::IsLoopbackHost(host) ? "http" : "https") + "://" + host + std::string(path);
}

std::string InstallReport::LocalRoundTripTime(std::int64_t utcMilliseconds, int offsetMinutes)
{
    // The formatter writes UTC, so the time is moved by the offset first and its "Z" is then
    // replaced: offset 180 adds 10,800,000 ms and ends the text in "+03:00".
    std::string text =
        engine::Culture::FormatRoundTrip(utcMilliseconds + static_cast<std::int64_t>(offsetMinutes) * 60000);
    // A text that does not end in "Z" is returned as it is, without an offset.
    if (text.empty() || text.back() != 'Z') return text;
    text.pop_back();
    // The sign is printed apart from the digits, since division and remainder of a negative offset
    // would both be negative: -210 becomes 210, then 3 and 30, giving "-03:30".
    const int minutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char offset[16];
    std::snprintf(offset, sizeof offset, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return text + offset;
}

// The values are read at the moment of the call, so "time" is when the request is built, not when
// it is answered.
engine::HttpForm InstallReport::Form(bool isTrackingEnabled)
{
    engine::HttpForm form;
    form.AddField("event", "MOBILE_APP_INSTALL")
        .AddField("advertiser_tracking_enabled", isTrackingEnabled ? "1" : "0")
        .AddField("application_tracking_enabled", "1")
        .AddField("bundle_id", DeviceInfo::applicationIdentifier)
        .AddField("bundle_version", Settings::APP_VERSION())
        .AddField("time", LocalRoundTripTime(TimeUtils::UtcMilliseconds(), TimeUtils::LocalOffsetMinutes()))
        .AddField("device_id", DeviceInfo::DeviceUniqueIdentifier())
        .AddField("device_os", OperatingSystem())
        .AddField("device_system_info", SystemInfo());
    return form;
}

void InstallReport::ReportAppInstall(Main& main)
{
    const bool accepted = Settings::GetInt("app_installed_event_sent", 0) == 1;
    // A fresh install goes on even with the mark set; the second mark below still keeps the event
    // and the request from being repeated.
    if (!main.isFreshAppInstall && accepted) return;
    const std::string address = Address();
    Dbg::Log("Sending App Install event to " + address +
             "; isFreshAppInstal=" + ExtensionMethods::LowerTrueFalse(main.isFreshAppInstall) +
             "; isAppFreshUpdate=" + ExtensionMethods::LowerTrueFalse(main.isFreshAppUpdate));
    if (Settings::GetInt("app_installed_analytics_sent", 0) != 1)
    {
        // The back end reads "isUpdate" this way round: "0" after an update.
        AppRoot::SendEvent("AppInstalled",
                           {{"appVersion", Settings::APP_VERSION()},
                            {"devMode", ExtensionMethods::LowerTrueFalse(Settings::DeveloperMode())},
                            {"bundleId", DeviceInfo::applicationIdentifier},
                            {"deviceUniqueId", DeviceInfo::DeviceUniqueIdentifier()},
                            {"isUpdate", std::string(main.isFreshAppUpdate ? "0" : "1")}});
        // Stored as the request starts: the request is made once per installation, whatever
        // its outcome.
        main.StartRoutine(main.postInstallTrackingRequest(address, false));
        Settings::SetInt("app_installed_analytics_sent", 1);
    }
    Settings::SetInt("app_installed_event_sent", 1);
}

// The address is taken by value so that the routine owns it while suspended; the caller's string
// is gone by the time the answer arrives.
engine::Routine InstallReport::postInstallTrackingRequest(std::string url, bool isTrackingEnabled)
{
    engine::HttpRequestOptions options;
    options.timeoutSeconds = timeoutSeconds;
    engine::HttpRequest request =
        engine::HttpSystem::CurrentClient().Post(url, Form(isTrackingEnabled), options);
    // The request lives in the routine's own frame, so the reference held by the condition stays
    // valid across the waits.
    co_await engine::WaitUntil([&request] { return request.IsDone(); });
    if (request.Succeeded())
    {
        Dbg::Log("postURL to " + url + " returned Ok!: " + std::string(request.Text()));
        Settings::SetInt("app_installed_event_sent", 1);
    }
    else
    {
        Dbg::Log("postURL to " + url + " returned Error: " + request.Error());
    }
}

} // namespace pelluvia
