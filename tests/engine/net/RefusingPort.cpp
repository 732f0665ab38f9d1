/*
 * Binds a TCP socket to a free loopback port and holds it without calling listen, so that
 * connecting to Url is refused for as long as the object lives.
 */
#include "RefusingPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace engine::test
{

RefusingPort::RefusingPort()
{
    socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the system picks a free one; getsockname then reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socketFd < 0 || ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        // The destructor does not run when a constructor throws, so the socket is closed here.
        if (socketFd >= 0) ::close(socketFd);
        throw std::runtime_error("RefusingPort: cannot bind a loopback port");
    }
    // The port is stored in network byte order.
    port = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort()
{
    if (socketFd >= 0) ::close(socketFd);
}

std::string RefusingPort::Url() const
{
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

} // namespace engine::test
