#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Collects warnings and errors while alive and keeps them off stderr.
class LogCapture final
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Problems() const { return problems; }
    bool Mentions(std::string_view text) const;
    void Clear() { problems.clear(); }

private:
    int listenerId;
    std::vector<std::string> problems;
};

} // namespace engine
