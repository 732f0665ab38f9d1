#pragma once

#include <string>
#include <sys/types.h>

namespace test
{

// A private Xvfb server on a display number it picks itself (-displayfd), for pixel tests.
// Start() sets DISPLAY for this process; the server is stopped with the object.
class XvfbDisplay final
{
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // False, with the reason in Error(), when Xvfb is missing or does not come up in time.
    bool Start();
    const std::string& Error() const { return error; }
    const std::string& Display() const { return display; }

private:
    pid_t pid = -1;
    std::string display;
    std::string error;
};

} // namespace test
