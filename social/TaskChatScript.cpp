/*
 * Runs a lesson task as a conversation: a wizard posts the task's lines, and the child answers by
 * typing, choosing an item or tracing words in a letter grid. Start reads the questions and asks
 * for the user; the replies then lead through CreateChatView, OnRoomRead and ShowChat to
 * RestoreProgress, which rebuilds the progress from stored messages. Posted lines go to the store
 * and come back as rows through SubscribeRoom. The current room and the paging time live in
 * DBChat, not in the object. Callbacks that need the screen hold a Handle, since it may be gone
 * when they run.
 */
#include "social/TaskChatScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "audio/AudioSoundControl.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskChatResult.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskFindWords.h"
#include "content/tasks/TaskInputText.h"
#include "player/INaviBar.h"
#include "settings/Localization.h"
#include "social/DBChat.h"
#include "storage/Storage.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/words/WordTiles.h"
#include "tasks/words/WordsTaskScript.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/drawing/WidgetParts.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/Utf.h"

#include <algorithm>

namespace pelluvia
{

namespace
{

// Without a current user no message counts as the child's own, and the edit and delete handlers
// below then leave it alone.
bool IsOwn(const DBMessage& message)
{
    const std::shared_ptr<DBUser>& user = DBChat::currentUser();
    return user && message.from == user->Id();
}

} // namespace

// Reads one question per line, with the answer in the line's first pair of square brackets. A line
// without such a pair in the right order adds no question, and an empty description gives an empty
// list.
std::vector<TaskChatScript::AQuestion> TaskChatScript::ParseWordQuestions(std::u16string_view description)
{
    std::vector<AQuestion> found;
    std::size_t start = 0;
    // A last line without a line break ends at the size of the text, which puts start one past it
    // and ends the loop.
    while (start <= description.size())
    {
        const std::size_t end = std::min(description.find(u'\n', start), description.size());
        const std::u16string_view line = description.substr(start, end - start);
        start = end + 1;
        const std::size_t open = line.find(u'[');
        const std::size_t close = line.find(u']');
        if (open == std::u16string_view::npos || close == std::u16string_view::npos || close == 0 ||
            open > close)
            continue;
        // The character before the bracket is dropped, as it is taken to be a space. In "Who built
        // the ark? [NOAH]" open is 19, so the question is the first 18 characters and the answer
        // is NOAH; "He [NOAH] built it" becomes "He built it". With open at 0 there is no such
        // character, and open - 1 would wrap round and take the whole line.
        std::u16string question(open > 0 ? line.substr(0, open - 1) : std::u16string_view());
        question += line.substr(close + 1);
        found.push_back({std::move(question), std::u16string(line.substr(open + 1, close - open - 1))});
    }
    return found;
}

// Reduces a text to what can be compared. Line breaks and both kinds of brackets go, so a title
// matches whether its link marks are still there or WizardText has already turned them into a line
// break.
std::u16string TaskChatScript::CleanFromLink(std::u16string_view text)
{
    std::u16string clean;
    for (char16_t c : text)
        if (c != u'\n' && c != u'{' && c != u'}' && c != u'[' && c != u']') clean += c;
    return clean;
}

// Gives the form in which the wizard's lines are stored: "Read [John 3]" becomes "Read ", a line
// break and "John 3". Code that looks for a task line among the stored messages has to pass the
// task's text through here first, or a line with brackets is not found.
std::u16string TaskChatScript::WizardText(std::u16string_view text)
{
    std::u16string stored;
    for (char16_t c : text)
        if (c == u'[')
            stored += u'\n';
        else if (c != u']')
            stored += c;
    return stored;
}

// Null stands for both no task and an empty list, so a caller that got a pointer may read front()
// without another check.
const std::vector<ChooseItem>* TaskChatScript::ChoiceItems() const
{
    return task && !task->chooseItems.empty() ? &task->chooseItems : nullptr;
}

void TaskChatScript::Start()
{
    task = InitCurrentTask();
    if (!task) return;
    if (!task->areas.empty())
    {
        const Task::Area& last = task->areas.back();
        // Fully transparent black counts as no colour given. The shared colours then stay as they
        // are, and since they belong to no single object, values from an earlier task screen can
        // remain in force.
        if (last.itemsBgColor != engine::Color(0.0f, 0.0f, 0.0f, 0.0f))
        {
            shared.multiQuestionColor = last.itemsBgColor;
            shared.bottomAreaColor = last.bgColor;
        }
    }
    mainTitle = task->title;
    if (chatType == ChatType::FindWords)
        if (const auto* words = dynamic_cast<const TaskFindWords*>(task))
        {
            questions = ParseWordQuestions(words->wordsDescription);
            // The star total is taken from the full list now, because found words are later erased
            // from questions and its size shrinks.
            task->SetAnswerStarsCount(static_cast<int>(questions.size()));
        }
    if (chatType == ChatType::InputText)
        if (const auto* input = dynamic_cast<const TaskInputText*>(task))
        {
            for (const TaskInputText::InputTextQuestion& q : input->questions)
                questions.push_back({q.text, q.keywords});
            // An input task without questions keeps the star count it came with.
            if (!questions.empty()) task->SetAnswerStarsCount(static_cast<int>(questions.size()));
        }
    // The sticker panel's pictures decode on a worker while the room and the chat's icon load,
    // instead of inside the frame that builds the chat.
    if (chatType != ChatType::FindWords) WidgetParts::PreloadCollections(GetWorld(), {"ChatEmojiCollection"});
    // The questions are filled above before the user is asked for, since the chain that starts
    // here ends in RestoreProgress, which counts them.
    engine::Handle<TaskChatScript> self(*this);
    DBChat::GetFirebaseUser(
        [self](std::shared_ptr<DBUser> user)
        {
            if (TaskChatScript* screen = self.Get()) screen->CreateChatView(std::move(user));
        });
    SetTask();
    LoadResult();
}

// Credits a finished task with all its stars without waiting for the chat. RestoreProgress sets
// the count again once the messages are there.
void TaskChatScript::LoadResult()
{
    const TaskResult* stored = LessonResult::GetTaskResult(task);
    if (!stored || stored->status() != TaskResult::Status::Done) return;
    SetSelectedAnswCount(task->AnswerStarsCount());
    NotifyOnNewAnswerGiven(true, true);
}

void TaskChatScript::CreateChatView(std::shared_ptr<DBUser> user)
{
    const std::shared_ptr<Lesson> lesson = task ? task->lesson.lock() : nullptr;
    if (!user || !lesson)
    {
        // No conversation without a chat user: the hints and the lesson navigation still run.
        messagesLoaded = true;
        return;
    }
    DBChat::currentUser() = user;
    const float p = PelluviaController::padding;
    const float sh = PelluviaController::ScreenHeight;
    const float naviH = PelluviaController::NaviBarHeight();
    const float below = AnswerAreaHeight() + p;
    // With a screen height of 1000, a navigation bar of 100 and 200 for below, f is 700 and y is
    // -50: the two unequal margins shift the middle by half their difference. For the word search
    // f is halved to 350 and y becomes 200 minus two paddings, which leaves the lower part of the
    // screen to the letter grid.
    float f = sh - naviH - below;
    float y = (naviH - below) / 2.0f;
    if (chatType == ChatType::FindWords)
    {
        f /= 2.0f;
        y = sh / 4.0f + (naviH - below) / 2.0f - 2.0f * p;
    }
    const std::string roomId = DBChat::ChatRoomId(lesson->number);
    // The room is entered in the user's groups before the user is written, and the write is
    // skipped when the room is already listed, so later visits cause no update here.
    if (!user->groups.count(roomId))
    {
        user->groups.emplace(roomId, 0);
        DBChat::UpdateUser(*user, nullptr);
    }
    // In front of the task's work areas (z -10), which the lesson builds for every task.
    ChatRoom* room = ChatView::Init<ChatRoom>(roomId, {PelluviaController::ScreenWidth, f}, &GetObject(),
                                              {0.0f, y, chatZ}, {0.0f, 0.0f, 0.0f, 0.0f});
    if (!room)
    {
        messagesLoaded = true;
        return;
    }
    chat = *room;
    engine::Handle<TaskChatScript> self(*this);
    DBChat::GetChatRoom(DBChatRoom(roomId),
                        [self, roomId](std::shared_ptr<DBChatRoom> found)
                        {
                            TaskChatScript* screen = self.Get();
                            if (!screen) return;
                            // The type has to be set on the new room, because OnRoomRead turns
                            // away a room of any other type.
                            if (!found)
                            {
                                found = std::make_shared<DBChatRoom>(roomId);
                                found->type = DBChatRoom::ChatRoomType::Task;
                            }
                            screen->OnRoomRead(std::move(found));
                        });
}

void TaskChatScript::OnRoomRead(std::shared_ptr<DBChatRoom> room)
{
    const std::shared_ptr<Lesson> lesson = task ? task->lesson.lock() : nullptr;
    ChatRoom* view = chat.Get();
    if (!lesson || !view) return;
    if (room->type != DBChatRoom::ChatRoomType::Task)
    {
        // The store keeps another kind of room under the lesson's id: it takes none of the
        // task's messages, so the task plays on without the conversation, as without a chat user.
        Dbg::LogWarning("TaskChatScript: the room " + room->Id() +
                        " is not the lesson's task room; the task goes on without the chat");
        // The handle is cleared before the object is destroyed. Code that tests chat finds none
        // from here on, and OnDestroy then leaves the current room alone.
        chat.Reset();
        GetWorld().Destroy(view->GetObject());
        messagesLoaded = true;
        return;
    }
    const std::string title = engine::Utf::ToUtf8(lesson->title);
    const std::string description = engine::Utf::ToUtf8(lesson->subtitle);
    // An empty title marks a room whose data has not been filled in: it gets title, description
    // and icon. A room with a title is written again when the lesson's title or subtitle has
    // changed, and its icon path stays as it is. An unchanged room causes no write.
    if (room->title.empty())
    {
        room->title = title;
        room->description = description;
        room->icon_path = lesson->iconPath;
        DBChat::UpdateChatRoom(*room);
    }
    else if (room->title != title || room->description != description)
    {
        room->title = title;
        room->description = description;
        DBChat::UpdateChatRoom(*room);
    }
    // The previous room is unsubscribed while currentRoom still points to it, since the assignment
    // below replaces that pointer. Subscribing comes after both, so that messages of the previous
    // room do not turn up in this view.
    DBChat::UnsubscribeRoomEvents(DBChat::currentRoom().get());
    DBChat::currentRoom() = room;
    SubscribeRoom(*room);
    engine::Handle<TaskChatScript> self(*this);
    // The members are added before the chat is shown, and the chat also waits for the icon. The
    // lambda show serves both paths: without an icon path it is called directly with nullptr,
    // otherwise it runs when the texture request answers. It looks the screen up once more, as the
    // screen may have closed during that second wait.
    DBChat::GetUsersForRoom(*room,
                            [self, lesson](std::vector<std::shared_ptr<DBUser>> users, bool)
                            {
                                TaskChatScript* screen = self.Get();
                                if (!screen || !screen->chat) return;
                                for (const std::shared_ptr<DBUser>& user : users)
                                    if (user)
                                        screen->chat->AddMember(user->Id(), engine::Utf::ToUtf16(user->name));
                                const auto show = [self, lesson](std::shared_ptr<engine::Texture> icon)
                                {
                                    TaskChatScript* shown = self.Get();
                                    if (!shown || !shown->task || !shown->chat) return;
                                    shown->ShowChat(shown->task->taskId, lesson->title, std::move(icon));
                                    shown->chat->SetBottomAreaColor(shared.bottomAreaColor);
                                };
                                if (lesson->iconPath.empty())
                                    show(nullptr);
                                else
                                    Storage::GetTexture(lesson->iconPath, show);
                            });
}

// Keeps the view in step with the store. The screen's own posts take this way too:
// AddMessageToChat writes to the store and adds no row itself, so without this subscription a new
// line of the wizard or the child would not appear when it is posted.
void TaskChatScript::SubscribeRoom(const DBChatRoom& room)
{
    engine::Handle<TaskChatScript> self(*this);
    DBChat::OnNewMessage(room, DBChat::defaultMessagesLimit, DBChat::onNewMessageEndAt(),
                         [self](std::shared_ptr<DBMessage> message)
                         {
                             TaskChatScript* screen = self.Get();
                             if (!screen || !message || !screen->chat) return;
                             screen->chat->OnNewDBMessageHandler(message);
                             // The row can be looked up only after the handler above has received
                             // the message, and it may still be missing, in which case nothing is
                             // coloured. The colour sets the questions of this task apart from the
                             // child's answers.
                             if (screen->chatType == ChatType::InputText && !screen->questions.empty() &&
                                 screen->task && message->task_id == screen->task->taskId && !IsOwn(*message))
                                 if (ChatMessage* row = screen->chat->GetMessage(message->Id()))
                                     row->SetMessageColor(shared.multiQuestionColor);
                         });
    DBChat::OnRemoveMessage(room,
                            [self](std::shared_ptr<DBMessage> message)
                            {
                                TaskChatScript* screen = self.Get();
                                if (screen && message && screen->chat)
                                    screen->chat->RemoveMessage(message->Id(), false);
                            });
    DBChat::OnChangeMessage(room,
                            [self](std::shared_ptr<DBMessage> message)
                            {
                                TaskChatScript* screen = self.Get();
                                if (screen && message && screen->chat)
                                    screen->chat->EditMessage(message->Id(),
                                                              engine::Utf::ToUtf16(message->text));
                            });
}

void TaskChatScript::ShowChat(int taskId, std::u16string_view title,
                              std::shared_ptr<engine::Texture> titleIcon)
{
    ChatRoom* view = chat.Get();
    if (!view) return;
    view->ShowChat(std::to_string(taskId), engine::Utf::ToUtf8(title), std::move(titleIcon));
    engine::Handle<TaskChatScript> self(*this);
    view->SubscribeOnScrollToEdges(
        [self](bool isTop)
        {
            if (TaskChatScript* screen = self.Get()) screen->OnScrollToEdges(isTop);
        });
    // Read before the messages are asked for, because RestoreProgress judges by result whether the
    // task was finished on an earlier visit.
    result = LessonResult::GetTaskResult(task);
    const bool done = result && result->status() == TaskResult::Status::Done;
    // Items are offered while the choice is still open. A finished choice task, or one without
    // items, gets the sticker panel like an ordinary chat. The word search gets neither, as it is
    // answered in the grid.
    if (chatType == ChatType::ChooseAnswer && ChoiceItems() && !done)
        AddChoose();
    else if (chatType != ChatType::FindWords)
        view->EnableStickerPanel(true);
    DBChat::GetMessages(
        DBChat::currentRoom().get(), DBChat::defaultMessagesLimit, DBChat::onNewMessageEndAt(),
        [self](std::optional<std::vector<std::shared_ptr<DBMessage>>> page)
        {
            // A reply without a page counts as an empty page. RestoreProgress has to run either
            // way, since it posts the task's first lines and sets messagesLoaded, without which
            // Update does nothing.
            if (TaskChatScript* screen = self.Get())
                screen->RestoreProgress(page ? *page : std::vector<std::shared_ptr<DBMessage>>());
        },
        false);
    view->SubscribeOnConfirmButton(
        [self](const std::string& messageId, const std::u16string& text, ChatRoom::ConfirmMode mode)
        {
            if (TaskChatScript* screen = self.Get()) screen->OnChatConfirmButton(messageId, text, mode);
        });
    view->SubscribeOnRemoveMessage(
        [](std::shared_ptr<DBMessage> message)
        {
            // The child deletes only its own messages; the wizard's stay in the store.
            if (message && IsOwn(*message)) DBChat::DeleteMessage(*message, nullptr);
        });
    view->SubscribeOnKeyboardStatus(
        [self](float pos, bool hidden)
        {
            if (TaskChatScript* screen = self.Get()) screen->OnKeyboardStatus(pos, hidden);
        });
}

// Works out from the newest page how far the child got and then posts what comes next. The order
// matters: outdated lines are removed and the answers counted first, because questionIdx names the
// question to post.
void TaskChatScript::RestoreProgress(const std::vector<std::shared_ptr<DBMessage>>& page)
{
    ChatRoom* view = chat.Get();
    if (!view || !task || !DBChat::currentRoom()) return;
    // A page shorter than the limit shows that there are no older messages. The page runs from old
    // to new, so its front gives the time at which OnScrollToEdges continues.
    fetchedAllMessages = page.size() < static_cast<std::size_t>(DBChat::defaultMessagesLimit);
    if (!page.empty()) DBChat::onNewMessageEndAt() = page.front()->created_at;
    const bool storedDone = result && result->status() == TaskResult::Status::Done;
    const std::string title = engine::Utf::ToUtf8(WizardText(mainTitle));
    std::string lastTaskMessage;
    std::vector<std::shared_ptr<DBMessage>> kept;
    for (const std::shared_ptr<DBMessage>& m : page)
    {
        // The room belongs to the whole lesson, so messages of its other tasks are passed over
        // here. Those of this task are highlighted and kept for the replay of the found words.
        if (!m || m->task_id != task->taskId) continue;
        if (result && !storedDone && m->text == title)
        {
            // The title is posted again at the end.
            RemoveMessage(*m);
            continue;
        }
        view->HighlightMessage(m->Id(), true);
        lastTaskMessage = m->Id();
        kept.push_back(m);
    }
    // The answer right after a question may be any message of the page: one the child wrote
    // in the room between visits carries no task mark.
    if (chatType == ChatType::InputText)
        for (const AQuestion& q : questions)
        {
            const std::string asked = engine::Utf::ToUtf8(WizardText(q.question));
            const auto at = std::find_if(page.begin(), page.end(),
                                         [&asked](const std::shared_ptr<DBMessage>& m)
                                         { return m && !IsOwn(*m) && m->text == asked; });
            if (at == page.end()) continue;
            const auto next = std::next(at);
            // A question counts as answered when the very next message is the child's. With three
            // questions, the first answered and the second left open, questionIdx becomes 1 and
            // the open question is removed. It is posted anew below, after which questionIdx is 2,
            // the number of questions asked so far.
            if (next != page.end() && *next && IsOwn(**next))
                ++questionIdx;
            else
                RemoveMessage(**at);
        }
    // For an input task with questions the answers found in the page decide; otherwise the stored
    // result does.
    const bool allCorrect = chatType == ChatType::InputText && !questions.empty()
                                ? questionIdx >= static_cast<int>(questions.size())
                                : storedDone;
    SetSelectedAnswCount(questionIdx > 0 ? questionIdx : (storedDone ? 1 : 0));
    NotifyOnNewAnswerGiven(allCorrect, true);
    if (storedDone)
    {
        view->ScrollToMessage(lastTaskMessage);
    }
    else
    {
        if (result && result->status() == TaskResult::Status::Opened) currStatus = TaskResult::Status::Opened;
        if (chatType != ChatType::FindWords)
        {
            engine::Handle<TaskChatScript> self(*this);
            // The question is posted from the title's callback, so the title is handled by the
            // store first and the two keep their order. questionIdx goes up when a question is
            // asked, not when it is answered, which is why AnswerGiven subtracts one.
            AddMessageToChat(mainTitle, ChatMessage::Direction::In, true,
                             [self]
                             {
                                 TaskChatScript* screen = self.Get();
                                 if (!screen || screen->chatType != ChatType::InputText ||
                                     screen->questionIdx >= static_cast<int>(screen->questions.size()))
                                     return;
                                 screen->AddMessageToChat(screen->questions[screen->questionIdx].question,
                                                          ChatMessage::Direction::In, true, nullptr);
                                 ++screen->questionIdx;
                             });
        }
    }
    if (chatType == ChatType::FindWords)
    {
        // The grid has to exist before found words can be marked in it, and the replay has to
        // erase those words from questions before the first open one is asked.
        view->HideBottomArea(true);
        BuildGrid();
        std::vector<std::shared_ptr<DBMessage>> own;
        for (const std::shared_ptr<DBMessage>& m : kept)
            if (IsOwn(*m)) own.push_back(m);
        ReplayFoundWords(own);
        if (!questions.empty()) AskFirstOpenWord();
    }
    // Opens the gate in Update for the helper and the grid, so it comes after all the restoring.
    messagesLoaded = true;
}

void TaskChatScript::BuildGrid()
{
    const auto* words = dynamic_cast<const TaskFindWords*>(task);
    // A second call keeps the grid that is already there, and with it the marks of the found
    // words.
    if (!words || gridBuilt) return;
    Task::Area last;
    if (!task->areas.empty()) last = task->areas.back();
    const auto theme = [](PelluviaColors role) { return ColorUtils::Theme(role); };
    gridFontColor = WordTiles::Or(last.fontColor, theme(PelluviaColors::White));
    gridFontHintColor = WordTiles::Or(last.itemsFontEffectColor, ColorUtils::HexToColor("#F15A24FF"));
    gridCellColor = WordTiles::Or(last.itemsBgColor, theme(PelluviaColors::Brown));
    gridHighlightColor = WordTiles::Or(last.selectedItemsBgColor, theme(PelluviaColors::Yellow));
    // A fifth brighter than the plain mark, with each channel capped at 1: 0.5 becomes 0.6, while
    // 0.9 would give 1.08 and becomes 1.
    const engine::Color brighter{std::min(1.0f, gridHighlightColor.r * 1.2f),
                                 std::min(1.0f, gridHighlightColor.g * 1.2f),
                                 std::min(1.0f, gridHighlightColor.b * 1.2f), gridHighlightColor.a};
    gridMultiHighlightColor = WordTiles::Or(last.selectedItemsFontColor, brighter);
    const float sw = PelluviaController::ScreenWidth;
    const float sh = PelluviaController::ScreenHeight;
    // The strip for the grid is 0.45 of the screen high and stands on the navigation bar. With a
    // height of 1000 and a bar of 100 its middle lies at 100 + 225 - 500 = -175, so it reaches
    // from -400 to 50.
    engine::Object& area = GetWorld().CreateObject("FindWordsGrid", &GetObject());
    // The room view's lower mask reaches down to the screen's foot and hides what lies behind
    // its surface, half a padding unit in front of the view: the tiles lie in front of it.
    area.SetLocalPosition({0.0f, PelluviaController::NaviBarHeight() + 0.225f * sh - sh / 2.0f,
                           chatZ - 3.0f - PelluviaController::padding});
    // The tiles keep a padding inside their strip, so that the bottom row stands clear of the
    // navigation bar rather than on it.
    gridBuilt =
        findWordsLetterGrid.Build(area, {sw, 0.45f * sh - 2.0f * PelluviaController::padding},
                                  words->fieldRowNum, words->letters, gridCellColor, gridFontColor, true);
    // A tile shows by its marks whether a found word, the finger's trace or two of them hold it.
    findWordsLetterGrid.SetMarkColors(gridHighlightColor, gridMultiHighlightColor);
}

// Marks the words found on earlier visits, going by the child's own messages. Both reading
// directions are accepted, so a message HAON finds the word NOAH. A matched question is erased at
// once, which keeps a repeated message from counting twice for it and leaves in questions the
// words that are still open.
void TaskChatScript::ReplayFoundWords(const std::vector<std::shared_ptr<DBMessage>>& own)
{
    for (const std::shared_ptr<DBMessage>& m : own)
    {
        const std::u16string text = engine::Utf::ToUtf16(m->text);
        const std::u16string reversed = TextUtils::InverseString(text);
        const auto open = std::find_if(questions.begin(), questions.end(),
                                       [&](const AQuestion& q)
                                       { return q.answerWord == text || q.answerWord == reversed; });
        if (open == questions.end()) continue;
        // The star does not depend on the grid: a word that cannot be selected there goes unmarked
        // but is still counted.
        if (findWordsLetterGrid.SelectWord(open->answerWord)) findWordsLetterGrid.StoreLastSelectionAsWord();
        questions.erase(open);
        SetSelectedAnswCount(SelectedAnswCount() + 1);
        // The return skips the lines after the loop, which would set the status back from Done to
        // FullyViewed.
        if (questions.empty())
        {
            currStatus = TaskResult::Status::Done;
            EnableForward();
            return;
        }
    }
    if (own.empty()) return;
    currStatus = TaskResult::Status::FullyViewed;
    NotifyOnNewAnswerGiven(false, true);
}

// Searches from the newest row back and passes over the child's rows and rows that are not text,
// so an answer or a picture after the last question does not hide it. The result is empty when
// there is no such row.
std::u16string TaskChatScript::LastIncomingCaption() const
{
    const ChatRoom* view = chat.Get();
    if (!view) return {};
    for (int i = view->MessagesCount() - 1; i >= 0; --i)
    {
        const ChatMessage* row = view->GetMessage(i);
        if (row && !row->Output() && row->MessageType() == ChatMessage::Type::Text) return row->Caption();
    }
    return {};
}

void TaskChatScript::AskFirstOpenWord()
{
    ChatRoom* view = chat.Get();
    if (!view || questions.empty()) return;
    std::u16string caption = LastIncomingCaption();
    // A question left at the end by an earlier visit is removed, since it is asked again below.
    // The caption is then read anew, because the comparison with the title must use the wizard's
    // line that is now the latest.
    if (caption == WizardText(questions.front().question) && view->MessagesCount() > 0)
        if (ChatMessage* last = view->GetMessage(view->MessagesCount() - 1); last && last->dbm())
        {
            RemoveMessage(*last->dbm());
            caption = LastIncomingCaption();
        }
    engine::Handle<TaskChatScript> self(*this);
    const auto ask = [self]
    {
        TaskChatScript* screen = self.Get();
        if (screen && !screen->questions.empty())
            screen->AddMessageToChat(screen->questions.front().question, ChatMessage::Direction::In, true,
                                     nullptr);
    };
    // The title is posted unless it already is the wizard's latest line. When it is posted, the
    // question follows from its callback and so comes after it.
    if (CleanFromLink(caption) != CleanFromLink(WizardText(mainTitle)))
        AddMessageToChat(mainTitle, ChatMessage::Direction::In, true, ask);
    else
        ask();
}

// Checks a finished trace against the first open question alone, so a word that belongs to a later
// question is refused like a wrong one. A word traced backwards is accepted and replaced by the
// answer itself: the chat shows NOAH for a trace of HAON.
void TaskChatScript::OnGridSelection(std::u16string_view selected)
{
    std::u16string text(selected);
    if (!questions.empty() && TextUtils::InverseString(text) == questions.front().answerWord)
        text = questions.front().answerWord;
    if (questions.empty() || text != questions.front().answerWord)
    {
        findWordsLetterGrid.Clear();
        ClickSounds::Play(ClickSound::Failure);
        return;
    }
    // During an automatic test by the helper the hand's trace does count, since the words could
    // not be worked through otherwise.
    if (HandHelper::isAnimation() && HandHelper::IsTaskHelper() && !IsAutoTestingByHelper())
    {
        // The idle hint's hand traced it: the child has not found it.
        findWordsLetterGrid.Clear();
        return;
    }
    // The trace stays marked as the word found.
    if (findWordsLetterGrid.Selection().empty())
        findWordsLetterGrid.Clear();
    else
        findWordsLetterGrid.StoreLastSelectionAsWord();
    // The answer is posted before its question is erased, and the next question after that, when
    // front() already names the next open word. The status is settled before the progress is
    // reported and saved at the end.
    SetSelectedAnswCount(SelectedAnswCount() + 1);
    AddMessageToChat(text, ChatMessage::Direction::Out, true, nullptr);
    questions.erase(questions.begin());
    const bool noneLeft = questions.empty();
    if (!noneLeft)
    {
        AddMessageToChat(questions.front().question, ChatMessage::Direction::In, true, nullptr);
        currStatus = TaskResult::Status::FullyViewed;
    }
    else
    {
        currStatus = TaskResult::Status::Done;
        EnableForward();
    }
    NotifyOnNewAnswerGiven(noneLeft, true);
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && sound->successClip)
        sound->PlayNewAudioOnce(sound->successClip);
    SaveResult();
}

void TaskChatScript::StartTaskHintsEffect(float)
{
    // A hint still running is stopped first, as two of them would fade the same tiles towards
    // different colours.
    showWordsCoroutine.Stop();
    showWordsCoroutine = StartRoutine(ShowWordsHint(0.1f));
}

// Tints the first letter of each open word and fades it back, about 7.1 seconds in all: 0.1 of
// delay, 1 in, 5 held and 1 out. The cells are gathered once, so the same tiles are faded back
// even when a word is found in the meantime.
engine::Routine TaskChatScript::ShowWordsHint(float delay)
{
    co_await engine::WaitSeconds(delay);
    if (currStatus == TaskResult::Status::Done || !gridBuilt) co_return;
    std::vector<int> firsts;
    for (const AQuestion& q : questions)
        if (const std::vector<int> cells = findWordsLetterGrid.Search(q.answerWord); !cells.empty())
            firsts.push_back(cells.front());
    co_await FadeLetters(firsts, gridFontHintColor, 1.0f);
    co_await engine::WaitSeconds(5.0f);
    co_await FadeLetters(firsts, gridFontColor, 1.0f);
}

// The cells are taken by value because the coroutine goes on across frames and must not depend on
// a caller's variable. Each letter starts from the colour it has now, so a fade that follows an
// interrupted one does not jump.
engine::Routine TaskChatScript::FadeLetters(std::vector<int> cells, engine::Color to, float seconds)
{
    std::vector<engine::Color> from;
    for (int cell : cells)
    {
        const engine::Object* tile = findWordsLetterGrid.Tile(cell);
        const IPelText* label = tile ? tile->GetComponentInChildren<IPelText>() : nullptr;
        // A tile without a label still gets an entry, because from and cells are read with the
        // same index.
        from.push_back(label ? label->Color() : gridFontColor);
    }
    for (float t = 0.0f; t < seconds; t += GetWorld().GetTime().deltaTime)
    {
        const float k = std::clamp(t / seconds, 0.0f, 1.0f);
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (engine::Object* tile = findWordsLetterGrid.Tile(cells[i]))
                WordTiles::SetTextColor(*tile, engine::Color::Lerp(from[i], to, k));
        co_await engine::NextFrame();
    }
    // The last pass of the loop stops short of the goal, for instance at 0.98 of the way, so the
    // exact colour is set here. With seconds at 0 the loop does not run and the colour changes at
    // once.
    for (int cell : cells)
        if (engine::Object* tile = findWordsLetterGrid.Tile(cell)) WordTiles::SetTextColor(*tile, to);
}

// Writes a message to the store for the current room and task. When insertToDB is false, or there
// is no room or task, it returns without running the callback, so a step chained to the message
// does not happen either.
void TaskChatScript::AddMessageToChat(const Posted& message, ChatMessage::Direction dir, bool insertToDB,
                                      std::function<void()> callback)
{
    const std::shared_ptr<DBChatRoom> room = DBChat::currentRoom();
    if (!insertToDB || !room || !task) return;
    std::u16string text;
    DBMessage::MessageType type = DBMessage::MessageType::Text;
    std::string media;
    if (const auto* plain = std::get_if<std::u16string>(&message))
    {
        text = dir == ChatMessage::Direction::In ? WizardText(*plain) : *plain;
    }
    else
    {
        const ChooseItem& item = std::get<ChooseItem>(message);
        // For a picture item the caption travels as the text and the image path as the media. The
        // items of one list are told apart here one by one.
        if (!item.imagePath.empty())
        {
            text = item.imageText;
            media = item.imagePath;
            type = DBMessage::MessageType::TaskMedia;
        }
        else
        {
            text = item.text;
        }
    }
    // The wizard's lines are the task's own sender, never another user.
    const std::string from =
        dir == ChatMessage::Direction::In ? std::string(DBChat::taskWizardId) : std::string();
    DBChat::InsertMessage(room.get(), engine::Utf::ToUtf8(text), task->taskId, from, type, media,
                          [callback = std::move(callback)](std::shared_ptr<DBMessage>)
                          {
                              if (callback) callback();
                          });
}

// Takes a message out of the view and the store together. A message without a row in the view is
// left in the store as well.
void TaskChatScript::RemoveMessage(const DBMessage& message)
{
    ChatRoom* view = chat.Get();
    if (!view || !view->GetMessage(message.Id())) return;
    view->RemoveMessage(message.Id(), false);
    DBChat::DeleteMessage(message, nullptr);
}

void TaskChatScript::OnChatConfirmButton(const std::string& messageId, const std::u16string& text,
                                         ChatRoom::ConfirmMode mode)
{
    if (mode == ChatRoom::ConfirmMode::Edit)
    {
        ChatMessage* row = chat ? chat->GetMessage(messageId) : nullptr;
        // Only the child's own messages are edited.
        if (row && row->dbm() && IsOwn(*row->dbm()))
        {
            row->dbm()->text = engine::Utf::ToUtf8(text);
            DBChat::UpdateMessage(*row->dbm(), nullptr);
        }
    }
    else
    {
        AddMessageToChat(text, ChatMessage::Direction::Out, true, nullptr);
        if (chatType == ChatType::InputText)
        {
            if (questionIdx < static_cast<int>(questions.size()))
            {
                engine::Handle<TaskChatScript> self(*this);
                // The index is handed over by value, because questionIdx goes up right below while
                // the delay is still running. With three questions and questionIdx at 1, the first
                // answer schedules questions[1] and leaves questionIdx at 2. The third answer
                // finds it at 3, schedules nothing and raises it to 4.
                StartRoutine(DelayIE(nextQuestionDelay, questionIdx,
                                     [self](int index)
                                     {
                                         TaskChatScript* screen = self.Get();
                                         if (screen && index < static_cast<int>(screen->questions.size()))
                                             screen->AddMessageToChat(screen->questions[index].question,
                                                                      ChatMessage::Direction::In, true,
                                                                      nullptr);
                                     }));
            }
            ++questionIdx;
        }
    }
    // A text that is too short has still been posted and has moved the questions on, but it
    // changes neither the status nor the stored result nor the stars. The same goes for a text
    // written after the task is done.
    if (TextUtils::Trim(text).size() < minAnswerLength || currStatus == TaskResult::Status::Done) return;
    AnswerGiven();
}

// Records an accepted answer. questionIdx already includes the question just scheduled, hence the
// minus one for the stars: after the first of three answers it is 2 and one star is set. After the
// last it is 4, which is above 3 and means that all are given. In a chat of another type
// questionIdx stays 0 and an answer earns one star.
void TaskChatScript::AnswerGiven()
{
    currStatus = TaskResult::Status::FullyViewed;
    const bool allGiven = chatType != ChatType::InputText || questions.empty() ||
                          questionIdx > static_cast<int>(questions.size());
    EnableForward();
    SaveResult();
    SetSelectedAnswCount(questionIdx > 0 ? questionIdx - 1 : 1);
    NotifyOnNewAnswerGiven(allGiven, true);
}

// Does nothing when there is no navigation bar, so it can be called while progress is being
// restored as well as after an answer.
void TaskChatScript::EnableForward()
{
    if (INaviBar* bar = PelluviaController::_NavigationBar.Get())
    {
        bar->DisableFwdButtonTimer();
        bar->EnableFwdButton(true);
    }
}

// The coroutine holds its own copies of the index and the callback, so a caller may pass
// temporaries. A delay of 0 or less runs the callback without waiting.
engine::Routine TaskChatScript::DelayIE(float delay, int index, std::function<void(int)> callback)
{
    if (delay > 0.0f) co_await engine::WaitSeconds(delay);
    if (callback) callback(index);
}

void TaskChatScript::AddChoose()
{
    const std::vector<ChooseItem>* items = ChoiceItems();
    ChatRoom* view = chat.Get();
    if (!items || !view) return;
    engine::Handle<TaskChatScript> self(*this);
    const auto onChose = [self](int id)
    {
        if (TaskChatScript* screen = self.Get()) screen->OnChose(id);
    };
    // The first item decides for the whole list whether this is a choice of texts or of pictures.
    // Texts can be shown at once, while pictures have to be fetched first.
    if (items->front().imagePath.empty())
    {
        view->AddChoose(*items, false, onChose);
        return;
    }
    std::vector<std::string> paths;
    for (const ChooseItem& item : *items)
        paths.push_back(item.imagePath);
    Storage::GetTextures(paths,
                         [self, onChose](std::vector<std::shared_ptr<engine::Texture>> pictures)
                         {
                             TaskChatScript* screen = self.Get();
                             // The list is read from the task again when the pictures arrive, so
                             // the pointer taken before the request is not relied on.
                             const std::vector<ChooseItem>* source = screen ? screen->ChoiceItems() : nullptr;
                             if (!source || !screen->chat) return;
                             std::vector<ChooseItem> shown;
                             for (std::size_t i = 0; i < source->size(); ++i)
                             {
                                 const ChooseItem& old = (*source)[i];
                                 // The items shown are copies, so the task's own items do not take
                                 // on the textures. The text stays empty and the caption goes into
                                 // imageText. The id must be kept, since OnChose uses it to find
                                 // the item in the task's list. A picture missing at the end of
                                 // the reply becomes nullptr.
                                 ChooseItem item(old.id, u"", old.isCorrect, old.color, old.tag);
                                 item.imagePath = old.imagePath;
                                 item.imageText = old.imageText;
                                 item.picture = i < pictures.size() ? pictures[i] : nullptr;
                                 shown.push_back(std::move(item));
                             }
                             screen->chat->AddChoose(shown, false, onChose);
                         });
}

// Posts the choice and then the verdict, and saves the result whether the choice was right or
// wrong. A wrong one sets FullyViewed and brings neither the star nor the forward button. An id
// that is not in the task's list is ignored.
void TaskChatScript::OnChose(int id)
{
    const std::vector<ChooseItem>* items = ChoiceItems();
    if (!items) return;
    const auto item =
        std::find_if(items->begin(), items->end(), [id](const ChooseItem& c) { return c.id == id; });
    if (item == items->end()) return;
    const bool correct = item->isCorrect;
    AddMessageToChat(*item, ChatMessage::Direction::Out, true, nullptr);
    AddMessageToChat(
        engine::Utf::ToUtf16(Localization::Translate(correct ? "correct_answer" : "wrong_answer")),
        ChatMessage::Direction::In, true, nullptr);
    currStatus = correct ? TaskResult::Status::Done : TaskResult::Status::FullyViewed;
    if (correct) EnableForward();
    SaveResult();
    if (correct)
    {
        SetSelectedAnswCount(1);
        NotifyOnNewAnswerGiven(true, false);
    }
}

// Fetches the next older page when the view reaches its top, until a page shorter than the limit
// has shown that the history is complete.
void TaskChatScript::OnScrollToEdges(bool isTop)
{
    if (!isTop || fetchedAllMessages) return;
    engine::Handle<TaskChatScript> self(*this);
    DBChat::GetMessages(
        DBChat::currentRoom().get(), DBChat::defaultMessagesLimit, DBChat::onNewMessageEndAt(),
        [self](std::optional<std::vector<std::shared_ptr<DBMessage>>> page)
        {
            TaskChatScript* screen = self.Get();
            // A reply without a page leaves the paging state as it was, so the next scroll to the
            // top asks again.
            if (!screen || !screen->chat || !DBChat::currentRoom() || !page) return;
            screen->fetchedAllMessages =
                page->size() < static_cast<std::size_t>(DBChat::defaultMessagesLimit);
            if (page->empty()) return;
            // The paging time moves back to the oldest message of the page. The loop then goes
            // from new to old, because each message is put above the one before. In a page of 20,
            // index 19 is skipped and 18 down to 0 are inserted; a page of one message inserts
            // nothing.
            DBChat::onNewMessageEndAt() = page->front()->created_at;
            // The newest of the page is the message already shown at the top.
            for (std::size_t i = page->size() - 1; i-- > 0;)
                screen->chat->InsertOnTop((*page)[i]);
        },
        false);
}

void TaskChatScript::OnKeyboardStatus(float pos, bool hidden)
{
    if (!BibleHintPanel::IsInstance()) return;
    BibleHintPanel& panel = *BibleHintPanel::Instance();
    panel.EnableResizeBtn(hidden);
    if (hidden)
    {
        // An extended panel shrinks back on its own; a compact one was only fitted to the
        // keyboard and keeps its state, so it gets its own size back.
        if (panel.Extended())
            panel.ResizePanel(BibleHintPanel::SizeState::Compact);
        else if (panelSizeBeforeKeyboard)
            panel.SetSize(*panelSizeBeforeKeyboard);
        panelSizeBeforeKeyboard.reset();
        return;
    }
    // The size is remembered at the first report alone, because a later one with the keyboard
    // still open would find the panel already fitted to it. An extended panel is not remembered,
    // as it goes back to Compact.
    if (!panelSizeBeforeKeyboard && !panel.Extended()) panelSizeBeforeKeyboard = panel.Size();
    const ChatRoom* view = chat.Get();
    const float inputArea = view ? view->BottomAreaSize().y : 0.0f;
    // The panel gets the space between the top of the screen and the input area above the
    // keyboard. With a screen height of 1000, a keyboard edge at -100 and an input area of 80,
    // that is 500 + 100 - 80 = 520. A negative result becomes 0.
    const float height = std::max(0.0f, PelluviaController::ScreenHeight / 2.0f - pos - inputArea);
    panel.SetSize({panel.Size().x, height});
}

// Shows the idle hint for the kind of task at hand, or plays the task in an automatic test. A word
// search or a choice that has nothing to point at falls through to the part for the test.
bool TaskChatScript::AnimHelper()
{
    if (!TaskScript::AnimHelper()) return false;
    HandHelper* hand = HandHelper::Instance();
    if (chatType == ChatType::FindWords && gridBuilt && !questions.empty() && hand)
    {
        std::vector<engine::Vec3> path;
        for (int cell : findWordsLetterGrid.Search(questions.front().answerWord))
            path.push_back(findWordsLetterGrid.CellPosition(cell));
        if (!path.empty())
        {
            hand->AnimHelperPath(path, true, 0.1f);
            return true;
        }
    }
    if (chatType == ChatType::ChooseAnswer && chat && !chat->ChooseItems().empty() && ChoiceItems())
    {
        // 0 stands for no correct item, so the hand points only at an item with a positive id. Of
        // several correct items the last in the list is taken, and its button is then found by the
        // same id.
        int lastCorrect = 0;
        for (const ChooseItem& item : *ChoiceItems())
            if (item.isCorrect) lastCorrect = item.id;
        PelSprite* target = nullptr;
        for (PelSprite* sprite : chat->ChooseItems())
            if (ButtonS* button = sprite ? sprite->GetObject().GetComponent<ButtonS>() : nullptr;
                button && button->Id() == lastCorrect)
                target = sprite;
        if (lastCorrect > 0 && target && hand)
        {
            const engine::Vec3 at = target->GetObject().Position();
            // The forward request at the end is raised only in an automatic test; for a child the
            // hand just points the item out.
            hand->AnimHelper(at, at, at, "pause(0.2);move2(0.2);clr(0.9);call(done)", false,
                             [](const std::string&)
                             {
                                 if (HandHelper::IsInAutoTest())
                                     TaskScreenEvents::pointAtForwardRequested.Raise(0.0f, false);
                             });
            return true;
        }
    }
    // Outside an automatic test the helper ends here, so no answer is posted in the child's name.
    if (!HandHelper::IsInAutoTest()) return true;
    // The extra message also covers the case that no question has been counted yet. From
    // questionIdx 0, three questions take four messages to reach 4, which AnswerGiven accepts as
    // complete.
    if (chatType == ChatType::InputText && !questions.empty())
    {
        // One message more than questions: the answer to the last one completes the task.
        for (std::size_t i = 0; i <= questions.size(); ++i)
            OnChatConfirmButton("1", u"Autotest_" + engine::Utf::ToUtf16(std::to_string(i)),
                                ChatRoom::ConfirmMode::Send);
    }
    else
    {
        OnChatConfirmButton("1", u"Autotest", ChatRoom::ConfirmMode::Send);
    }
    TaskScreenEvents::pointAtForwardRequested.Raise(0.0f, false);
    return true;
}

void TaskChatScript::SaveResult()
{
    // Playing a task in preview mode stores no result.
    if (PreviewMode() || !task) return;
    // Stored under the task's own type, so the stored result is found again for the task.
    auto saved = std::make_unique<TaskChatResult>(task->taskId);
    saved->taskType = task->type;
    SaveCurrentResult(std::move(saved));
}

// Waits until the conversation has been restored or given up, so that neither the hint nor a trace
// meets a half-built state. The grid follows the pointer in every frame that gets this far, but a
// word is judged on release and not while the finger is still moving.
void TaskChatScript::Update()
{
    if (!messagesLoaded || IsPaused() || !IsLoaded()) return;
    UpdateHelper(true);
    if (!gridBuilt) return;
    const FindWordsLetterGrid::Stroke stroke =
        findWordsLetterGrid.Track(WordsTaskScript::PointerWorld(), InputS::GetMouseButtonDown(0),
                                  InputS::GetMouseButton(0), InputS::GetMouseButtonUp(0));
    if (stroke == FindWordsLetterGrid::Stroke::Released) OnGridSelection(findWordsLetterGrid.SelectedText());
}

void TaskChatScript::OnDestroy()
{
    if (chatType == ChatType::InputText && chat)
        if (ChatMessage* last = chat->GetMessage(chat->MessagesCount() - 1); last && last->dbm())
        {
            // The text is copied because the row it comes from is removed inside the loop. The
            // loop also has to end there, as last must not be used again after that.
            const std::string caption = last->dbm()->text;
            for (const AQuestion& q : questions)
                if (engine::Utf::ToUtf8(WizardText(q.question)) == caption)
                {
                    // An unanswered question does not stay at the end of the conversation.
                    RemoveMessage(*last->dbm());
                    break;
                }
        }
    if (chat)
    {
        // Unsubscribing and writing the visit time both need the room, so the pointer is cleared
        // after them. A screen that has no chat leaves the current room in DBChat untouched.
        DBChat::UnsubscribeRoomEvents(DBChat::currentRoom().get());
        DBChat::UpdateRoomLastVisitTime(DBChat::currentRoom().get());
        DBChat::currentRoom() = nullptr;
    }
    TaskScript::OnDestroy();
}

} // namespace pelluvia
