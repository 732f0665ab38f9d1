#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace pelluvia
{

// A chat user as stored at "users/<uid>": display name, avatar path, kind, whether the e-mail is
// verified, registration time and the rooms visited (room id to the last visit in server ticks,
// 0 for a room joined and not yet visited). Plain data; the store makes them and callers share
// them (std::shared_ptr).
class DBUser final
{
public:
    enum class UserType
    {
        Default = 0,
        Anonymous = 1,
        Teacher = 2,
        Admin = 3,
    };

    DBUser(std::string userId, std::string userName, std::string iconPath, UserType userType)
        : name(std::move(userName)), icon_path(std::move(iconPath)), type(userType), id(std::move(userId))
    {
    }

    const std::string& Id() const { return id; }

    std::string name;
    std::string icon_path;
    UserType type = UserType::Default;
    // Server ticks (100 ns since 0001-01-01 UTC); 0 until set.
    std::int64_t reg_date = 0;
    bool verified = false;
    std::map<std::string, std::int64_t> groups;

private:
    std::string id;
};

} // namespace pelluvia
