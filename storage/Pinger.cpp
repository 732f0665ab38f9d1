/*
 * Starts a connection in the constructor and lets the caller poll for its outcome. Each poll looks
 * at the socket without waiting; an answer stores the time, a failure or timeout sets failed, and
 * both close the socket.
 */
#include "storage/Pinger.h"

#include "engine/net/NetworkGuard.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace pelluvia
{

Pinger::Pinger(const std::string& target) : started(std::chrono::steady_clock::now())
{
    std::string host = target;
    std::string port = "443";
    // Splits only at a single colon. An IPv6 address has several, so it is taken whole, with port
    // 443.
    if (const auto colon = target.rfind(':'); colon != std::string::npos && target.find(':') == colon)
    {
        host = target.substr(0, colon);
        port = target.substr(colon + 1);
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // Addresses only: a name lookup could block the frame.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
    {
        failed = true;
        return;
    }
    // Asked before a socket exists, so a refused address causes no traffic.
    if (!engine::NetworkGuard::AllowsAddress(*found->ai_addr, "ping " + target))
    {
        failed = true;
        freeaddrinfo(found);
        return;
    }
    socketFd = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        failed = true;
    else if (connect(socketFd, found->ai_addr, found->ai_addrlen) != 0 && errno != EINPROGRESS)
    {
        // Refused at once (loopback): the host answered.
        if (errno == ECONNREFUSED)
            timeMs = 0;
        else
            failed = true;
        Close();
    }
    freeaddrinfo(found);
}

Pinger::~Pinger()
{
    Close();
}

bool Pinger::IsFinished()
{
    // Comes before the socket test, because the socket is already closed once an answer is in.
    if (timeMs >= 0) return true;
    if (socketFd < 0) return false;
    const auto elapsed = std::chrono::steady_clock::now() - started;
    pollfd entry{socketFd, POLLOUT, 0};
    if (poll(&entry, 1, 0) == 1)
    {
        int error = 0;
        socklen_t length = sizeof error;
        // The socket also becomes ready when the connection fails, so the error code has to tell
        // the cases apart.
        getsockopt(socketFd, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error == 0 || error == ECONNREFUSED)
            timeMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
        else
            failed = true;
        Close();
        return timeMs >= 0;
    }
    if (std::chrono::duration<double>(elapsed).count() > timeoutSeconds)
    {
        failed = true;
        Close();
    }
    return false;
}

bool Pinger::IsSettled()
{
    // IsFinished goes first, since that very call may set failed.
    return IsFinished() || failed;
}

void Pinger::Close()
{
    if (socketFd >= 0) ::close(socketFd);
    // Marks the socket as closed, so the destructor does not close it again.
    socketFd = -1;
}

} // namespace pelluvia
