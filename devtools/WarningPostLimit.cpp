#include "devtools/WarningPostLimit.h"

namespace pelluvia
{

void WarningPostLimit::ForgetExpired(double now)
{
    for (auto it = lastPosted.begin(); it != lastPosted.end();)
        it = now - it->second >= period ? lastPosted.erase(it) : std::next(it);
}

bool WarningPostLimit::Allow(std::string_view message, double now)
{
    const std::string key(message);
    if (const auto found = lastPosted.find(key); found != lastPosted.end())
    {
        if (now - found->second < period) return false;
        found->second = now;
        return true;
    }
    if (lastPosted.size() >= capacity) ForgetExpired(now);
    if (lastPosted.size() >= capacity) return false;
    lastPosted.emplace(key, now);
    return true;
}

} // namespace pelluvia
