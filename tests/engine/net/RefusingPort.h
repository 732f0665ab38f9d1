#pragma once

#include <string>

namespace engine::test
{

// A loopback TCP port that is bound but never listens, so every connection to it is refused.
// Holding the socket keeps any other program from taking the port meanwhile.
class RefusingPort final
{
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string Url() const;

private:
    int socketFd = -1;
    int port = 0;
};

} // namespace engine::test
