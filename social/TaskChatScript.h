#pragma once

#include "content/tasks/ChooseItem.h"
#include "content/tasks/TaskChatTypes.h"
#include "social/ChatMessage.h"
#include "social/ChatRoom.h"
#include "social/DBChatRoom.h"
#include "social/DBMessage.h"
#include "social/DBUser.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/words/FindWordsLetterGrid.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pelluvia
{

class Task;
class TaskResult;

// What every chat task of the running app shares: the colour of the wizard's questions and of
// the room's bottom area, replaced by a chat task whose last area has an items colour.
struct TaskChatShared
{
    engine::Color multiQuestionColor{0.616f, 0.318f, 0.533f, 1.0f};
    engine::Color bottomAreaColor{0.0f, 0.0f, 0.0f, 0.0f};
};

// A task played as a conversation in the lesson's room of the chat: a task wizard posts the
// task's title and its questions as incoming messages; the child answers by typing (InputText,
// Default), by tapping one of the offered answers (ChooseAnswer) or by tracing the asked word
// in a letter grid under the chat (FindWords). Every message, the
// wizard's and the child's, is written to the chat store with the task's id, so reopening the
// task shows the conversation again and the progress is rebuilt from the stored messages.
// Wizard messages carry the sender "taskwizard"; the child's carry the chat user's id, and
// only those the child may edit or delete.
//
// Without a chat user (chat off, or sign-in refused), or when the store keeps a room of another
// kind under the lesson's room id, no room is shown and the lesson navigation stays usable. The room view
// lives under the task's object and dies with it. Main thread only.
class TaskChatScript final : public TaskScript
{
public:
    using ChatType = TaskChatTypes::ChatType;
    // A question the wizard asks and the word it expects (find-words chats).
    struct AQuestion
    {
        std::u16string question;
        std::u16string answerWord;
    };
    // What AddMessageToChat posts: a text, or an answer item (its picture path is stored).
    using Posted = std::variant<std::u16string, ChooseItem>;

    static constexpr float nextQuestionDelay = 0.8f;
    static constexpr std::size_t minAnswerLength = 2;
    // Depth of the room view and the letter grid under the task's object.
    static constexpr float chatZ = -30.0f;

    static engine::Color& multiQuestionColor() { return shared.multiQuestionColor; }
    static engine::Color& bottomAreaColor() { return shared.bottomAreaColor; }
    static void ResetForTests() { shared = TaskChatShared(); }

    // The questions of a find-words description: each line "question [word]" gives the text
    // before the bracket (without its last character) followed by the text after it, and the
    // word; lines without a "[" before a "]" (or with "]" first) are skipped.
    static std::vector<AQuestion> ParseWordQuestions(std::u16string_view description);
    // Every line feed, "{", "}", "[" and "]" removed.
    static std::u16string CleanFromLink(std::u16string_view text);
    // The text a wizard line is stored as: "[" becomes a line feed, "]" goes.
    static std::u16string WizardText(std::u16string_view text);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool AnimHelper() override;
    // Find words: the first letters of the open words light up for a while.
    void StartTaskHintsEffect(float delay = 0.0f) override;
    void SaveResult() override;

    // The chat user is known (null: no chat): builds the room view and reads the room.
    void CreateChatView(std::shared_ptr<DBUser> user);
    void ShowChat(int taskId, std::u16string_view title, std::shared_ptr<engine::Texture> titleIcon);
    // Writes a message of the wizard (In) or the child (Out) with the task's id; bubbles appear
    // through the room's live handler. Nothing without insertToDB or without a current room.
    void AddMessageToChat(const Posted& message, ChatMessage::Direction dir, bool insertToDB,
                          std::function<void()> callback);
    // Removes the bubble and the stored message; a message without a shown bubble stays.
    void RemoveMessage(const DBMessage& message);
    void OnChatConfirmButton(const std::string& messageId, const std::u16string& text,
                             ChatRoom::ConfirmMode mode);
    void OnChose(int id);
    // pos: the keyboard's top edge (world y) when it opens. With the Bible hint panel on screen,
    // the open keyboard locks its resize button and fits the panel between the top of the
    // screen and the room's input area; the closed keyboard gives it back its compact size.
    void OnKeyboardStatus(float pos, bool hidden);
    // Find words: the child's traced text, checked against the first open word.
    void OnGridSelection(std::u16string_view text);

    ChatType chatType = ChatType::Default;
    std::vector<AQuestion> questions;
    std::u16string mainTitle;
    int questionIdx = 0;
    bool messagesLoaded = false;

    engine::Color gridFontColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color gridFontHintColor{0.945f, 0.353f, 0.141f, 1.0f};

    ChatRoom* Room() const { return chat.Get(); }
    FindWordsLetterGrid& Grid() { return findWordsLetterGrid; }
    Task* BoundTask() const { return task; }

private:
    void LoadResult();
    void OnRoomRead(std::shared_ptr<DBChatRoom> room);
    void SubscribeRoom(const DBChatRoom& room);
    void RestoreProgress(const std::vector<std::shared_ptr<DBMessage>>& page);
    void AddChoose();
    void OnScrollToEdges(bool isTop);
    void AnswerGiven();
    void EnableForward();
    const std::vector<ChooseItem>* ChoiceItems() const;
    engine::Routine DelayIE(float delay, int index, std::function<void(int)> callback);
    void BuildGrid();
    void ReplayFoundWords(const std::vector<std::shared_ptr<DBMessage>>& own);
    void AskFirstOpenWord();
    // The last incoming text bubble's caption, scanning from the newest.
    std::u16string LastIncomingCaption() const;
    engine::Routine ShowWordsHint(float delay);
    engine::Routine FadeLetters(std::vector<int> cells, engine::Color to, float seconds);

    static inline TaskChatShared shared;

    Task* task = nullptr;
    engine::Handle<ChatRoom> chat;
    TaskResult* result = nullptr;
    bool fetchedAllMessages = false;
    FindWordsLetterGrid findWordsLetterGrid;
    bool gridBuilt = false;
    // The Bible panel's compact size while the keyboard has it fitted above the input area.
    std::optional<engine::Vec2> panelSizeBeforeKeyboard;
    engine::Color gridCellColor{0.6f, 0.4f, 0.2f, 1.0f};
    engine::Color gridHighlightColor{1.0f, 0.85f, 0.2f, 1.0f};
    engine::Color gridMultiHighlightColor{1.0f, 1.0f, 0.24f, 1.0f};
    engine::RoutineHandle showWordsCoroutine;
};

} // namespace pelluvia
