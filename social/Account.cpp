#include "social/Account.h"

#include "settings/Settings.h"

namespace pelluvia
{

Account& Account::Current()
{
    static Account account;
    return account;
}

std::string Account::SessionKey() const
{
    return Settings::SessionKey().value_or("");
}

} // namespace pelluvia
