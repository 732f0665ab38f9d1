/*
 * Logs the address first, then keeps its own copy of the text.
 */
#include "platform/SystemBrowser.h"

#include "engine/core/Log.h"

namespace pelluvia
{

void SystemBrowser::Open(std::string_view url)
{
    engine::Log::Info("Open in the system browser: " + std::string(url));
    opened.emplace_back(url);
}

} // namespace pelluvia
