#pragma once

#include "engine/core/Routine.h"
#include "engine/net/HttpForm.h"

#include <cstdint>
#include <string>

namespace pelluvia
{

class Main;

// The install report: one analytics event "AppInstalled" per installation and one form POST
// "/api/app_installed" to the back end, made once whatever its outcome (no retry: the marks are
// stored as the request starts). The back end's host is the
// production one, or the staging one in a developer build; on a run against another server
// (a server URL for this run, or a server choice other than production) the API host of the
// moment. "https", except plain "http" for a loopback host (the development server). Main
// thread only.
class InstallReport final
{
public:
    InstallReport() = delete;

    // Back-end hosts (deployment configuration); empty means the API servers' hosts.
    static inline std::string productionBackendHost;
    static inline std::string stagingBackendHost;
    // Seconds before an unanswered report counts as failed.
    static constexpr double timeoutSeconds = 60.0;

    static std::string Address();
    static void ReportAppInstall(Main& main);
    static engine::Routine postInstallTrackingRequest(std::string url, bool isTrackingEnabled);
    // The request's fields, in the back end's order.
    static engine::HttpForm Form(bool isTrackingEnabled);
    // Local date and time in the round-trip form with the UTC offset
    // ("2026-01-01T03:00:00.0000000+03:00").
    static std::string LocalRoundTripTime(std::int64_t utcMilliseconds, int offsetMinutes);
};

} // namespace pelluvia
