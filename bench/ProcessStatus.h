#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace bench
{

// Reads the memory fields of a process's status file and resets the peak resident size, for
// the benchmarks' memory counters. Static class; Linux only (/proc).
class ProcessStatus final
{
public:
    // A field of the status file in KiB ("VmRSS", "VmHWM"); none when it cannot be read. `file`
    // is this process's by default, or another's ("/proc/<pid>/status").
    static std::optional<double> KiB(std::string_view field, const std::string& file = "/proc/self/status")
    {
        std::ifstream status(file);
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
                return std::stod(line.substr(field.size() + 1));
        return std::nullopt;
    }

    // Lowers this process's peak resident size to its present one, so that the next peak is
    // the caller's own; false on kernels without the reset.
    static bool ResetPeak()
    {
        std::ofstream clearRefs("/proc/self/clear_refs");
        clearRefs << "5";
        clearRefs.close();
        return static_cast<bool>(clearRefs);
    }
};

} // namespace bench
