/*
 * Forks an Xvfb child and learns its display number through a pipe that the child inherits.
 * DISPLAY is set only on success, so X clients must connect after Start(). A pid above 0 marks a
 * child the destructor still has to stop.
 */
#include "tests/support/XvfbDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test
{

XvfbDisplay::~XvfbDisplay()
{
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    // Reaps the child, and returns only once the server has gone.
    waitpid(pid, &status, 0);
}

bool XvfbDisplay::Start()
{
    int fds[2];
    if (pipe(fds) != 0)
    {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    pid = fork();
    if (pid < 0)
    {
        error = std::string("fork: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0)
    {
        close(fds[0]);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when execlp fails; the parent reads 127 as a missing Xvfb.
        _exit(127);
    }
    // While the parent held this end open, read could not report end of file if the child died.
    close(fds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    for (;;)
    {
        // The 15 s limit applies to each byte, not to the whole number.
        if (poll(&p, 1, 15000) <= 0) break;
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty())
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            // Already reaped, so the destructor must not signal this pid.
            pid = -1;
            error = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed"
                                                                    : "Xvfb exited before it was ready";
        }
        else
        {
            error = "Xvfb did not report a display in time";
        }
        return false;
    }
    display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    return true;
}

} // namespace test
