/*
 * Reads and writes the chat's users, rooms and messages in the Firebase Realtime Database, keeps
 * live listeners on a room, and runs the dialogs that give a person a chat identity. It all hangs
 * on one static state, which holds the database root, the current user and room, the listeners and
 * the waiting sprite. InitDBChat has to set the root first; until then nothing is written and
 * reads answer with a null or empty result. Answers come back through callbacks as snapshots,
 * which the parse methods turn into shared objects. Sign-in starts at GetFirebaseUser and passes
 * one callback along through the gate, log-in, registration and name dialogs.
 */
#include "social/DBChat.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "platform/RtDatabase.h"
#include "platform/RtRules.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "social/FirebaseAuthUtils.h"
#include "social/LoginDialog.h"
#include "tasks/framework/HandHelper.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/DialogM.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

namespace pelluvia
{

namespace
{

// Joins the answers of concurrent reads: the callback runs once, when the last has arrived.
template <class T>
struct Join
{
    // Gives each read its own slot up front, so answers may arrive in any order and still land in
    // request order. The counter is not set here: the creator must set left to the number of reads
    // before it issues the first.
    explicit Join(std::size_t count) : items(count) {}
    std::vector<T> items;
    std::size_t left = 0;
};

std::string StatusText(const RtResult& result)
{
    return std::string(RtErrorName(result.code)) + " " + result.message;
}

// Message, visit and room times come from this one clock, so they can be compared with each other.
std::int64_t Now()
{
    return FirebaseAuthUtils::ServerTime();
}

// The store keeps media and icon paths relative to the content ("lessons/..."); the app's file
// store takes them from the data folder's root ("/lessons/...").
std::string ToStoredPath(std::string_view local)
{
    // Strips every leading slash, so "//lessons/a.png" and "/lessons/a.png" are both stored as
    // "lessons/a.png". FromStoredPath puts a single slash back on reading.
    while (!local.empty() && local.front() == '/')
        local.remove_prefix(1);
    return std::string(local);
}

// A path read from the store: one that could leave the data folder or the content host (an
// absolute path, "..", a scheme) is dropped.
std::string FromStoredPath(std::string_view stored)
{
    // A record without a picture is normal, so an empty path returns before the check and logs
    // nothing.
    if (stored.empty()) return {};
    if (!RtRules::IsSafeContentPath(stored))
    {
        Dbg::LogWarning("Chat: an unsafe media path from the store was ignored");
        return {};
    }
    return "/" + std::string(stored);
}

// Trimmed and cut to the stored length (UTF-16 units, never half a pair).
std::string CleanText(std::string_view text)
{
    // The limit applies after trimming, so surrounding blanks do not use up the length. The cut is
    // made in UTF-16 and the result converted back to UTF-8, whose byte count can be larger than
    // the limit.
    std::u16string value = TextUtils::Trim(engine::Utf::ToUtf16(text));
    if (value.size() > DBChat::maxMessageLength)
    {
        std::size_t cut = DBChat::maxMessageLength;
        // A high surrogate as the last unit kept would lose its partner to the cut. With a limit
        // of 10 and an emoji in units 9 and 10, value[9] is a high surrogate, so the cut drops to
        // 9 and the whole emoji goes.
        if (cut > 0 && value[cut - 1] >= 0xD800 && value[cut - 1] <= 0xDBFF) --cut;
        value.resize(cut);
    }
    return engine::Utf::ToUtf8(value);
}

engine::Json IntValue(std::int64_t value)
{
    return engine::Json(value);
}

} // namespace

// The database root is part of the state, so a test that needs the store has to set it again after
// this call.
void DBChat::ResetForTests()
{
    state = State();
}

// ---- layout ----

std::string DBChat::ChatRoomId(int lessonNum)
{
    // Lesson 12 gives "12", or "12stage" on the staging server, so the two servers' rooms have
    // different ids even where they share a database.
    std::string id = std::to_string(lessonNum);
    if (Settings::ApiServer() == static_cast<int>(Settings::ApiServerEnum::Staging)) id += "stage";
    return id;
}

std::string DBChat::CurrentLocale()
{
    // Before the app texts name a culture, the language stands in, so no path ends empty.
    std::string locale =
        Localization::currentCultureInfo.empty() ? Settings::Language() : Localization::currentCultureInfo;
    // The locale is used as a path key both when writing and when reading, so its case has to be
    // fixed: "en-US" and "en-us" would be two different nodes. The cast to unsigned char is needed
    // because tolower is undefined for negative values.
    std::transform(locale.begin(), locale.end(), locale.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return locale;
}

// Public rooms have one list for everybody; other rooms have one per user, and task rooms one per
// user and locale. For room "12", user "u1" and locale "en-us" the part after the root is "12",
// "12/u1" or "12/u1/en-us". The user and locale are those of the moment of the call, so the same
// room can give another path after a sign-in or a language change.
std::string DBChat::PathToMessages(const DBChatRoom& room)
{
    std::string path = std::string(messagesRoot) + room.Id();
    if (room.type == DBChatRoom::ChatRoomType::Public) return path;
    const std::string uid = state.currentUser ? state.currentUser->Id() : std::string();
    path += "/" + uid;
    if (room.type == DBChatRoom::ChatRoomType::Task) path += "/" + CurrentLocale();
    return path;
}

// Gives null for a missing node and for a value that is not a record, so callers can't tell the
// two apart. Fields that are absent keep the defaults of a new DBUser.
DBChat::UserPtr DBChat::PareseUser(const RtSnapshot& snapshot)
{
    if (snapshot.Key().empty() || !snapshot.Exists()) return nullptr;
    if (!snapshot.Value().is_object())
    {
        Dbg::LogWarning("FIREBASE.DATABASE Can't parse user object - not a record | snaphot.Value:" +
                        snapshot.RawJson());
        return nullptr;
    }
    auto user = std::make_shared<DBUser>(snapshot.Key(), "", "", DBUser::UserType::Default);
    const engine::Json& v = snapshot.Value();
    using engine::JsonUtil;
    if (const engine::Json* name = JsonUtil::Find(v, "name")) user->name = JsonUtil::AsString(*name);
    if (const engine::Json* icon = JsonUtil::Find(v, "icon_path"))
        user->icon_path = FromStoredPath(JsonUtil::AsString(*icon));
    // The clamp keeps the cast inside the enum's range: a stored 7 becomes 3, and a stored -1
    // becomes 0.
    if (const engine::Json* type = JsonUtil::Find(v, "type"))
        user->type = static_cast<DBUser::UserType>(std::clamp(JsonUtil::AsInt(*type), 0, 3));
    if (const engine::Json* verified = JsonUtil::Find(v, "verified"))
        user->verified = JsonUtil::AsBool(*verified);
    if (const engine::Json* reg = JsonUtil::Find(v, "reg_date")) user->reg_date = JsonUtil::AsInt64(*reg);
    // The key alone makes the user a member. A visit time that is not an integer, such as true, is
    // read as 0 and the room is kept.
    if (const engine::Json* groups = JsonUtil::Find(v, "groups"); groups && groups->is_object())
        for (const auto& [room, visit] : groups->items())
            user->groups[room] = visit.is_number_integer() ? visit.get<std::int64_t>() : 0;
    return user;
}

// Null means that the room does not exist. A node that exists but is not a record still gives a
// room, with just its id filled in, unlike PareseUser, which gives null for it.
DBChat::RoomPtr DBChat::ParseGroup(const RtSnapshot& snapshot)
{
    if (snapshot.Key().empty() || !snapshot.Exists()) return nullptr;
    auto room = std::make_shared<DBChatRoom>(snapshot.Key());
    if (!snapshot.Value().is_object())
    {
        Dbg::LogWarning("FIREBASE.DATABASE Can't parse chatRoom object - not a record | snapshot.Value:" +
                        snapshot.RawJson());
        return room;
    }
    using engine::JsonUtil;
    if (const RtSnapshot type = snapshot.Child("type"); type.Exists())
        room->type = static_cast<DBChatRoom::ChatRoomType>(std::clamp(JsonUtil::AsInt(type.Value()), 0, 2));
    // The type has to be read before the texts, because it decides where they are. A public room
    // has its title directly under "title"; other rooms have one per locale, as in "title/en-us".
    // A room with no text in the current locale keeps its default title and description.
    const bool isPublic = room->type == DBChatRoom::ChatRoomType::Public;
    const std::string suffix = isPublic ? std::string() : "/" + CurrentLocale();
    if (const RtSnapshot title = snapshot.Child("title" + suffix); title.Exists())
        room->title = JsonUtil::AsString(title.Value());
    if (const RtSnapshot description = snapshot.Child("description" + suffix); description.Exists())
        room->description = JsonUtil::AsString(description.Value());
    if (const RtSnapshot icon = snapshot.Child("icon_path"); icon.Exists())
        room->icon_path = FromStoredPath(JsonUtil::AsString(icon.Value()));
    if (const RtSnapshot owner = snapshot.Child("owner"); owner.Exists())
        room->owner = JsonUtil::AsString(owner.Value());
    if (const RtSnapshot hidden = snapshot.Child("hidden"); hidden.Exists())
        room->hidden = JsonUtil::AsBool(hidden.Value());
    // The update time and member list of the room record are taken for public rooms alone. For the
    // others, GetRoomsForUser fills in last_update from the user's own record.
    if (isPublic)
    {
        if (const RtSnapshot last = snapshot.Child("last_update"); last.Exists())
            room->last_update = JsonUtil::AsInt64(last.Value());
        // Membership is in the keys; the stored values are not looked at.
        for (const RtSnapshot& member : snapshot.Child("members").Children())
            room->members[member.Key()] = true;
    }
    return room;
}

// Null means that the message is gone or has no key. A value that is not a record gives a message
// with just its ids, so a list built from it still shows an entry for that key.
DBChat::MessagePtr DBChat::ParseDBMessage(const RtSnapshot& snapshot, std::string_view roomId)
{
    if (snapshot.Key().empty() || !snapshot.Exists()) return nullptr;
    auto message = std::make_shared<DBMessage>(std::string(roomId), snapshot.Key());
    if (!snapshot.Value().is_object())
    {
        Dbg::LogWarning("FIREBASE.DATABASE Can't parse DBMessage object - not a record | snapshot.Value:" +
                        snapshot.RawJson());
        return message;
    }
    using engine::JsonUtil;
    const engine::Json& v = snapshot.Value();
    // Numbers stored as text ("3") read as numbers.
    auto number = [](const engine::Json& value) -> std::int64_t
    {
        if (value.is_string())
        {
            const std::string text = value.get<std::string>();
            char* end = nullptr;
            const long long parsed = std::strtoll(text.c_str(), &end, 10);
            // The whole text must be a number: "3" gives 3, while "3a" stops at the "a" and gives
            // 0. An empty text also gives 0.
            return end && *end == '\0' ? parsed : 0;
        }
        return JsonUtil::AsInt64(value);
    };
    // Goes through the same text-or-number reading and is then clamped, so "9" ends as 3 instead
    // of a value outside the enum.
    if (const engine::Json* type = JsonUtil::Find(v, "type"))
        message->type =
            static_cast<DBMessage::MessageType>(std::clamp(static_cast<int>(number(*type)), 0, 3));
    if (const engine::Json* text = JsonUtil::Find(v, "text")) message->text = JsonUtil::AsString(*text);
    if (const engine::Json* created = JsonUtil::Find(v, "created_at")) message->created_at = number(*created);
    if (const engine::Json* updated = JsonUtil::Find(v, "updated_at")) message->updated_at = number(*updated);
    if (const engine::Json* from = JsonUtil::Find(v, "from")) message->from = JsonUtil::AsString(*from);
    if (const engine::Json* edited = JsonUtil::Find(v, "edited"))
        message->edited = static_cast<int>(number(*edited));
    if (const engine::Json* viewed = JsonUtil::Find(v, "is_viewed"))
        message->is_viewed = JsonUtil::AsBool(*viewed);
    if (const engine::Json* task = JsonUtil::Find(v, "task_id"))
        message->task_id = static_cast<int>(number(*task));
    if (const engine::Json* media = JsonUtil::Find(v, "path_to_media"))
        message->path_to_media = FromStoredPath(JsonUtil::AsString(*media));
    return message;
}

// ---- store ----

void DBChat::InitDBChat()
{
    // Returning here leaves the root invalid, which the other store methods take to mean that
    // there is no database. The call can be repeated once Firebase is ready.
    if (!PelluviaController::firebaseReady) return;
    if (RtDatabase* database = RtDatabase::DefaultInstance()) state.baseRoot = database->RootReference();
}

// The callback's second argument tells a failed read from a missing record. GetFirebaseUser and
// LoginWithEmail depend on that difference: they create a new record for a missing one, but not
// after a failure.
void DBChat::GetUser(const std::string& id, UserReadCallback callback)
{
    if (!state.baseRoot.IsValid() || id.empty())
    {
        // With a database but an empty id this reports "not found"; without a database it reports
        // a failure.
        if (callback) callback(nullptr, !state.baseRoot.IsValid());
        return;
    }
    state.baseRoot.Child(std::string(usersRoot) + id)
        .GetValue(
            [callback = std::move(callback)](const RtResult& result, const RtSnapshot& snapshot)
            {
                if (!result.Ok())
                {
                    Dbg::Log("FIREBASE.DATABASE GetUser Error: " + StatusText(result));
                    if (callback) callback(nullptr, true);
                    return;
                }
                if (callback) callback(PareseUser(snapshot), false);
            });
}

// Writes a whole new record and stamps the registration time into the caller's object too. Use
// UpdateUser for a record that exists, since setting the node replaces what is stored under it.
void DBChat::InsertUser(DBUser& user)
{
    if (!state.baseRoot.IsValid() || user.Id().empty()) return;
    user.reg_date = Now();
    engine::Json record = engine::Json::object();
    record["name"] = user.name;
    record["icon_path"] = ToStoredPath(user.icon_path);
    record["type"] = static_cast<int>(user.type);
    record["reg_date"] = IntValue(user.reg_date);
    record["verified"] = user.verified;
    const RtReference node = state.baseRoot.Child(std::string(usersRoot) + user.Id());
    node.SetValue(std::move(record));
    engine::Json groups = engine::Json::object();
    for (const auto& [room, visit] : user.groups)
        groups[room] = IntValue(visit);
    // Has to follow the SetValue above: setting the node would wipe groups that were written
    // before it. A user with no rooms needs no second write.
    if (!groups.empty()) node.Child("groups").UpdateChildren(std::move(groups));
}

// Empty name and icon fields are left out, so the stored ones survive. Groups, type and verified
// are always sent from the object, so it should hold the user's current values and not just the
// field being changed. The callback runs when the write ends, whether or not it succeeded.
void DBChat::UpdateUser(const DBUser& user, std::function<void()> callback)
{
    if (!state.baseRoot.IsValid() || user.Id().empty()) return;
    engine::Json values = engine::Json::object();
    if (!user.name.empty()) values["name"] = user.name;
    if (!user.icon_path.empty()) values["icon_path"] = ToStoredPath(user.icon_path);
    engine::Json groups = engine::Json::object();
    for (const auto& [room, visit] : user.groups)
        groups[room] = IntValue(visit);
    // An update replaces the value of each key it names, so the stored room list becomes exactly
    // the one in memory. A room missing from user.groups disappears from the store.
    values["groups"] = std::move(groups);
    values["type"] = static_cast<int>(user.type);
    values["verified"] = user.verified;
    state.baseRoot.Child(std::string(usersRoot) + user.Id())
        .UpdateChildren(std::move(values),
                        [callback = std::move(callback)](const RtResult&)
                        {
                            if (callback) callback();
                        });
}

void DBChat::DeleteUser(const std::string& id, WriteCallback callback)
{
    DeleteData(std::string(usersRoot) + id, std::move(callback));
}

// Removes the node with everything below it. The path counts from the database root.
void DBChat::DeleteData(const std::string& path, WriteCallback callback)
{
    if (!state.baseRoot.IsValid())
    {
        if (callback) callback(RtResult::Failure(RtErrorCode::Unavailable, "no database"));
        return;
    }
    state.baseRoot.Child(path).RemoveValue(std::move(callback));
}

// Reads the member keys first and then one user record per key. Rooms that are not public answer
// with an empty list at once, as they have no members node to read.
void DBChat::GetUsersForRoom(const DBChatRoom& room, UsersCallback callback)
{
    if (!state.baseRoot.IsValid() || room.type != DBChatRoom::ChatRoomType::Public)
    {
        if (callback) callback({}, false);
        return;
    }
    state.baseRoot.Child(std::string(groupsRoot) + room.Id() + "/members")
        .GetValue(
            [callback = std::move(callback)](const RtResult& result, const RtSnapshot& members)
            {
                if (!result.Ok())
                {
                    Dbg::Log("FIREBASE.DATABASE GetUsersForRoom Error: " + StatusText(result));
                    if (callback) callback({}, true);
                    return;
                }
                const std::vector<RtSnapshot> children = members.Children();
                if (children.empty())
                {
                    if (callback) callback({}, false);
                    return;
                }
                auto join = std::make_shared<Join<UserPtr>>(children.size());
                // Set to the full count before the loop, because GetUser can answer before it
                // returns. With three members the count goes 3, 2, 1, 0 and the callback runs at
                // 0; counting up inside the loop could reach 0 after the first answer.
                join->left = children.size();
                for (std::size_t i = 0; i < children.size(); ++i)
                    GetUser(children[i].Key(),
                            [join, i, callback](UserPtr user, bool)
                            {
                                // A member whose record is missing or can't be read leaves a null
                                // in its slot and still counts as answered, so one bad read
                                // neither stops nor fails the whole list. Receivers have to test
                                // the entries.
                                join->items[i] = std::move(user);
                                if (--join->left == 0 && callback) callback(std::move(join->items), false);
                            });
            });
}

// Uses just the id of the room passed in and answers with a newly parsed object, leaving the
// argument as it was. Null stands both for a failed read and for a room that does not exist.
void DBChat::GetChatRoom(const DBChatRoom& room, RoomCallback callback)
{
    if (!state.baseRoot.IsValid() || room.Id().empty())
    {
        if (callback) callback(nullptr);
        return;
    }
    state.baseRoot.Child(std::string(groupsRoot) + room.Id())
        .GetValue(
            [callback = std::move(callback)](const RtResult& result, const RtSnapshot& snapshot)
            {
                if (!result.Ok())
                {
                    Dbg::Log("FIREBASE.DATABASE GetChatRoom Error: " + StatusText(result));
                    if (callback) callback(nullptr);
                    return;
                }
                if (callback) callback(ParseGroup(snapshot));
            });
}

// Sends just what is filled in: an empty icon, title or description leaves the stored one alone.
// The update time is written for public rooms alone, and the owner is left out for task rooms.
void DBChat::UpdateChatRoom(const DBChatRoom& room)
{
    if (!state.baseRoot.IsValid() || room.Id().empty()) return;
    const bool isPublic = room.type == DBChatRoom::ChatRoomType::Public;
    const std::string suffix = isPublic ? std::string() : "/" + CurrentLocale();
    engine::Json values = engine::Json::object();
    if (!room.icon_path.empty()) values["icon_path"] = ToStoredPath(room.icon_path);
    // The slash in the key makes this a deep update. "title/en-us" changes that one language,
    // where writing "title" as an object would replace the titles of all the others.
    if (!room.title.empty()) values["title" + suffix] = room.title;
    if (!room.description.empty()) values["description" + suffix] = room.description;
    values["type"] = static_cast<int>(room.type);
    if (isPublic && room.last_update > 0) values["last_update"] = IntValue(room.last_update);
    if (!room.owner.empty() && room.type != DBChatRoom::ChatRoomType::Task) values["owner"] = room.owner;
    state.baseRoot.Child(std::string(groupsRoot) + room.Id())
        .UpdateChildren(std::move(values),
                        [](const RtResult& result)
                        {
                            if (!result.Ok())
                                Dbg::LogWarning("FIREBASE.DATABASE UpdateChatRoom Error: " +
                                                StatusText(result));
                        });
}

// Adds or removes the current user under the room's members, the node GetUsersForRoom and
// ParseGroup read. The user's own groups list is a separate record and is not changed here.
void DBChat::SetRoomMembership(const DBChatRoom& room, bool member, WriteCallback callback)
{
    if (!state.baseRoot.IsValid() || !state.currentUser || room.type != DBChatRoom::ChatRoomType::Public)
    {
        if (callback) callback(RtResult::Failure(RtErrorCode::Unavailable, "no database or user"));
        return;
    }
    const RtReference node =
        state.baseRoot.Child(std::string(groupsRoot) + room.Id() + "/members/" + state.currentUser->Id());
    if (member)
        node.SetValue(true, std::move(callback));
    else
        node.RemoveValue(std::move(callback));
}

// Starts from the room ids in the user's groups and answers once, with one entry per id. An entry
// is null if that room's record is missing or its read failed, so callers have to test each one.
// The failed flag covers just the first read, of the list itself. With silent set no waiting
// sprite is shown.
void DBChat::GetRoomsForUser(const DBUser& user, RoomsCallback callback, bool silent)
{
    if (!state.baseRoot.IsValid() || user.Id().empty())
    {
        if (callback) callback({}, false);
        return;
    }
    if (!silent) ShowWaitingSprite();
    const std::string uid = user.Id();
    state.baseRoot.Child(std::string(usersRoot) + uid + "/groups")
        .OrderByChild("last_update")
        .GetValue(
            [uid, callback = std::move(callback)](const RtResult& result, const RtSnapshot& groups)
            {
                if (!result.Ok())
                {
                    Dbg::Log("FIREBASE.DATABASE GetRoomsForUser Error: " + StatusText(result));
                    HideWaitingSprite(true);
                    if (callback) callback({}, true);
                    return;
                }
                const std::vector<RtSnapshot> children = groups.Children();
                if (children.empty() || !state.baseRoot.IsValid())
                {
                    HideWaitingSprite(true);
                    if (callback) callback({}, false);
                    return;
                }
                // Two reads per room, all issued at once and joined.
                struct Pair
                {
                    std::optional<RtSnapshot> room;
                    std::optional<RtSnapshot> lastMessage;
                };
                auto pairs = std::make_shared<std::vector<Pair>>(children.size());
                // Two reads per room: with three rooms the count starts at 6. The vector and the
                // counter are shared, since the answers arrive after this function has returned.
                auto left = std::make_shared<std::size_t>(2 * children.size());
                auto finish = [pairs, left, callback]()
                {
                    // Every answer passes here, and just the last one goes on. Parsing waits until
                    // then because the user's last message time can be applied only when the
                    // room's type is known, and the two reads may answer in either order.
                    if (--*left != 0) return;
                    std::vector<RoomPtr> rooms;
                    rooms.reserve(pairs->size());
                    for (const Pair& pair : *pairs)
                    {
                        RoomPtr room = pair.room ? ParseGroup(*pair.room) : nullptr;
                        // For a room that is not public, the time comes from the value
                        // SetLastGroupUserMessageDate stored for this user. Public rooms keep the
                        // last_update that ParseGroup read from the room itself.
                        if (room && room->type != DBChatRoom::ChatRoomType::Public && pair.lastMessage &&
                            pair.lastMessage->Exists())
                            room->last_update = engine::JsonUtil::AsInt64(pair.lastMessage->Value());
                        rooms.push_back(std::move(room));
                    }
                    HideWaitingSprite(true);
                    if (callback) callback(std::move(rooms), false);
                };
                for (std::size_t i = 0; i < children.size(); ++i)
                {
                    const std::string roomId = children[i].Key();
                    state.baseRoot.Child(std::string(groupsRoot) + roomId)
                        .GetValue(
                            [pairs, i, finish](const RtResult& read, const RtSnapshot& snapshot)
                            {
                                // A failed read leaves the optional empty but must still be
                                // counted. Skipping finish() would keep the count above 0, and the
                                // callback would never run.
                                if (read.Ok()) (*pairs)[i].room = snapshot;
                                finish();
                            });
                    state.baseRoot.Child(std::string(groupsMembersRoot) + uid + "/" + roomId)
                        .GetValue(
                            [pairs, i, finish](const RtResult& read, const RtSnapshot& snapshot)
                            {
                                if (read.Ok()) (*pairs)[i].lastMessage = snapshot;
                                finish();
                            });
                }
            });
}

// Marks the room as seen now, both in memory and in the store, with the same number. A room that
// is not in the user's groups is ignored, so a visit alone does not make anyone a member.
void DBChat::UpdateRoomLastVisitTime(const DBChatRoom* room)
{
    if (!room || !state.baseRoot.IsValid() || !state.currentUser) return;
    auto found = state.currentUser->groups.find(room->Id());
    if (found == state.currentUser->groups.end()) return;
    const std::int64_t now = Now();
    found->second = now;
    state.baseRoot.Child(std::string(usersRoot) + state.currentUser->Id() + "/groups/" + room->Id())
        .SetValue(IntValue(now));
}

// Keeps the last message time per user and room for rooms that are not public; GetRoomsForUser
// reads it back as the room's last_update. The write is not waited for, and a failure is just
// logged.
void DBChat::SetLastGroupUserMessageDate(const std::string& userId, const std::string& roomId,
                                         std::int64_t date)
{
    if (!state.baseRoot.IsValid()) return;
    state.baseRoot.Child(std::string(groupsMembersRoot) + userId + "/" + roomId)
        .SetValue(IntValue(date),
                  [](const RtResult& result)
                  {
                      if (!result.Ok())
                          Dbg::Log("FIREBASE.DATABASE SetLastGroupUserMessageDate Error: " +
                                   StatusText(result));
                  });
}

// The path depends on the room's type, so the room needs the right type set and not just an id.
// Null stands for a failed read as well as for a missing message.
void DBChat::GetMessage(const DBChatRoom& room, const std::string& messageId, MessageCallback callback)
{
    if (!state.baseRoot.IsValid() || messageId.empty())
    {
        if (callback) callback(nullptr);
        return;
    }
    const std::string roomId = room.Id();
    state.baseRoot.Child(PathToMessages(room) + "/" + messageId)
        .GetValue(
            [roomId, callback = std::move(callback)](const RtResult& result, const RtSnapshot& snapshot)
            {
                if (!result.Ok())
                {
                    Dbg::Log("FIREBASE.DATABASE GetMessage Error: " + StatusText(result));
                    if (callback) callback(nullptr);
                    return;
                }
                if (callback) callback(ParseDBMessage(snapshot, roomId));
            });
}

// Gives the newest messages up to endAt, oldest first. With messages created at 10, 20, 30 and 40,
// a limit of 2 and endAt 30, the answer holds 20 and 30. An older page is read by passing a
// smaller endAt; the bound itself is included, so the same bound returns the same message again.
void DBChat::GetMessages(const DBChatRoom* room, int limit, std::int64_t endAt, MessagesCallback callback,
                         bool silent)
{
    if (!state.baseRoot.IsValid() || !room)
    {
        if (callback) callback(std::vector<MessagePtr>());
        return;
    }
    if (!silent) ShowWaitingSprite();
    // Copied now, because the room is a plain pointer and may be gone when the answer arrives.
    const std::string roomId = room->Id();
    state.baseRoot.Child(PathToMessages(*room))
        .OrderByChild("created_at")
        .EndAt(IntValue(endAt))
        .LimitToLast(limit)
        .GetValue(
            [roomId, callback = std::move(callback)](const RtResult& result, const RtSnapshot& snapshot)
            {
                if (!result.Ok())
                {
                    Dbg::Log("FIREBASE.DATABASE GetMessages Error: " + StatusText(result));
                    HideWaitingSprite(true);
                    // No value means that the read failed. An empty list means that there are no
                    // messages, or no database or room to read from.
                    if (callback) callback(std::nullopt);
                    return;
                }
                std::vector<MessagePtr> messages;
                for (const RtSnapshot& child : snapshot.Children())
                    if (MessagePtr message = ParseDBMessage(child, roomId))
                        messages.push_back(std::move(message));
                HideWaitingSprite(true);
                if (callback) callback(std::move(messages));
            });
}

// Cleans the text, takes a new key and writes the message. In a public room the sender's
// membership and the room's update time go into the same update; in other rooms the user's last
// message time is written separately. The callback gets a message built from the values sent,
// without another read, or null if the write failed.
void DBChat::InsertMessage(const DBChatRoom* room, std::string_view text, int taskId, std::string_view from,
                           DBMessage::MessageType type, std::string_view pathToMedia,
                           MessageCallback callback)
{
    if (!state.baseRoot.IsValid() || !room)
    {
        if (callback) callback(nullptr);
        return;
    }
    const std::string path = PathToMessages(*room);
    // An explicit sender wins over the current user, which lets a task write lines under another
    // name. PathToMessages still uses the current user, so such lines land in that user's list.
    const std::string sender =
        !from.empty() ? std::string(from) : (state.currentUser ? state.currentUser->Id() : std::string());
    const std::string cleaned = CleanText(text);
    // Taken once, so the message's two times, the room's update time and the callback's copy all
    // agree.
    const std::int64_t now = Now();
    engine::Json record = engine::Json::object();
    record["type"] = static_cast<int>(type);
    record["text"] = cleaned;
    record["from"] = sender;
    record["created_at"] = IntValue(now);
    record["updated_at"] = IntValue(now);
    record["is_viewed"] = false;
    record["edited"] = 0;
    record["task_id"] = taskId;
    if (type == DBMessage::MessageType::TaskMedia) record["path_to_media"] = ToStoredPath(pathToMedia);
    // The key is needed before anything is written, because it becomes part of a path in the
    // update below and the id of the message given to the callback. Push keys sort by creation
    // time, so concurrent senders do not overwrite each other.
    const std::string pushId = state.baseRoot.Child(path).Push().Key();
    engine::Json update = engine::Json::object();
    update[path + "/" + pushId] = std::move(record);
    const bool isPublic = room->type == DBChatRoom::ChatRoomType::Public;
    if (isPublic)
    {
        // These keys are paths from the root, like the message's own. One update at the root
        // applies them together: either the message, the membership and the room's time are all
        // stored, or none of them is.
        update[std::string(groupsRoot) + room->Id() + "/members/" + sender] = true;
        update[std::string(groupsRoot) + room->Id() + "/last_update"] = IntValue(now);
    }
    else
    {
        // The task's own lines are the child's list too: the time is the child's.
        const std::string owner = state.currentUser ? state.currentUser->Id() : sender;
        SetLastGroupUserMessageDate(owner, room->Id(), now);
    }
    const std::string roomId = room->Id();
    state.baseRoot.UpdateChildren(std::move(update),
                                  [=, callback = std::move(callback)](const RtResult& result)
                                  {
                                      if (!result.Ok())
                                      {
                                          Dbg::LogWarning("FIREBASE.DATABASE InsertMessage Error: " +
                                                          StatusText(result));
                                          if (callback) callback(nullptr);
                                          return;
                                      }
                                      if (!callback) return;
                                      auto message = std::make_shared<DBMessage>(roomId, pushId);
                                      message->type = type;
                                      message->text = cleaned;
                                      message->from = sender;
                                      message->created_at = now;
                                      message->updated_at = now;
                                      message->task_id = taskId;
                                      callback(std::move(message));
                                  });
}

// Works on the current room and not on the room the message names, so that room must be the one
// the message belongs to. The caller's text is trimmed and cut in place. The edited count is
// written as given: raising it is up to the caller.
void DBChat::UpdateMessage(DBMessage& message, MessageCallback callback)
{
    const RoomPtr room = state.currentRoom;
    if (!state.baseRoot.IsValid() || !room)
    {
        if (callback) callback(nullptr);
        return;
    }
    const std::int64_t now = Now();
    message.text = CleanText(message.text);
    if (room->type == DBChatRoom::ChatRoomType::Public)
        state.baseRoot.Child(std::string(groupsRoot) + room->Id() + "/last_update").SetValue(IntValue(now));
    else if (state.currentUser)
        SetLastGroupUserMessageDate(state.currentUser->Id(), room->Id(), now);
    engine::Json values = engine::Json::object();
    values["text"] = message.text;
    values["updated_at"] = IntValue(now);
    values["edited"] = message.edited;
    // Copied after the cleaning, so the callback gets the text as stored. The copy is also needed
    // because the caller's message may be gone by the time the write ends.
    auto kept = std::make_shared<DBMessage>(message);
    state.baseRoot.Child(PathToMessages(*room) + "/" + message.Id())
        .UpdateChildren(std::move(values),
                        [kept, callback = std::move(callback)](const RtResult& result)
                        {
                            if (callback) callback(result.Ok() ? kept : nullptr);
                        });
}

// Looks for the message in the current room, as UpdateMessage does. The copy exists to fit the
// shared pointers DeleteMessages takes.
void DBChat::DeleteMessage(const DBMessage& message, WriteCallback callback)
{
    if (!state.currentRoom)
    {
        if (callback) callback(RtResult::Failure(RtErrorCode::Unavailable, "no room"));
        return;
    }
    DeleteMessages(*state.currentRoom, {std::make_shared<DBMessage>(message)}, std::move(callback));
}

// Removes the messages in one update. The list is found from the room together with the current
// user and locale, so these must still be the ones the messages were read with.
void DBChat::DeleteMessages(const DBChatRoom& room, const std::vector<MessagePtr>& messages,
                            WriteCallback callback)
{
    if (!state.baseRoot.IsValid())
    {
        if (callback) callback(RtResult::Failure(RtErrorCode::Unavailable, "no database"));
        return;
    }
    engine::Json values = engine::Json::object();
    // Writing null removes a key in the Realtime Database. Messages "a" and "b" become {"a": null,
    // "b": null}, and the rest of the list is untouched. Null pointers and messages without an id
    // are skipped.
    for (const MessagePtr& message : messages)
        if (message && !message->Id().empty()) values[message->Id()] = nullptr;
    const bool isPublic = room.type == DBChatRoom::ChatRoomType::Public;
    // Built before the write starts, as the room is a reference that may not live until the
    // answer.
    const std::string lastUpdate = std::string(groupsRoot) + room.Id() + "/last_update";
    state.baseRoot.Child(PathToMessages(room))
        .UpdateChildren(std::move(values),
                        [isPublic, lastUpdate, callback = std::move(callback)](const RtResult& result)
                        {
                            if (isPublic && state.baseRoot.IsValid())
                                state.baseRoot.Child(lastUpdate).SetValue(IntValue(Now()));
                            if (callback) callback(result);
                        });
}

// Removes the whole node PathToMessages gives. For a public room that is everybody's list; for a
// task room it is the current user's list in the current locale, and other users and languages
// keep theirs.
void DBChat::DeleteAllMessages(const DBChatRoom& room, WriteCallback callback)
{
    if (!state.baseRoot.IsValid()) return;
    const bool isPublic = room.type == DBChatRoom::ChatRoomType::Public;
    const std::string lastUpdate = std::string(groupsRoot) + room.Id() + "/last_update";
    state.baseRoot.Child(PathToMessages(room))
        .RemoveValue(
            [isPublic, lastUpdate, callback = std::move(callback)](const RtResult& result)
            {
                if (isPublic && state.baseRoot.IsValid())
                    state.baseRoot.Child(lastUpdate).SetValue(IntValue(Now()));
                if (callback) callback(result);
            });
}

// ---- live ----

void DBChat::Detach(Listener& listener)
{
    // An id of 0 means that nothing is attached. The stored path is used instead of a newly built
    // one, because the user or locale may have changed since the listener was added and
    // PathToMessages would then point to another node.
    if (listener.id != 0 && state.baseRoot.IsValid())
        state.baseRoot.Child(listener.path).RemoveListener(listener.id);
    // Clearing the entry makes a second Detach harmless and frees it for the next subscription.
    listener = Listener();
}

// Child-added events come first for the children already there and then for new ones, so the
// callback also gets the existing members. The event holds just the member's key; the record is
// read separately, and the user is null if that read finds nothing.
void DBChat::OnNewMember(const DBChatRoom& room, UserCallback callback)
{
    if (!state.baseRoot.IsValid()) return;
    // One member listener at a time: a new subscription ends the one before.
    Detach(state.memberAddHandler);
    const std::string path = std::string(groupsRoot) + room.Id() + "/members";
    state.memberAddHandler.path = path;
    state.memberAddHandler.id =
        state.baseRoot.Child(path).Listen(RtEventType::ChildAdded,
                                          [callback = std::move(callback)](const RtEvent& event)
                                          {
                                              if (!event.error.Ok() || !event.snapshot.Exists()) return;
                                              GetUser(event.snapshot.Key(),
                                                      [callback](UserPtr user, bool)
                                                      {
                                                          if (callback) callback(std::move(user));
                                                      });
                                          });
}

// Builds the handler shared by the three message listeners. It holds the room id by value because
// it outlives the room reference it was made from. Any event, even an error, ends the waiting
// sprite.
RtEventHandler DBChat::MessageEvents(std::string roomId, MessageCallback callback, bool mustExist)
{
    return [roomId = std::move(roomId), callback = std::move(callback), mustExist](const RtEvent& event)
    {
        HideWaitingSprite(true);
        // New messages need a value. Removals and changes are passed on without that test, so
        // their callbacks must accept null, which is what ParseDBMessage gives for an empty
        // snapshot.
        if (!event.error.Ok() || (mustExist && !event.snapshot.Exists())) return;
        if (callback) callback(ParseDBMessage(event.snapshot, roomId));
    };
}

// Delivers the last messages up to endAt one by one and then new ones as they come, as long as
// their created_at is within the bound. Calling it again replaces the earlier listener, for
// instance when a room is opened with another limit.
void DBChat::OnNewMessage(const DBChatRoom& room, int limit, std::int64_t endAt, MessageCallback callback)
{
    if (!state.baseRoot.IsValid()) return;
    Detach(state.msgAddHandler);
    state.msgAddHandler.path = PathToMessages(room);
    state.msgAddHandler.id =
        state.baseRoot.Child(state.msgAddHandler.path)
            .OrderByChild("created_at")
            .EndAt(IntValue(endAt))
            .LimitToLast(limit)
            .Listen(RtEventType::ChildAdded, MessageEvents(room.Id(), std::move(callback), true));
}

// Listens on the whole list, without the limit OnNewMessage has, so removals of messages outside
// the loaded page arrive too. The receiver has to cope with ids it does not know.
void DBChat::OnRemoveMessage(const DBChatRoom& room, MessageCallback callback)
{
    if (!state.baseRoot.IsValid()) return;
    Detach(state.msgRemHandler);
    state.msgRemHandler.path = PathToMessages(room);
    state.msgRemHandler.id =
        state.baseRoot.Child(state.msgRemHandler.path)
            .Listen(RtEventType::ChildRemoved, MessageEvents(room.Id(), std::move(callback), false));
}

// Covers the whole list like OnRemoveMessage. The message passed on is parsed from the full record
// as it is after the change, not just from the changed fields.
void DBChat::OnChangeMessage(const DBChatRoom& room, MessageCallback callback)
{
    if (!state.baseRoot.IsValid()) return;
    Detach(state.msgChgHandler);
    state.msgChgHandler.path = PathToMessages(room);
    state.msgChgHandler.id =
        state.baseRoot.Child(state.msgChgHandler.path)
            .Listen(RtEventType::ChildChanged, MessageEvents(room.Id(), std::move(callback), false));
}

// The room is not needed: the state holds one listener of each kind, and each remembers its own
// path. The bound for new messages goes back to none, so the next room does not start with this
// one's.
void DBChat::UnsubscribeRoomEvents(const DBChatRoom*)
{
    state.onNewMessageEndAt = noBound;
    Detach(state.msgAddHandler);
    Detach(state.msgRemHandler);
    Detach(state.msgChgHandler);
    Detach(state.memberAddHandler);
}

// The callback always gets null, whether the rooms read worked or failed; it just signals that the
// listeners are gone. Null rooms in the list do no harm, since UnsubscribeRoomEvents does not look
// at its argument.
void DBChat::UnsubscribeUserMessageEvents(const DBUser& user, UserCallback callback)
{
    // Log-out goes on whatever the rooms read gives.
    GetRoomsForUser(
        user,
        [callback = std::move(callback)](std::vector<RoomPtr> rooms, bool)
        {
            UnsubscribeRoomEvents(nullptr);
            for (const RoomPtr& room : rooms)
                UnsubscribeRoomEvents(room.get());
            if (callback) callback(nullptr);
        },
        false);
}

// Finds rooms whose title starts with the pattern, by a range over the titles in sort order. The
// end is the pattern followed by U+F8FF, which sorts after ordinary letters: "Mat" finds "Math"
// and "Matrix" but not "Game". The match depends on case, so "mat" finds neither. Hidden rooms are
// left out, as are those whose title is not plain text, such as titles kept per locale. A failed
// read answers with an empty list.
void DBChat::SearchGroups(std::string_view pattern, std::function<void(std::vector<RoomPtr>)> callback)
{
    if (!state.baseRoot.IsValid() || pattern.empty())
    {
        if (callback) callback({});
        return;
    }
    const std::string start(pattern);
    state.baseRoot.Child("groups")
        .OrderByChild("title")
        .StartAt(engine::Json(start))
        .EndAt(engine::Json(start + "\xEF\xA3\xBF"))
        .GetValue(
            [callback = std::move(callback)](const RtResult& result, const RtSnapshot& snapshot)
            {
                std::vector<RoomPtr> rooms;
                if (!result.Ok())
                    Dbg::Log("FIREBASE.DATABASE SearchGroups Error: " + StatusText(result));
                else
                    for (const RtSnapshot& child : snapshot.Children())
                        if (RoomPtr room = ParseGroup(child);
                            room && !room->hidden && child.Child("title").Value().is_string())
                            rooms.push_back(std::move(room));
                if (callback) callback(std::move(rooms));
            });
}

// ---- waiting indicator ----

void DBChat::ShowWaitingSprite()
{
    // The sprite is held by a handle, so it reads as null once the object has been destroyed, and
    // a new one is then made. Otherwise the hidden one is faded in again.
    PelSprite* sprite = state.waitingSprite.Get();
    engine::World* world = engine::World::Current();
    if (!world) return;
    if (!sprite)
    {
        sprite = PelSprite::CreateSpriteFromTexture(
            "waiting", PelluviaController::objectsTrf.Get(), {100.0f, 100.0f}, "Textures/sandClock", false,
            false, engine::Vec4(0.0f), 0.0f, engine::Anchor::MiddleCenter, false);
        // Leaves before the turning flag is set, so the next call can try again.
        if (!sprite) return;
        state.waitingSprite = sprite;
        sprite->GetObject().SetLocalPosition(
            {0.0f, 0.25f * PelluviaController::ScreenHeight, PelluviaController::inputDialogPosZ});
        sprite->SetColor({1.0f, 1.0f, 1.0f, 0.8f});
    }
    else
    {
        sprite->DoFade(1.0f, 0.1f);
    }
    // Several reads can ask for the sprite at once. The flag lets just the first start the
    // turning; a second chain would rotate the same object at the same time.
    if (!state.waitingTurning)
    {
        state.waitingTurning = true;
        WaitingTurn(++state.waitingGeneration);
    }
}

// Turns the sprite half a circle and calls itself when the tween ends, until it is told to stop.
// The generation ties a chain to the Show that started it: if that was 5, Hide makes it 6 and the
// next Show 7, so the old tween ending with 5 stops here instead of running beside the new chain.
void DBChat::WaitingTurn(int generation)
{
    PelSprite* sprite = state.waitingSprite.Get();
    if (!sprite || generation != state.waitingGeneration || !state.waitingTurning) return;
    engine::Object& object = sprite->GetObject();
    // Each turn starts from the angle reached so far; from 0 the target is -180.
    const engine::Vec3 euler = engine::EulerFromQuat(object.LocalRotation());
    sprite->GetWorld()
        .GetOrAddSystem<engine::TweenManager>()
        .LocalRotate(object, {0.0f, 0.0f, euler.z - 180.0f}, 0.5f, engine::RotateMode::Full)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([generation] { WaitingTurn(generation); });
}

// Ends the turning first and then hides the sprite. It may be called when nothing is shown. The
// object is kept for the next ShowWaitingSprite, with its alpha at 0.
void DBChat::HideWaitingSprite(bool soft)
{
    state.waitingTurning = false;
    ++state.waitingGeneration;
    PelSprite* sprite = state.waitingSprite.Get();
    if (!sprite) return;
    if (soft)
    {
        // The fade may outlive the sprite, so the end callback goes through a handle and not the
        // raw pointer. The rotation is reset after the fade, as doing it at once would be seen as
        // a jump.
        const engine::Handle<PelSprite> kept = sprite;
        sprite->DoFade(0.0f, 0.2f,
                       [kept]
                       {
                           if (PelSprite* done = kept.Get())
                               done->GetObject().SetLocalRotation(engine::QuatFromEuler({0.0f, 0.0f, 0.0f}));
                       });
        return;
    }
    engine::Color color = sprite->Color();
    color.a = 0.0f;
    sprite->SetColor(color);
    sprite->GetObject().SetLocalRotation(engine::QuatFromEuler({0.0f, 0.0f, 0.0f}));
}

// ---- sign-in flows ----

namespace
{

float DialogY()
{
    return PelluviaController::ScreenHeight / 3.0f;
}

// There is one login dialog at a time. If it is open it just changes mode, which is how log-in,
// registration and name entry follow each other in the same window; z then has no effect. Null
// means that the dialog could not be made.
LoginDialog* OpenDialog(LoginDialog::Mode mode, float z)
{
    if (LoginDialog::IsInstance())
    {
        LoginDialog* dialog = LoginDialog::Instance();
        dialog->SetDialogMode(mode);
        return dialog;
    }
    LoginDialog* dialog = LoginDialog::Instance();
    if (!dialog) return nullptr;
    return dialog->CreateObj(PelluviaController::objectsTrf.Get(), 0.0f, DialogY(), z, mode);
}

// Asks IsInstance first, because OpenDialog relies on Instance() to give a dialog when there is
// none yet. Without the test, closing could open one.
void CloseDialog()
{
    if (LoginDialog::IsInstance()) LoginDialog::Instance()->HideAndDestroy(0.3f);
}

std::string_view StatusName(TaskStatus status)
{
    switch (status)
    {
    case TaskStatus::RanToCompletion:
        return "RanToCompletion";
    case TaskStatus::Canceled:
        return "Canceled";
    case TaskStatus::Faulted:
        return "Faulted";
    }
    return "";
}

bool SignedIn()
{
    return FirebaseAuthUtils::user().has_value();
}

} // namespace

// With no subscriber the answer is false and comes before this call returns; otherwise it comes
// when the subscriber gives it. Callers must be ready for both.
void DBChat::AskGate(std::function<void(bool passed)> then)
{
    if (parentalGateAsked.SubscriberCount() == 0)
    {
        // No gate can be shown: the grown-ups' action is refused rather than opened unguarded.
        then(false);
        return;
    }
    parentalGateAsked.Raise(std::move(then));
}

// Needs a signed-in account, whose id becomes the record's key; without one it returns and the
// callback does not run. The record is stored and made current before the name dialog opens, since
// SetNameDialogProcess refuses to start without a current user.
void DBChat::MakeAnonymousRecord(UserCallback callback, bool askName)
{
    const std::optional<AuthUser>& user = FirebaseAuthUtils::user();
    if (!user) return;
    auto record = std::make_shared<DBUser>(user->uid, "", "", DBUser::UserType::Anonymous);
    InsertUser(*record);
    state.currentUser = record;
    // An automatic test plays on without stopping at the name dialog.
    if (askName && !HandHelper::IsInAutoTest())
        SetNameDialogProcess(std::move(callback));
    else if (callback)
        callback(record);
}

// Answers with the chat user, going from the cheapest source to the dearest: the user already
// held, then the stored record of the signed-in account, then a new sign-in. Null means that the
// chat is off, there is no sign-in service, or no user came out of it.
void DBChat::GetFirebaseUser(UserCallback callback)
{
    if (!PelluviaController::enableChat())
    {
        if (callback) callback(nullptr);
        return;
    }
    FirebaseAuthUtils::Init();
    if (state.currentUser)
    {
        if (callback) callback(state.currentUser);
        return;
    }
    if (!FirebaseAuthUtils::auth())
    {
        if (callback) callback(nullptr);
        return;
    }
    if (const std::optional<AuthUser>& user = FirebaseAuthUtils::user())
    {
        // Copied, because the reference is to the live sign-in state, which may change before the
        // read answers.
        const AuthUser signedIn = *user;
        GetUser(signedIn.uid,
                [signedIn, callback](UserPtr found, bool failed)
                {
                    if (found)
                    {
                        // Set before CheckCurrentVerified, which may write the record back:
                        // UpdateUser sends the name then as well.
                        if (found->name.empty()) found->name = "Unnamed user";
                        state.currentUser = found;
                        CheckCurrentVerified();
                        if (callback) callback(found);
                        return;
                    }
                    if (failed)
                    {
                        // A failed read is not a missing record: nothing is written over it.
                        if (callback) callback(nullptr);
                        return;
                    }
                    // The account exists but has no record yet. Having no e-mail marks it as
                    // anonymous, which later decides between linking and creating an account in
                    // RegisterDialogProcess. The record is stored before the name is asked, so it
                    // exists even if the dialog is cancelled.
                    auto record = std::make_shared<DBUser>(
                        signedIn.uid, signedIn.displayName, "",
                        signedIn.email.empty() ? DBUser::UserType::Anonymous : DBUser::UserType::Default);
                    InsertUser(*record);
                    state.currentUser = record;
                    CheckCurrentVerified();
                    SetNameDialogProcess(callback);
                });
        return;
    }
    // E-mail entry is for grown-ups: without the gate the child chats anonymously.
    AskGate(
        [callback](bool passed)
        {
            // The common end of both branches below. It makes the result current even when it is
            // null, and CheckCurrentVerified then returns at once.
            auto done = [callback](UserPtr user)
            {
                state.currentUser = user;
                CheckCurrentVerified();
                if (callback) callback(user);
            };
            if (passed)
            {
                LoginDialogProcess("", "", done);
                return;
            }
            // Empty credentials ask for an anonymous sign-in, so no dialog with an e-mail field is
            // opened on this branch.
            FirebaseAuthUtils::DoFirebaseLogIn("", "",
                                               [done](TaskStatus, const std::optional<AuthUser>& user)
                                               {
                                                   if (!user)
                                                   {
                                                       done(nullptr);
                                                       return;
                                                   }
                                                   MakeAnonymousRecord(done, true);
                                               });
        });
}

// Opens the log-in mode with the given values filled in and wires its three buttons: log in, go to
// registration, or cancel. The callback runs when one of these paths ends with a result, which can
// be long after this call.
void DBChat::LoginDialogProcess(std::string_view l, std::string_view p, UserCallback callback)
{
    LoginDialog* dialog = OpenDialog(LoginDialog::Mode::LogIn, PelluviaController::dialogPosZ);
    if (!dialog)
    {
        if (callback) callback(nullptr);
        return;
    }
    if (PelInputText* field = dialog->LoginInput()) field->SetText(engine::Utf::ToUtf16(l));
    if (PelInputText* field = dialog->PassInput()) field->SetText(engine::Utf::ToUtf16(p));
    dialog->SubscribeToOkButtonClick(
        [callback](std::u16string email, std::u16string pass)
        {
            LoginWithEmail(engine::Utf::ToUtf8(email), engine::Utf::ToUtf8(pass),
                           [callback](TaskStatus status, UserPtr user)
                           {
                               // A known user without a name goes on to the name dialog, which
                               // reuses the open window; that is why it is not closed here. The
                               // user has to be made current first, since SetNameDialogProcess
                               // works on the current user.
                               if (status == TaskStatus::RanToCompletion && user && user->name.empty())
                               {
                                   state.currentUser = user;
                                   SetNameDialogProcess(callback);
                                   return;
                               }
                               // The user is passed on without being stored here; in the flow from
                               // GetFirebaseUser its done callback makes it current. Any other
                               // status falls through to the popup, and the dialog stays open for
                               // another try.
                               if (status == TaskStatus::RanToCompletion)
                               {
                                   if (callback) callback(user);
                                   CloseDialog();
                                   return;
                               }
                               DialogM::CreatePopup(PelluviaController::objectsTrf.Get(),
                                                    {0.9f * PelluviaController::ScreenWidth, 100.0f},
                                                    FirebaseAuthUtils::wrongCredentialsText, 2.0f, nullptr);
                           });
        });
    dialog->SubscribeToOk2ButtonClick([callback](LoginDialog::Mode) { RegisterDialogProcess(callback); });
    dialog->SubscribeToCancelButtonClick(
        [callback]
        {
            // Cancelling keeps whoever is current. After a log-out that is null, and no anonymous
            // account is made in its place.
            if (state.currentUser || state.wasLogout)
            {
                CloseDialog();
                if (callback) callback(state.currentUser);
                return;
            }
            // An account is signed in but no user is held: it gets an anonymous record without
            // being asked for a name, so cancelling does not lead to another dialog.
            if (SignedIn())
            {
                CloseDialog();
                MakeAnonymousRecord(callback, false);
                return;
            }
            // The dialog stays: a failed sign-in can be tried again, and a new user's name is
            // asked in it.
            FirebaseAuthUtils::DoFirebaseLogIn("", "",
                                               [callback](TaskStatus, const std::optional<AuthUser>& user)
                                               {
                                                   if (user) MakeAnonymousRecord(callback, true);
                                               });
        });
}

// Without the gate's consent nothing happens, and a dialog already open stays as it is. Behind the
// gate there are two ways: an anonymous user's account is linked to the e-mail, while anyone else
// gets a new account.
void DBChat::RegisterDialogProcess(UserCallback callback)
{
    // Registration is for grown-ups.
    AskGate(
        [callback](bool passed)
        {
            if (!passed) return;
            LoginDialog* dialog = OpenDialog(LoginDialog::Mode::SignIn, PelluviaController::inputDialogPosZ);
            if (!dialog) return;
            dialog->SubscribeToOkButtonClick(
                [callback](std::u16string email16, std::u16string pass16)
                {
                    const std::string email = engine::Utf::ToUtf8(email16);
                    const std::string pass = engine::Utf::ToUtf8(pass16);
                    // Linking is for anonymous users, whose record and id are kept. Messages
                    // outside public rooms are stored under that id, so a new account would leave
                    // them behind.
                    if (!state.currentUser || state.currentUser->type != DBUser::UserType::Anonymous)
                    {
                        FirebaseAuthUtils::DoFirebaseSignIn(
                            email, pass,
                            [callback](TaskStatus status, const std::optional<AuthUser>& user)
                            {
                                if (status != TaskStatus::RanToCompletion || !user) return;
                                auto record =
                                    std::make_shared<DBUser>(user->uid, "", "", DBUser::UserType::Default);
                                // Stored and made current before the name dialog, which reads the
                                // current user and updates a record that should already be there.
                                InsertUser(*record);
                                state.currentUser = record;
                                SetNameDialogProcess(callback);
                            });
                        return;
                    }
                    // Only a completed link, or one that could not start, calls back.
                    FirebaseAuthUtils::LinkUserEmail(email, pass,
                                                     [](TaskStatus status, const std::optional<AuthUser>&)
                                                     {
                                                         CloseDialog();
                                                         if (status != TaskStatus::RanToCompletion)
                                                         {
                                                             Dbg::Log("Can't link credentials to current "
                                                                      "user: " +
                                                                      std::string(StatusName(status)) +
                                                                      ". The User remain anonymous");
                                                             return;
                                                         }
                                                         if (!state.currentUser) return;
                                                         // The same record changes its type alone, and the
                                                         // name and rooms stay. From here on
                                                         // SetNameDialogProcess shows the registered form
                                                         // with its log-out button.
                                                         state.currentUser->type = DBUser::UserType::Default;
                                                         UpdateUser(*state.currentUser, nullptr);
                                                     });
                });
            dialog->SubscribeToOk2ButtonClick(
                [callback](LoginDialog::Mode)
                {
                    // Read before LoginDialogProcess switches the dialog and fills its fields, so
                    // an e-mail typed for registration carries over to log-in. The password is
                    // cleared.
                    std::string typed;
                    if (LoginDialog::IsInstance())
                        if (const PelInputText* field = LoginDialog::Instance()->LoginInput())
                            typed = engine::Utf::ToUtf8(field->Text());
                    LoginDialogProcess(typed, "", callback);
                });
        });
}

// Asks for the current user's name and needs both a current user and a signed-in account,
// otherwise it answers null. If the dialog can't be made, the user is passed on with the name it
// has, so the flow does not stall.
void DBChat::SetNameDialogProcess(UserCallback callback)
{
    if (!state.currentUser || !SignedIn())
    {
        if (callback) callback(nullptr);
        return;
    }
    // Decides the mode, the title and what the second button does: registration for an anonymous
    // user, log-out for a registered one.
    const bool anonymous = state.currentUser->type == DBUser::UserType::Anonymous;
    LoginDialog* dialog = OpenDialog(anonymous ? LoginDialog::Mode::AnonymName : LoginDialog::Mode::Name,
                                     PelluviaController::dialogPosZ);
    if (!dialog)
    {
        if (callback) callback(state.currentUser);
        return;
    }
    // Reading the e-mail through the optional is allowed here because SignedIn() was tested on
    // entry.
    if (!anonymous)
        dialog->SetTitleText(dialog->TitleText() + u" " +
                             engine::Utf::ToUtf16(FirebaseAuthUtils::user()->email));
    if (PelInputText* field = dialog->LoginInput())
        field->SetText(engine::Utf::ToUtf16(state.currentUser->name));
    dialog->SubscribeToOkButtonClick(
        [callback](std::u16string name, std::u16string)
        {
            CloseDialog();
            // The dialog can stay open for any length of time, so the user is tested again on the
            // click.
            if (!state.currentUser)
            {
                if (callback) callback(nullptr);
                return;
            }
            state.currentUser->name = engine::Utf::ToUtf8(name);
            FirebaseAuthUtils::UpdateUserProfile(state.currentUser->name, "");
            UpdateUser(*state.currentUser, nullptr);
            if (callback) callback(state.currentUser);
        });
    // Cancelling is not a failure: the callback gets the current user with the old name, and
    // nothing is written.
    dialog->SubscribeToCancelButtonClick(
        [callback]
        {
            CloseDialog();
            if (callback) callback(state.currentUser);
        });
    if (anonymous)
    {
        dialog->SubscribeToOk2ButtonClick([callback](LoginDialog::Mode) { RegisterDialogProcess(callback); });
        return;
    }
    dialog->SubscribeToOk2ButtonClick(
        [callback](LoginDialog::Mode)
        {
            CloseDialog();
            // Held here so that the object passed to UnsubscribeUserMessageEvents stays alive
            // whatever happens to the current user.
            const UserPtr user = state.currentUser;
            auto signOut = [callback](UserPtr)
            {
                // Remembered so that cancelling a later log-in dialog ends with no user instead of
                // signing in anonymously again.
                state.wasLogout = true;
                FirebaseAuthUtils::DOSignOut();
                state.currentUser = nullptr;
                if (callback) callback(nullptr);
            };
            // The listeners go first and the sign-out runs in the callback, so the rooms are still
            // read as the signed-in user and no listener outlives the session.
            if (user)
                UnsubscribeUserMessageEvents(*user, signOut);
            else
                signOut(nullptr);
        });
}

// Signs in and then finds or starts the chat record of that account. The status passed on covers
// both steps: a good sign-in whose record can't be read is reported as Faulted, so the caller does
// not take it for a user without a record.
void DBChat::LoginWithEmail(std::string_view email, std::string_view pass,
                            std::function<void(TaskStatus, UserPtr)> callback)
{
    FirebaseAuthUtils::DoFirebaseLogIn(email, pass,
                                       [callback](TaskStatus status, const std::optional<AuthUser>& user)
                                       {
                                           if (status != TaskStatus::RanToCompletion || !user)
                                           {
                                               if (callback) callback(status, nullptr);
                                               return;
                                           }
                                           const AuthUser signedIn = *user;
                                           GetUser(signedIn.uid,
                                                   [status, signedIn, callback](UserPtr found, bool failed)
                                                   {
                                                       if (found)
                                                       {
                                                           // The sign-in service knows whether the e-mail is
                                                           // verified; the record holds a copy, which is
                                                           // written again just when the two differ.
                                                           if (found->verified != signedIn.emailVerified)
                                                           {
                                                               found->verified = signedIn.emailVerified;
                                                               UpdateUser(*found, nullptr);
                                                           }
                                                           if (callback) callback(status, found);
                                                           return;
                                                       }
                                                       if (failed)
                                                       {
                                                           if (callback)
                                                               callback(TaskStatus::Faulted, nullptr);
                                                           return;
                                                       }
                                                       auto record = std::make_shared<DBUser>(
                                                           signedIn.uid, "", "", DBUser::UserType::Default);
                                                       record->verified = signedIn.emailVerified;
                                                       // Needed before the next call, which answers null
                                                       // without a current user. The name dialog's OK
                                                       // button then writes the record through UpdateUser.
                                                       state.currentUser = record;
                                                       SetNameDialogProcess(
                                                           [status, callback](UserPtr named)
                                                           {
                                                               // The name dialog can be cancelled with the name
                                                               // still empty. LoginDialogProcess takes an empty
                                                               // name as a reason to ask, so without the
                                                               // placeholder the dialog would open a second time.
                                                               if (named && named->name.empty())
                                                                   named->name = std::string(unnamedName);
                                                               if (callback) callback(status, named);
                                                           });
                                                   });
                                       });
}

// Brings the verified flag of the current user in line with the account. If the record says false
// and the account true, it writes once; the next call finds them equal and returns, so it can be
// called after every sign-in.
void DBChat::CheckCurrentVerified()
{
    const std::optional<AuthUser>& user = FirebaseAuthUtils::user();
    if (!state.currentUser || !user || state.currentUser->verified == user->emailVerified) return;
    state.currentUser->verified = user->emailVerified;
    UpdateUser(*state.currentUser, nullptr);
}

// Offers registration to an anonymous user. It does not check the user's type itself, so the
// caller decides when the offer fits.
void DBChat::AskToRegiser()
{
    if (!PelluviaController::enableChat()) return;
    PelSprite* icon = PelSprite::CreateSpriteFromCollection(
        "ChatIcon", PelluviaController::objectsTrf.Get(), {60.0f, 54.0f}, "ButtonIconCollection", "chatIcon");
    if (icon) icon->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
    DialogM::Show(icon ? &icon->GetObject() : nullptr, "You use the Pelluvia chat as anonymous user",
                  "If you would like to restore your chat messages on the future please register",
                  {"Register", "Cancel"}, true, 1);
    DialogM::SubscribeToButtonClick(DialogM::ButtonHandler(
        [](int button)
        {
            // Both buttons close the dialog, so this comes before the test. Button 0 is "Register"
            // and goes on; 1 is "Cancel" and ends here.
            DialogM::Destroy();
            if (button != 0) return;
            RegisterDialogProcess(
                [](UserPtr)
                {
                    DialogM::CreatePopup(PelluviaController::objectsTrf.Get(),
                                         {0.9f * PelluviaController::ScreenWidth, 100.0f},
                                         "New user registred and linked", 2.0f, nullptr);
                });
        }));
}

} // namespace pelluvia
