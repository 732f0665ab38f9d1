/*
 * Decides what a signed-in user may read and write in the tree of users, groups, groups_members
 * and messages. CheckRead and FilterRead judge a read by its path, while CheckWrite cleans the
 * values, works out the touched records as they would stand after the whole write, and hands them
 * to CheckUser, CheckRoom, CheckGroupsMembers or CheckMessage. The first failed check ends the
 * write with its result. Nothing here changes the tree: CheckWrite returns the list of paths and
 * values to apply, and the order of that list matters.
 */
#include "platform/RtRules.h"

#include "engine/text/UnicodeText.h"

#include <algorithm>
#include <map>
#include <set>

namespace pelluvia
{

namespace
{

using Writes = std::vector<std::pair<std::string, engine::Json>>;

RtResult Denied(std::string message)
{
    return RtResult::Failure(RtErrorCode::PermissionDenied, std::move(message));
}

RtResult Invalid(std::string message)
{
    return RtResult::Failure(RtErrorCode::InvalidData, std::move(message));
}

// Characters as the app counts them: UTF-16 code units.
std::size_t Utf16Units(std::string_view utf8)
{
    // Lead bytes give the count without decoding: a two-byte letter adds 1, and a four-byte emoji
    // adds 1 in each test below for its lead byte and nothing for its other three bytes, so 2
    // units.
    std::size_t units = 0;
    for (char ch : utf8)
    {
        const auto c = static_cast<unsigned char>(ch);
        if ((c & 0xC0) != 0x80) ++units; // a lead byte or ASCII
        if ((c & 0xF8) == 0xF0) ++units; // four bytes: a surrogate pair
    }
    return units;
}

// The numbers are the values stored under groups/<id>/type, and RoomTypeOf casts to them directly,
// so renumbering would change the type of stored rooms.
enum class RoomType
{
    Task = 0,
    Private = 1,
    Public = 2,
};

// The message record depth below "messages" for each room type: Public messages/<room>/<id>,
// Private messages/<room>/<uid>/<id>, Task messages/<room>/<uid>/<locale>/<id>.
std::size_t MessageDepth(RoomType type)
{
    // The depth counts "messages" itself, as CollectRecords compares it with the length of a full
    // path: messages/r1/m1 has 3 keys.
    return type == RoomType::Public ? 3 : (type == RoomType::Private ? 4 : 5);
}

// Gives nullopt only for a null pointer, so callers that pass an existing record may dereference
// the result at once. CheckRead passes what Find returned and falls back to Private, the type that
// limits readers to their own list.
std::optional<RoomType> RoomTypeOf(const engine::Json* room)
{
    if (!room) return std::nullopt;
    const engine::Json* type = engine::JsonUtil::Find(*room, "type");
    // A room stored without a type is Private, as the app reads it.
    if (!type || !type->is_number_integer()) return RoomType::Private;
    const auto value = type->get<std::int64_t>();
    // A number outside the enum reads as Private too; CheckRoom tests the range itself, because
    // here 7 would pass as type 1.
    if (value < 0 || value > 2) return RoomType::Private;
    return static_cast<RoomType>(value);
}

// `path` must be at or below `ancestor`: the prefix is cut off by length and not compared.
// "users/u1/name" below "users/u1" loses 9 characters and gives "name"; equal paths give "".
std::string Relative(const std::string& path, const std::string& ancestor)
{
    if (ancestor.empty()) return path;
    return path.size() > ancestor.size() ? path.substr(ancestor.size() + 1) : std::string();
}

engine::Json Below(const engine::Json& value, const std::string& relative)
{
    const engine::Json* node = &value;
    for (const std::string& key : RtTree::Split(relative))
    {
        if (!node->is_object() || !node->contains(key)) return engine::Json();
        node = &node->at(key);
    }
    return *node;
}

// The record at `record` after the writes, from its value before them.
engine::Json After(const engine::Json& before, const std::string& record, const Writes& writes)
{
    // Plays the writes on a small tree that holds just this record under "r", so a check sees the
    // final record while the real tree stays untouched.
    RtTree scratch;
    scratch.Set("r", before);
    // A write at or above the record replaces it all, one below it replaces just that part, and
    // one elsewhere is skipped. For users/u1, a write at users/u1/name lands on r/name and leaves
    // r/icon_path as it was.
    for (const auto& [path, value] : writes)
    {
        if (RtTree::IsAtOrBelow(record, path))
            scratch.Set("r", Below(value, Relative(record, path)));
        else if (RtTree::IsAtOrBelow(path, record))
            scratch.Set(RtTree::Join("r", Relative(path, record)), value);
    }
    return scratch.Get("r");
}

// Reads a null as a missing key, so the checks built on it accept an absent or null value; keys
// that must be there are asked for separately, as CheckMessage does.
const engine::Json* Key(const engine::Json& record, std::string_view key)
{
    const engine::Json* value = engine::JsonUtil::Find(record, key);
    return value && !value->is_null() ? value : nullptr;
}

bool SameKey(const engine::Json& a, const engine::Json& b, std::string_view key)
{
    const engine::Json* x = Key(a, key);
    const engine::Json* y = Key(b, key);
    if (!x || !y) return x == y;
    return *x == *y;
}

// `record` must be a map, which the callers check first, since the iterator has keys only there.
// The refused key is cut to 64 bytes in the message, as its length is the writer's choice.
RtResult CheckKeys(const engine::Json& record, const std::string& path,
                   std::initializer_list<std::string_view> keys)
{
    for (auto it = record.begin(); it != record.end(); ++it)
    {
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
            return Invalid(path + " has no key \"" + it.key().substr(0, 64) + "\"");
    }
    return RtResult::Success();
}

RtResult CheckText(const engine::Json& record, const std::string& path, std::string_view key,
                   std::size_t maxUnits)
{
    const engine::Json* value = Key(record, key);
    if (!value) return RtResult::Success();
    if (!value->is_string()) return Invalid(path + "/" + std::string(key) + " must be a text");
    const std::size_t units = Utf16Units(value->get_ref<const std::string&>());
    if (units > maxUnits)
        return RtResult::Failure(RtErrorCode::TooLarge,
                                 path + "/" + std::string(key) + " has " + std::to_string(units) +
                                     " characters, more than " + std::to_string(maxUnits));
    return RtResult::Success();
}

RtResult CheckInteger(const engine::Json& record, const std::string& path, std::string_view key)
{
    const engine::Json* value = Key(record, key);
    if (value && !value->is_number_integer())
        return Invalid(path + "/" + std::string(key) + " must be an integer");
    return RtResult::Success();
}

RtResult CheckBool(const engine::Json& record, const std::string& path, std::string_view key)
{
    const engine::Json* value = Key(record, key);
    if (value && !value->is_boolean())
        return Invalid(path + "/" + std::string(key) + " must be true or false");
    return RtResult::Success();
}

RtResult CheckContentPath(const engine::Json& record, const std::string& path, std::string_view key)
{
    const engine::Json* value = Key(record, key);
    if (!value) return RtResult::Success();
    if (!value->is_string() || !RtRules::IsSafeContentPath(value->get_ref<const std::string&>()))
        return Invalid(path + "/" + std::string(key) + " must be a relative path inside the content");
    return RtResult::Success();
}

RtResult CheckIntegerMap(const engine::Json& record, const std::string& path, std::string_view key)
{
    const engine::Json* value = Key(record, key);
    if (!value) return RtResult::Success();
    if (!value->is_object()) return Invalid(path + "/" + std::string(key) + " must be a map");
    for (auto it = value->begin(); it != value->end(); ++it)
    {
        if (!it->is_number_integer())
            return Invalid(path + "/" + std::string(key) + "/" + it.key() + " must be an integer");
    }
    return RtResult::Success();
}

// Measures the record as it would be stored, old keys included, so that a row of small writes
// cannot grow it past the limit that one big write would meet.
RtResult CheckSize(const engine::Json& record, const std::string& path)
{
    const std::size_t bytes = engine::JsonUtil::Dump(record).size();
    if (bytes > RtRules::maxRecordBytes)
        return RtResult::Failure(RtErrorCode::TooLarge, path + " would be " + std::to_string(bytes) +
                                                            " bytes, more than " +
                                                            std::to_string(RtRules::maxRecordBytes));
    return RtResult::Success();
}

// Leaves the enclosing function, or the enclosing lambda, with the first failed result, so it fits
// only where RtResult is returned. The do/while makes it one statement, which lets it stand
// unbraced under an if with an else.
#define PEL_CHECK(expr)                                                                                      \
    do                                                                                                       \
    {                                                                                                        \
        RtResult check_ = (expr);                                                                            \
        if (!check_.Ok()) return check_;                                                                     \
    } while (false)

// A name others read next to what its user writes: visible characters only (no control,
// format or direction characters, no line breaks), not blank, and at most a few marks on one
// letter (a stack of marks overwrites the lines around it).
RtResult CheckName(const engine::Json& record, const std::string& path)
{
    const engine::Json* value = Key(record, "name");
    if (!value || !value->is_string()) return RtResult::Success();
    const std::string& name = value->get_ref<const std::string&>();
    if (auto refused = engine::UnicodeText::RefusedCharacter(name, {}))
        return Invalid(path + "/name holds " + *refused);
    if (engine::UnicodeText::IsBlank(name)) return Invalid(path + "/name is blank");
    if (engine::UnicodeText::MostMarksOnOneCharacter(name) > RtRules::maxMarksPerLetter)
        return Invalid(path + "/name has more than " + std::to_string(RtRules::maxMarksPerLetter) +
                       " marks on one letter");
    return RtResult::Success();
}

// The stored name of a user, composed; "" for none.
std::string StoredName(const RtTree& tree, std::string_view uid)
{
    const engine::Json* name = tree.Find("users/" + std::string(uid) + "/name");
    return name && name->is_string() ? engine::UnicodeText::ToNfc(name->get_ref<const std::string&>())
                                     : std::string();
}

// Refuses `name` (composed) for `uid` when another member of one of `rooms` (groups/<id>
// records; null for every room `uid` belongs to) already has it: a copied name would pass
// one child's words off as another's.
RtResult CheckNameFree(const RtTree& tree, std::string_view uid, const std::string& name,
                       const std::vector<std::pair<std::string, const engine::Json*>>* rooms)
{
    // StoredName gives "" for a member without a name, so an empty name has to leave here or it
    // would clash with every nameless member.
    if (name.empty()) return RtResult::Success();
    std::vector<std::pair<std::string, const engine::Json*>> mine;
    if (!rooms)
    {
        if (const engine::Json* groups = tree.Find("groups"); groups && groups->is_object())
            for (auto it = groups->begin(); it != groups->end(); ++it)
                mine.emplace_back(it.key(), &*it);
        rooms = &mine;
    }
    for (const auto& [roomId, room] : *rooms)
    {
        const engine::Json* members = room ? Key(*room, "members") : nullptr;
        if (!members || !members->is_object() || !members->contains(uid)) continue;
        // The user's own entry is skipped, or saving an unchanged name would clash with itself.
        // With u1 and u2 in room r1 and u2 stored as "Ann", u1 is refused "Ann"; if they share no
        // room, both may have it.
        for (auto it = members->begin(); it != members->end(); ++it)
            if (it.key() != uid && StoredName(tree, it.key()) == name)
                return Invalid("the name is another member's in room " + roomId.substr(0, 64));
    }
    return RtResult::Success();
}

// Judges the whole user record as the write would leave it. The type and verified values must
// match the sign-in; when the record lacks them, they go to `extra`, which CheckWrite applies
// after the user's own values. Removing one's own record is allowed and adds nothing.
RtResult CheckUser(const RtIdentity& who, const std::string& record, const std::string& uid,
                   const engine::Json& after, const RtTree& tree, Writes& extra)
{
    if (uid != who.uid) return Denied(record + " is another user's record");
    if (after.is_null()) return RtResult::Success();
    if (!after.is_object()) return Invalid(record + " must be a map");
    PEL_CHECK(CheckKeys(after, record, {"name", "icon_path", "type", "verified", "reg_date", "groups"}));
    PEL_CHECK(CheckText(after, record, "name", RtRules::maxNameUnits));
    PEL_CHECK(CheckName(after, record));
    if (const engine::Json* name = Key(after, "name"); name && name->is_string())
        PEL_CHECK(CheckNameFree(tree, uid, name->get_ref<const std::string&>(), nullptr));
    PEL_CHECK(CheckContentPath(after, record, "icon_path"));
    PEL_CHECK(CheckInteger(after, record, "type"));
    PEL_CHECK(CheckBool(after, record, "verified"));
    PEL_CHECK(CheckInteger(after, record, "reg_date"));
    PEL_CHECK(CheckIntegerMap(after, record, "groups"));
    PEL_CHECK(CheckSize(after, record));
    const engine::Json* type = Key(after, "type");
    if (type && type->get<std::int64_t>() != who.userType)
        return Denied(record + "/type is set by the server");
    const engine::Json* verified = Key(after, "verified");
    if (verified && verified->get<bool>() != who.emailVerified)
        return Denied(record + "/verified is set by the server");
    if (!type) extra.emplace_back(record + "/type", who.userType);
    if (!verified) extra.emplace_back(record + "/verified", who.emailVerified);
    return RtResult::Success();
}

// A lesson's task room, as the app makes it: no owner, no members, no time of the last message.
RtResult CheckTaskRoomShape(const std::string& record, const engine::Json& after)
{
    for (std::string_view key : {"owner", "members", "last_update"})
    {
        if (Key(after, key)) return Denied(record + ": a task room has no " + std::string(key));
    }
    return RtResult::Success();
}

// `clears` gets the removals the room's change brings with it, to apply before the write: a room
// deleted, or made where only messages of an earlier room were left, takes those message lists
// with it, so that a room made again (of whatever type) never shows the lists of the one before.
RtResult CheckRoom(const RtIdentity& who, const std::string& record, const std::string& roomId,
                   const engine::Json& before, const engine::Json& after, const RtTree& tree, Writes& clears)
{
    const std::string messages = "messages/" + roomId;
    if (after.is_null())
    {
        // Deleting a room that is not there succeeds and clears nothing. For a stored room without
        // an owner, as a task room is, the deletion is refused whoever asks.
        if (before.is_null()) return RtResult::Success();
        const engine::Json* owner = Key(before, "owner");
        if (!owner || *owner != who.uid) return Denied(record + " is deleted only by its owner");
        clears.emplace_back(messages, engine::Json());
        return RtResult::Success();
    }
    if (before.is_null() && tree.Find(messages)) clears.emplace_back(messages, engine::Json());
    if (!after.is_object()) return Invalid(record + " must be a map");
    PEL_CHECK(CheckKeys(
        after, record,
        {"type", "title", "description", "icon_path", "owner", "hidden", "last_update", "members"}));
    PEL_CHECK(CheckInteger(after, record, "type"));
    const RoomType type = *RoomTypeOf(&after);
    if (const engine::Json* t = Key(after, "type");
        t && (t->get<std::int64_t>() < 0 || t->get<std::int64_t>() > 2))
        return Invalid(record + "/type must be 0, 1 or 2");
    if (!before.is_null() && *RoomTypeOf(&before) != type) return Denied(record + "/type never changes");
    // The id and the type must agree both ways: an id like "7" or "7stage" takes only a task room,
    // and a task room takes only such an id.
    if (RtRules::IsTaskRoomId(roomId))
    {
        if (type != RoomType::Task || !Key(after, "type"))
            return Denied(record + " is reserved for the lesson's task room (type 0)");
        PEL_CHECK(CheckTaskRoomShape(record, after));
    }
    else if (type == RoomType::Task)
        return Denied(record + ": only a lesson's room is a task room");
    for (std::string_view key : {"title", "description"})
    {
        // A public room has one title and one description; the other types hold a map with a text
        // for each language. The loop hands each entry to CheckText with the map as the record, so
        // the limit applies per language.
        if (type == RoomType::Public)
            PEL_CHECK(CheckText(after, record, key, RtRules::maxTitleUnits));
        else if (const engine::Json* texts = Key(after, key))
        {
            if (!texts->is_object())
                return Invalid(record + "/" + std::string(key) + " must be a map of languages");
            for (auto it = texts->begin(); it != texts->end(); ++it)
            {
                PEL_CHECK(
                    CheckText(*texts, record + "/" + std::string(key), it.key(), RtRules::maxTitleUnits));
            }
        }
    }
    PEL_CHECK(CheckContentPath(after, record, "icon_path"));
    PEL_CHECK(CheckText(after, record, "owner", RtRules::maxNameUnits));
    PEL_CHECK(CheckBool(after, record, "hidden"));
    PEL_CHECK(CheckInteger(after, record, "last_update"));
    PEL_CHECK(CheckSize(after, record));
    if (before.is_null())
    {
        const engine::Json* owner = Key(after, "owner");
        if (owner && *owner != who.uid) return Denied(record + "/owner must be the user who makes the room");
    }
    else if (!SameKey(before, after, "owner"))
        return Denied(record + "/owner never changes");
    // A new room is compared with an empty map, so its first write may not hold the key at all,
    // not even as false.
    if (!SameKey(before.is_null() ? engine::Json::object() : before, after, "hidden"))
        return Denied(record + "/hidden is set by the server");
    if (!before.is_null() && type != RoomType::Task)
    {
        const engine::Json* owner = Key(before, "owner");
        const bool isOwner = !owner || *owner == who.uid;
        // Only a difference counts: a member who rewrites the whole room to join it passes when
        // these three keys keep their stored values.
        for (std::string_view key : {"title", "description", "icon_path"})
        {
            if (!isOwner && !SameKey(before, after, key))
                return Denied(record + "/" + std::string(key) + " is changed only by the room's owner");
        }
    }
    // Membership: the stored map and the one written may differ only in the writer's entry.
    const engine::Json none = engine::Json::object();
    const engine::Json* was = before.is_null() ? nullptr : Key(before, "members");
    const engine::Json* now = Key(after, "members");
    const engine::Json& wasMap = was && was->is_object() ? *was : none;
    if (now && !now->is_object()) return Invalid(record + "/members must be a map");
    const engine::Json& nowMap = now ? *now : none;
    // Each member's entry before and after, found by key once (a room has many members).
    std::map<std::string_view, std::pair<const engine::Json*, const engine::Json*>> entries;
    // The string_view keys point into the keys of `before` and `after`, which stay unchanged until
    // the function returns.
    for (auto it = wasMap.begin(); it != wasMap.end(); ++it)
        entries[it.key()].first = &*it;
    for (auto it = nowMap.begin(); it != nowMap.end(); ++it)
    {
        if (!it->is_boolean()) return Invalid(record + "/members/" + it.key() + " must be true");
        entries[it.key()].second = &*it;
    }
    for (const auto& [uid, entry] : entries)
    {
        // An entry counts as changed when it is new, gone or different. Going from {u1, u2} to
        // {u1, u2, u3} changes u3 alone, so u3 must be the writer; if u3 also dropped u2 in that
        // write, the entry of u2 would refuse it.
        const bool changed = !entry.first || !entry.second || *entry.first != *entry.second;
        if (changed && uid != who.uid) return Denied(record + "/members: only one's own membership changes");
    }
    // Joining with the name of a member already there.
    if (const auto own = entries.find(who.uid);
        own != entries.end() && !own->second.first && own->second.second)
    {
        // The tree does not list the new member yet, so the check gets the room as it will be
        // stored, not the null that makes CheckNameFree search the tree.
        const std::vector<std::pair<std::string, const engine::Json*>> room = {{roomId, &after}};
        PEL_CHECK(CheckNameFree(tree, who.uid, StoredName(tree, who.uid), &room));
    }
    return RtResult::Success();
}

RtResult CheckGroupsMembers(const RtIdentity& who, const std::string& record, const std::string& uid,
                            const engine::Json& after)
{
    if (uid != who.uid) return Denied(record + " is another user's record");
    if (after.is_null()) return RtResult::Success();
    if (!after.is_object()) return Invalid(record + " must be a map");
    for (auto it = after.begin(); it != after.end(); ++it)
    {
        if (!it->is_number_integer()) return Invalid(record + "/" + it.key() + " must be an integer");
    }
    return CheckSize(after, record);
}

RtResult CheckMessage(const RtIdentity& who, const std::string& record, RoomType room,
                      const engine::Json& before, const engine::Json& after)
{
    if (after.is_null())
    {
        // In a public room just the sender may delete a message, whereas in the other types the
        // list belongs to the user, who may remove any message in it. Deleting what is not there
        // passes.
        if (room == RoomType::Public && !before.is_null() &&
            engine::JsonUtil::GetString(before, "from") != who.uid)
            return Denied(record + " is another user's message");
        return RtResult::Success();
    }
    if (!after.is_object()) return Invalid(record + " must be a map");
    PEL_CHECK(CheckKeys(after, record,
                        {"type", "text", "from", "created_at", "updated_at", "is_viewed", "edited", "task_id",
                         "path_to_media"}));
    // Has to run before the type is read below, as Key gives a null pointer for a missing key.
    for (std::string_view key : {"type", "text", "from", "created_at"})
    {
        if (!Key(after, key)) return Invalid(record + " needs \"" + std::string(key) + "\"");
    }
    PEL_CHECK(CheckInteger(after, record, "type"));
    const auto type = Key(after, "type")->get<std::int64_t>();
    if (type < 0 || type > 3) return Invalid(record + "/type must be 0 to 3");
    PEL_CHECK(CheckText(after, record, "text", RtRules::maxTextUnits));
    // A message may break its lines and join emoji, but not hide or reverse its text.
    if (const engine::Json* text = Key(after, "text"); text && text->is_string())
        if (auto refused = engine::UnicodeText::RefusedCharacter(
                text->get_ref<const std::string&>(), {.lineBreaks = true, .formatCharacters = true}))
            return Invalid(record + "/text holds " + *refused);
    PEL_CHECK(CheckText(after, record, "from", RtRules::maxNameUnits));
    PEL_CHECK(CheckInteger(after, record, "created_at"));
    PEL_CHECK(CheckInteger(after, record, "updated_at"));
    PEL_CHECK(CheckBool(after, record, "is_viewed"));
    PEL_CHECK(CheckInteger(after, record, "edited"));
    PEL_CHECK(CheckInteger(after, record, "task_id"));
    PEL_CHECK(CheckContentPath(after, record, "path_to_media"));
    PEL_CHECK(CheckSize(after, record));
    if (!before.is_null())
    {
        if (room == RoomType::Public && engine::JsonUtil::GetString(before, "from") != who.uid)
            return Denied(record + " is another user's message");
        for (std::string_view key : {"from", "created_at", "type"})
        {
            if (!SameKey(before, after, key))
                return Denied(record + "/" + std::string(key) + " never changes");
        }
    }
    // In a task room the signed-in user may also write messages sent as RtRules::taskWizard into
    // their own list; in the other types the sender must be the writer.
    const std::string from = engine::JsonUtil::GetString(after, "from");
    const bool asWizard = room == RoomType::Task && from == RtRules::taskWizard;
    if (from != who.uid && !asWizard) return Denied(record + "/from must be the signed-in user");
    return RtResult::Success();
}

// Every record path at `depth` keys under `path` that exists in the tree or in the written value.
void CollectRecords(const RtTree& tree, const std::string& path, const engine::Json& value, std::size_t depth,
                    std::set<std::string>& records)
{
    const std::size_t have = RtTree::Split(path).size();
    if (have >= depth)
    {
        // A write at or below a message is cut back to the message: with depth 3,
        // messages/r1/m1/text gives messages/r1/m1, so the check sees the full record and not one
        // field.
        std::vector<std::string> keys = RtTree::Split(path);
        keys.resize(depth);
        std::string record;
        for (const std::string& k : keys)
            record = RtTree::Join(record, k);
        records.insert(record);
        return;
    }
    auto walk = [&](auto&& self, const engine::Json& node, const std::string& at, std::size_t level) -> void
    {
        if (level == depth)
        {
            records.insert(at);
            return;
        }
        if (!node.is_object()) return;
        for (auto it = node.begin(); it != node.end(); ++it)
            self(self, it.value(), RtTree::Join(at, it.key()), level + 1);
    };
    // The stored side is needed for removals: null written at messages/r1 holds no records of its
    // own, yet each message stored there has to pass CheckMessage. The set drops the doubles found
    // on both sides.
    if (const engine::Json* stored = tree.Find(path)) walk(walk, *stored, path, have);
    walk(walk, value, path, have);
}

} // namespace

bool RtRules::IsTaskRoomId(std::string_view roomId)
{
    // With the ending taken off, "7stage" and "7" are both judged by "7". A bare "stage" leaves
    // nothing, and the empty test must refuse it, as all_of is true for an empty range.
    constexpr std::string_view staging = "stage";
    std::string_view number = roomId;
    if (number.ends_with(staging)) number.remove_suffix(staging.size());
    return !number.empty() && number.size() <= maxLessonDigits &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool RtRules::IsSafeContentPath(std::string_view path)
{
    if (path.empty()) return true;
    if (path.size() > maxPathBytes || path.front() == '/' || path.back() == '/') return false;
    for (char c : path)
    {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || c == '/';
        if (!ok) return false;
    }
    // Whole segments are compared, so "a/../b" is refused and "a..b/c" is not.
    for (const std::string& segment : RtTree::Split(path))
    {
        if (segment == "." || segment == "..") return false;
    }
    // Split drops empty segments, so a doubled slash has to be looked for in the text itself.
    return path.find("//") == std::string_view::npos;
}

// Judges by the path alone, apart from the room's type, which decides who may read its messages. A
// path that no branch allows is refused, so a new top-level key stays closed until it gets a
// branch here.
RtResult RtRules::CheckRead(const RtTree& tree, const RtIdentity& who, const std::string& path)
{
    if (who.uid.empty()) return Denied("sign in first");
    const std::vector<std::string> keys = RtTree::Split(path);
    if (keys.empty()) return Denied("the whole tree is not readable");
    const std::string& top = keys[0];
    if (top == "groups") return RtResult::Success();
    if (top == "users")
    {
        if (keys.size() < 2) return Denied("the list of all users is not readable");
        // users/<uid>/groups is refused here for other users; reading users/<uid> as a whole
        // passes, and FilterRead takes the same key out of the answer.
        if (keys.size() >= 3 && keys[2] == "groups" && keys[1] != who.uid)
            return Denied("another user's rooms are not readable");
        return RtResult::Success();
    }
    if (top == "groups_members")
    {
        if (keys.size() >= 2 && keys[1] == who.uid) return RtResult::Success();
        return Denied("another user's message times are not readable");
    }
    if (top == "messages")
    {
        if (keys.size() < 2) return Denied("the list of all rooms' messages is not readable");
        const auto type = RoomTypeOf(tree.Find("groups/" + keys[1])).value_or(RoomType::Private);
        if (type == RoomType::Public) return RtResult::Success();
        if (keys.size() >= 3 && keys[2] == who.uid) return RtResult::Success();
        return Denied("another user's messages are not readable");
    }
    return Denied("nothing is kept at " + path);
}

void RtRules::FilterRead(const RtIdentity& who, const std::string& path, engine::Json& value)
{
    const std::vector<std::string> keys = RtTree::Split(path);
    if (keys.size() == 2 && keys[0] == "users" && keys[1] != who.uid && value.is_object())
        value.erase("groups");
}

bool RtRules::SameForEveryReader(std::string_view path)
{
    // Asked for every listener a write reaches: read off the normalised text.
    constexpr std::string_view users = "users";
    if (path.empty()) return false;
    if (!RtTree::IsAtOrBelow(path, users)) return true;
    // The search starts after "users/", at index 6: "users/u1" has no further slash and gives
    // false, as FilterRead may cut that record, while "users/u1/name" has one at 8 and gives true.
    return path.size() > users.size() && path.find('/', users.size() + 1) != std::string_view::npos;
}

RtResult RtRules::CheckWrite(const RtTree& tree, const RtIdentity& who, const std::string& path,
                             const engine::Json& value, bool isUpdate, Writes& writes)
{
    // Emptied at once and filled only at the end, so a refused write leaves no list to apply.
    writes.clear();
    if (who.uid.empty()) return Denied("sign in first");
    const std::size_t bytes = engine::JsonUtil::Dump(value).size();
    if (bytes > maxWriteBytes)
        return RtResult::Failure(RtErrorCode::TooLarge, "the write is " + std::to_string(bytes) +
                                                            " bytes, more than " +
                                                            std::to_string(maxWriteBytes));
    Writes raw;
    auto add = [&](const std::string& at, const engine::Json& v) -> RtResult
    {
        std::string error;
        auto cleaned = RtTree::Clean(v, &error);
        if (!cleaned) return Invalid(at + ": " + error);
        raw.emplace_back(at, std::move(*cleaned));
        return RtResult::Success();
    };
    if (isUpdate)
    {
        if (!value.is_object() || value.empty()) return Invalid("an update must be a map of paths to values");
        for (auto it = value.begin(); it != value.end(); ++it)
        {
            auto relative = RtTree::Normalise(it.key());
            if (!relative || relative->empty())
                return Invalid("\"" + it.key().substr(0, 64) + "\" is not a valid path");
            PEL_CHECK(add(RtTree::Join(path, *relative), it.value()));
        }
        for (std::size_t i = 0; i < raw.size(); ++i)
        {
            // Each pair is compared both ways, so "a" with "a/b" is found whichever comes first,
            // and so are two keys that normalise to one path. Overlapping paths would make the
            // stored value depend on the order of application.
            for (std::size_t j = 0; j < raw.size(); ++j)
            {
                if (i != j && RtTree::IsAtOrBelow(raw[j].first, raw[i].first))
                    return Invalid("the update's paths " + raw[i].first + " and " + raw[j].first +
                                   " overlap");
            }
        }
    }
    else
        PEL_CHECK(add(path, value));

    for (const auto& [at, v] : raw)
    {
        if (RtTree::Split(at).size() > 0 && RtTree::Split(at)[0] == ".info")
            return Denied(".info is read-only");
    }
    // Names are stored composed, so that one name has one spelling to compare. An empty name
    // is none: the app writes one for a user who has not chosen a name yet.
    for (auto& [at, v] : raw)
    {
        const std::vector<std::string> keys = RtTree::Split(at);
        if (keys.empty() || keys[0] != "users") continue;
        const bool whole = keys.size() == 2 && v.is_object() && v.contains("name");
        // The name can arrive as users/<uid>/name or inside a map written at users/<uid>; `name`
        // points into `raw` in both cases, so the change here is what the later checks and the
        // returned list see.
        engine::Json* name = keys.size() == 3 && keys[2] == "name" ? &v : whole ? &v["name"] : nullptr;
        if (!name || !name->is_string()) continue;
        *name = engine::UnicodeText::ToNfc(name->get_ref<const std::string&>());
        if (!name->get_ref<const std::string&>().empty()) continue;
        // An empty name inside a map is left out, while one written at its own path becomes null,
        // which removes the stored name. The erase destroys what `name` points to, so nothing may
        // use it after this.
        if (whole)
            v.erase("name");
        else
            *name = engine::Json();
    }

    // The records the writes touch, each checked as it would be stored.
    Writes clears;
    Writes extra;
    // Holds the records already judged. Each is judged with all the writes applied, so an update
    // of users/u1/name and users/u1/icon_path needs one check, and a second could add the keys in
    // `extra` twice.
    std::set<std::string> checked;
    for (const auto& [at, v] : raw)
    {
        const std::vector<std::string> keys = RtTree::Split(at);
        if (keys.empty()) return Denied("the whole tree cannot be written");
        const std::string& top = keys[0];
        if (top == "users" || top == "groups" || top == "groups_members")
        {
            if (keys.size() < 2) return Denied("a whole list cannot be written: " + at);
            const std::string record = top + "/" + keys[1];
            if (!checked.insert(record).second) continue;
            const engine::Json before = tree.Get(record);
            const engine::Json after = After(before, record, raw);
            if (top == "users")
                PEL_CHECK(CheckUser(who, record, keys[1], after, tree, extra));
            else if (top == "groups")
                PEL_CHECK(CheckRoom(who, record, keys[1], before, after, tree, clears));
            else
                PEL_CHECK(CheckGroupsMembers(who, record, keys[1], after));
        }
        else if (top == "messages")
        {
            if (keys.size() < 2) return Denied("a whole list cannot be written: " + at);
            // The room as it stands, or as this very write makes it.
            const std::string roomPath = "groups/" + keys[1];
            // One update may make a room and write its first message. One that deletes the room
            // gives null here, so a message in the same update is refused.
            const engine::Json room = After(tree.Get(roomPath), roomPath, raw);
            if (room.is_null()) return Denied("there is no room " + keys[1]);
            const RoomType type = *RoomTypeOf(&room);
            if (type != RoomType::Public)
            {
                // The length is tested before keys[2] is read. Past these two lines the list is
                // the writer's own, which CheckMessage counts on when it lets a message be
                // deleted.
                if (keys.size() < 3) return Denied("a room's lists of all users cannot be written: " + at);
                if (keys[2] != who.uid) return Denied(at + " is another user's list");
            }
            std::set<std::string> records;
            CollectRecords(tree, at, v, MessageDepth(type), records);
            for (const std::string& record : records)
            {
                if (!checked.insert(record).second) continue;
                const engine::Json before = tree.Get(record);
                PEL_CHECK(CheckMessage(who, record, type, before, After(before, record, raw)));
            }
        }
        else
            return Denied("nothing may be written at " + at);
    }
    // The order is part of the result. The clears go first, or they would wipe messages that the
    // same update writes into a new room; the additions go last, or a map set at users/<uid> would
    // replace the node and drop the type and verified keys.
    writes = std::move(clears);
    for (auto& r : raw)
        writes.push_back(std::move(r));
    for (auto& e : extra)
        writes.push_back(std::move(e));
    return RtResult::Success();
}

} // namespace pelluvia
