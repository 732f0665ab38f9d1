/*
 * Hands the chat's callbacks to the task screen table and to two events raised elsewhere in the
 * app. Connect has to run before a chat task opens or either event is raised. The two event
 * handlers take the current user from DBChat and do nothing without one; their results arrive
 * later, in the callbacks of the reads they start.
 */
#include "social/ChatWiring.h"

#include "content/TaskScreens.h"
#include "home/HomeScene.h"
#include "player/LessonPlayerEvents.h"
#include "social/ChatList.h"
#include "social/DBChat.h"
#include "social/TaskChatScript.h"

#include "engine/core/Object.h"

namespace pelluvia
{

namespace
{

// The most messages of one task room a replay looks through.
constexpr int replayPageLimit = 1000;

// A negative taskId takes the user's messages of the whole lesson, while 4 takes just those stored
// with task 4. Messages from another sender stay. The callback shares the room because the delete
// needs it after this call has returned.
void DeleteOwnTaskMessages(int lessonNumber, int taskId)
{
    const std::shared_ptr<DBUser> user = DBChat::currentUser();
    if (!user) return;
    auto room = std::make_shared<DBChatRoom>(DBChat::ChatRoomId(lessonNumber));
    room->type = DBChatRoom::ChatRoomType::Task;
    DBChat::GetMessages(
        room.get(), replayPageLimit, DBChat::noBound,
        [room, user, taskId](std::optional<std::vector<std::shared_ptr<DBMessage>>> page)
        {
            if (!page) return;
            std::vector<std::shared_ptr<DBMessage>> own;
            for (const std::shared_ptr<DBMessage>& m : *page)
                if (m && m->from == user->Id() && (taskId < 0 || m->task_id == taskId)) own.push_back(m);
            if (!own.empty()) DBChat::DeleteMessages(*room, own, nullptr);
        },
        true);
}

// A failed read leaves the badge as it was; an empty room list hides it. Null entries in the list
// are skipped.
void CheckChatNews()
{
    const std::shared_ptr<DBUser> user = DBChat::currentUser();
    if (!user) return;
    DBChat::GetRoomsForUser(
        *user,
        [](std::vector<std::shared_ptr<DBChatRoom>> rooms, bool failed)
        {
            if (failed) return;
            bool news = false;
            for (const std::shared_ptr<DBChatRoom>& room : rooms)
                if (room && room->type == DBChatRoom::ChatRoomType::Public && room->last_update > 0)
                    news = news || ChatList::HasNews(*room);
            HomeScene::ShowChatBadge(news);
        },
        true);
}

} // namespace

void ChatWiring::Connect(const engine::Instance& owner)
{
    TaskScreens::Register("TaskChatScript",
                          [](engine::Object& target, int variant) -> engine::Component&
                          {
                              TaskChatScript& screen = target.AddComponent<TaskChatScript>();
                              screen.chatType = static_cast<TaskChatScript::ChatType>(variant);
                              return screen;
                          });
    LessonPlayerEvents::ownChatMessagesDeleteRequested.Subscribe(owner, DeleteOwnTaskMessages);
    HomeScene::chatNewsCheckRequested.Subscribe(owner, CheckChatNews);
}

} // namespace pelluvia
