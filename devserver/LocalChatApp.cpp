/*
 * Points both clients at one loopback port; the database client is given the sign-in client, so it
 * is built and polled second.
 */
#include "devserver/LocalChatApp.h"

namespace pelluvia
{

LocalChatApp::LocalChatApp(int port, const std::filesystem::path& folder)
    : auth("http://127.0.0.1:" + std::to_string(port), folder / "auth-session", clock),
      db("127.0.0.1", port, auth)
{
}

void LocalChatApp::Poll()
{
    auth.Poll();
    db.Poll();
}

} // namespace pelluvia
