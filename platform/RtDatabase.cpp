#include "platform/RtDatabase.h"

#include "platform/TimeUtils.h"

#include <random>

namespace pelluvia
{

namespace
{

struct DefaultDatabase
{
    std::unique_ptr<RtDatabase> instance;
};

DefaultDatabase& Default()
{
    static DefaultDatabase state;
    return state;
}

// In ASCII order, so that ids compare as their times do.
constexpr char pushChars[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

} // namespace

RtDatabase::~RtDatabase() = default;

RtDatabase* RtDatabase::DefaultInstance()
{
    return Default().instance.get();
}

void RtDatabase::SetDefaultInstance(std::unique_ptr<RtDatabase> database)
{
    Default().instance = std::move(database);
}

std::string RtDatabase::NewPushId()
{
    std::uint64_t now = static_cast<std::uint64_t>(TimeUtils::UtcMilliseconds() + ServerTimeOffsetMs());
    // A clock that steps back keeps the ids in issue order.
    if (now < lastPushMs) now = lastPushMs;
    if (now == lastPushMs)
    {
        // Same millisecond: the random tail counts up, so the ids stay ordered.
        int i = 11;
        while (i >= 0 && lastPushRandom[i] == 63)
        {
            lastPushRandom[i] = 0;
            --i;
        }
        if (i >= 0) ++lastPushRandom[i];
    }
    else
    {
        std::random_device device;
        for (unsigned char& c : lastPushRandom)
            c = static_cast<unsigned char>(device() % 64);
    }
    lastPushMs = now;
    std::string id(20, '-');
    std::uint64_t t = now;
    for (int i = 7; i >= 0; --i)
    {
        id[static_cast<std::size_t>(i)] = pushChars[t % 64];
        t /= 64;
    }
    for (int i = 0; i < 12; ++i)
        id[static_cast<std::size_t>(8 + i)] = pushChars[lastPushRandom[i]];
    return id;
}

} // namespace pelluvia
