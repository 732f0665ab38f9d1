#pragma once

#include "platform/RtQuery.h"
#include "platform/RtResult.h"
#include "platform/RtTree.h"

#include "engine/io/JsonUtil.h"

#include <string>
#include <utility>
#include <vector>

namespace pelluvia
{

// Who asks, as the sign-in service knows them (never as the client says).
struct RtIdentity
{
    std::string uid; // "" = not signed in
    bool isAnonymous = false;
    bool emailVerified = false;
    int userType = 0; // the chat's user type the service keeps: 0 Default, 1 Anonymous, 2 Teacher, 3 Admin
};

// The chat's access rules, checked where the tree is kept (the development server, and the
// in-process fake so that tests meet the same refusals). Nothing from the client is trusted:
//   - users/<uid>: only that user writes it; "type" and "verified" are the service's (a write
//     that sets another value is refused; a record written without them gets them); others
//     read the record without its "groups"; its "name" is stored composed (NFC), an empty one
//     not at all (the app writes one before a name is chosen), holds no
//     control, format or direction characters, is not blank, has at most maxMarksPerLetter
//     marks on one letter, and is not the name of another member of a room the user is in
//     (nor can a user join a room where a member has the user's name);
//   - groups/<roomId>: any signed-in user reads and creates rooms; a room's type, owner and
//     hidden flag never change; a lesson's room id (IsTaskRoomId) holds only that lesson's task
//     room (type 0, without owner, members or last update), and no other id a task room;
//     deleting a room (its owner only) deletes its message lists, and so does making a room
//     where lists of an earlier one were left; a Public or Private room's texts change only by its owner;
//     "members" changes only in the writer's own entry (joining, leaving), each write one
//     transaction on the stored map, so a whole-map write can never drop another member;
//   - groups_members/<uid>: only that user;
//   - messages/<roomId>/...: a Public room's list is read by every signed-in user, its messages
//     are sent as the writer ("from" is the writer's uid) and edited or deleted only by their
//     sender; a Private or Task room's list under messages/<roomId>/<uid> belongs to that user
//     alone, where the task's own lines are sent as "taskwizard";
//   - a message's text holds no control characters but line breaks and tabs, and no direction
//     overrides, embeddings or isolates;
//   - records are checked for their keys, types and sizes (texts at most 1000 UTF-16 units,
//     picture paths relative inside the content, a write at most maxWriteBytes);
//   - nothing else may be written, and the root and the lists of all users cannot be read.
class RtRules final
{
public:
    RtRules() = delete;

    static constexpr std::size_t maxWriteBytes = 64 * 1024;
    static constexpr std::size_t maxRecordBytes = 16 * 1024;
    static constexpr std::size_t maxTextUnits = 1000;
    static constexpr std::size_t maxNameUnits = 100;
    // Combining marks on one letter of a name; scripts that stack marks use two or three.
    static constexpr std::size_t maxMarksPerLetter = 4;
    static constexpr std::size_t maxTitleUnits = 200;
    static constexpr std::size_t maxPathBytes = 256;
    static constexpr std::string_view taskWizard = "taskwizard";

    // A read or listener at `path` (normalised).
    static RtResult CheckRead(const RtTree& tree, const RtIdentity& who, const std::string& path);
    // What `who` may see of a value read at `path`: another user's record without its groups.
    static void FilterRead(const RtIdentity& who, const std::string& path, engine::Json& value);
    // True when every reader sees the node at `path` and its children alike (FilterRead leaves
    // them be): anywhere but the root, the users' list and a user's record.
    static bool SameForEveryReader(std::string_view path);

    // A write: a set of `value` at `path`, or an update of the map `value`'s relative paths
    // below `path`; the value as the client sent it. On success `writes` holds the sets to
    // apply in order (absolute paths, cleaned values, the server's own keys added).
    static RtResult CheckWrite(const RtTree& tree, const RtIdentity& who, const std::string& path,
                               const engine::Json& value, bool isUpdate,
                               std::vector<std::pair<std::string, engine::Json>>& writes);

    // True for the id of a lesson's task room: the lesson number in decimal (at most
    // maxLessonDigits digits), on the staging server followed by "stage".
    static bool IsTaskRoomId(std::string_view roomId);
    static constexpr std::size_t maxLessonDigits = 9;

    // True for "", or a relative path of the content of letters, digits and "_-./" without
    // ".." or an empty segment.
    static bool IsSafeContentPath(std::string_view path);
};

} // namespace pelluvia
