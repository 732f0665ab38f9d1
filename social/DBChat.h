#pragma once

#include "social/DBChatRoom.h"
#include "social/DBMessage.h"
#include "social/DBUser.h"

#include "platform/RtEvent.h"
#include "platform/RtReference.h"
#include "platform/RtSnapshot.h"

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class PelSprite;

// One live listener of the chat store: where it was attached and its id (0: none).
struct DBChatListener
{
    std::string path;
    RtListenerId id = 0;
};

// The chat store's state (DBChat).
struct DBChatState
{
    RtReference baseRoot;
    std::shared_ptr<DBUser> currentUser;
    std::shared_ptr<DBChatRoom> currentRoom;
    std::int64_t onNewMessageEndAt = std::numeric_limits<std::int64_t>::max();
    bool wasLogout = false;
    DBChatListener memberAddHandler;
    DBChatListener msgAddHandler;
    DBChatListener msgChgHandler;
    DBChatListener msgRemHandler;
    engine::Handle<PelSprite> waitingSprite;
    bool waitingTurning = false;
    // Bumped by each waiting show/hide, so a stale turn stops.
    int waitingGeneration = 0;
};

// The chat store: reads and writes the chat's tree in the real-time database
// (RtDatabase::DefaultInstance) and keeps the chat's session state: the signed-in chat user,
// the room open on screen, the live listeners of that room and the paging bound. It also holds
// the chat sign-in flows, which lead the person through the LoginDialog.
//
// Tree: "users/<uid>", "groups/<roomId>", "groups_members/<uid>/<roomId>" and the messages of a
// room under PathToMessages. Times are server ticks (FirebaseAuthUtils::ServerTime).
//
// Without a database (before InitDBChat, or with the chat off) every operation gives its empty
// answer at once. Every later answer arrives on the main thread in a later frame. Failures are
// logged and turn into null records, empty arrays or a failure flag; the store never throws.
// Static class with its state in one struct; main thread only.
class DBChat final
{
public:
    DBChat() = delete;

    using UserPtr = std::shared_ptr<DBUser>;
    using RoomPtr = std::shared_ptr<DBChatRoom>;
    using MessagePtr = std::shared_ptr<DBMessage>;
    using UserCallback = std::function<void(UserPtr)>;
    // A read's answer: the record (null when missing) and whether the read itself failed.
    using UserReadCallback = std::function<void(UserPtr user, bool failed)>;
    using RoomCallback = std::function<void(RoomPtr)>;
    using RoomsCallback = std::function<void(std::vector<RoomPtr> rooms, bool failed)>;
    using UsersCallback = std::function<void(std::vector<UserPtr> users, bool failed)>;
    using MessageCallback = std::function<void(MessagePtr)>;
    using MessagesCallback = std::function<void(std::optional<std::vector<MessagePtr>>)>;
    using WriteCallback = std::function<void(const RtResult&)>;

    static constexpr int defaultMessagesLimit = 25;
    static constexpr std::size_t maxMessageLength = DBMessage::maxTextLength;
    static constexpr std::int64_t noBound = std::numeric_limits<std::int64_t>::max();
    static constexpr std::string_view usersRoot = "users/";
    static constexpr std::string_view groupsRoot = "groups/";
    static constexpr std::string_view groupsMembersRoot = "groups_members/";
    static constexpr std::string_view messagesRoot = "messages/";
    static constexpr std::string_view unnamedName = "Unnamed";
    // The sender of the chat task's own lines.
    static constexpr std::string_view taskWizardId = "taskwizard";

    // ---- state ----
    static UserPtr& currentUser() { return state.currentUser; }
    static RoomPtr& currentRoom() { return state.currentRoom; }
    // created_at of the oldest message shown; the next older page ends there.
    static std::int64_t& onNewMessageEndAt() { return state.onNewMessageEndAt; }
    static bool wasLogout() { return state.wasLogout; }
    static void SetWasLogout(bool value) { state.wasLogout = value; }
    static void ResetForTests();

    // ---- layout ----
    // The task room of a lesson: its number, with "stage" appended on the staging server.
    static std::string ChatRoomId(int lessonNum);
    // "messages/<roomId>" (Public), + "/<uid>" (Private), + "/<uid>/<locale>" (Task).
    static std::string PathToMessages(const DBChatRoom& room);
    // The current culture's name in lower case ("en-us"); the language ("en") before the app
    // texts name one.
    static std::string CurrentLocale();
    static RtReference BaseRoot() { return state.baseRoot; }
    // Null for a snapshot without key or value.
    static UserPtr PareseUser(const RtSnapshot& snapshot);
    static RoomPtr ParseGroup(const RtSnapshot& snapshot);
    static MessagePtr ParseDBMessage(const RtSnapshot& snapshot, std::string_view roomId);

    // ---- store ----
    // Takes the default database's root when the cloud services are ready.
    static void InitDBChat();
    static void GetUser(const std::string& id, UserReadCallback callback);
    // Sets reg_date to now and writes the user as a new record.
    static void InsertUser(DBUser& user);
    // Writes name and icon (when set), groups, type and verified; callback when finished.
    static void UpdateUser(const DBUser& user, std::function<void()> callback);
    static void DeleteUser(const std::string& id, WriteCallback callback);
    static void DeleteData(const std::string& path, WriteCallback callback);
    // Public rooms: the members' records (nulls for unreadable ones); others: empty at once.
    static void GetUsersForRoom(const DBChatRoom& room, UsersCallback callback);
    static void GetChatRoom(const DBChatRoom& room, RoomCallback callback);
    // Writes the room's record; members are never written whole (see JoinRoom).
    static void UpdateChatRoom(const DBChatRoom& room);
    // Adds (true) or removes (false) the current user as member of a Public room: one child
    // write of "members/<uid>", never the whole map.
    static void SetRoomMembership(const DBChatRoom& room, bool member, WriteCallback callback);
    static void GetRoomsForUser(const DBUser& user, RoomsCallback callback, bool silent);
    static void UpdateRoomLastVisitTime(const DBChatRoom* room);
    static void SetLastGroupUserMessageDate(const std::string& userId, const std::string& roomId,
                                            std::int64_t date);
    static void GetMessage(const DBChatRoom& room, const std::string& messageId, MessageCallback callback);
    // The newest `limit` messages created at or before endAt, oldest first; nullopt on failure.
    static void GetMessages(const DBChatRoom* room, int limit, std::int64_t endAt, MessagesCallback callback,
                            bool silent);
    // Writes a new message (text trimmed and cut to 1000 characters; an empty sender is the
    // current user); the callback gets the new record, or null when the write failed or there
    // is no database or room.
    static void InsertMessage(const DBChatRoom* room, std::string_view text, int taskId,
                              std::string_view from, DBMessage::MessageType type,
                              std::string_view pathToMedia, MessageCallback callback);
    // Writes a new text of a message of the current room (trimmed and cut in place).
    static void UpdateMessage(DBMessage& message, MessageCallback callback);
    static void DeleteMessage(const DBMessage& message, WriteCallback callback);
    static void DeleteMessages(const DBChatRoom& room, const std::vector<MessagePtr>& messages,
                               WriteCallback callback);
    static void DeleteAllMessages(const DBChatRoom& room, WriteCallback callback);

    // ---- live ----
    static void OnNewMember(const DBChatRoom& room, UserCallback callback);
    static void OnNewMessage(const DBChatRoom& room, int limit, std::int64_t endAt, MessageCallback callback);
    static void OnRemoveMessage(const DBChatRoom& room, MessageCallback callback);
    static void OnChangeMessage(const DBChatRoom& room, MessageCallback callback);
    // Ends the room's listeners and resets the paging bound (a null room only resets).
    static void UnsubscribeRoomEvents(const DBChatRoom* room);
    // Ends the listeners of all the user's rooms, then callback(null), also when the rooms
    // could not be read.
    static void UnsubscribeUserMessageEvents(const DBUser& user, UserCallback callback);
    // Public rooms whose title starts with the pattern (case-sensitive), hidden ones left out.
    static void SearchGroups(std::string_view pattern, std::function<void(std::vector<RoomPtr>)> callback);

    // ---- waiting indicator ----
    static void ShowWaitingSprite();
    static void HideWaitingSprite(bool soft);
    static PelSprite* WaitingSprite() { return state.waitingSprite.Get(); }

    // ---- sign-in flows ----
    // Resolves the chat user (the callback may be empty): the current one at once; the signed-in
    // user's record (a new anonymous or default one when none exists); or, with nobody signed
    // in, the login dialog behind the parental gate, whose refusal continues anonymously.
    static void GetFirebaseUser(UserCallback callback);
    static void LoginDialogProcess(std::string_view l, std::string_view p, UserCallback callback);
    // Registration (or linking an e-mail to the anonymous user), behind the parental gate.
    static void RegisterDialogProcess(UserCallback callback);
    static void SetNameDialogProcess(UserCallback callback);
    static void LoginWithEmail(std::string_view email, std::string_view pass,
                               std::function<void(TaskStatus, UserPtr)> callback);
    static void CheckCurrentVerified();
    static void AskToRegiser();

    // Grown-ups' actions ask the parental gate first: the subscriber opens it and answers
    // passed (true) or not; without a subscriber the action is refused.
    static inline engine::Signal<std::function<void(bool passed)>> parentalGateAsked;

private:
    using Listener = DBChatListener;
    using State = DBChatState;
    static inline State state;

    static void Detach(Listener& listener);
    // The handler of one room's message events: the waiting sprite hides at each; an event with
    // an error (and, with mustExist, one without a snapshot) goes no further, the others' message
    // reaches callback.
    static RtEventHandler MessageEvents(std::string roomId, MessageCallback callback, bool mustExist);
    static void AskGate(std::function<void(bool passed)> then);
    static void MakeAnonymousRecord(UserCallback callback, bool askName);
    static void WaitingTurn(int generation);
};

} // namespace pelluvia
