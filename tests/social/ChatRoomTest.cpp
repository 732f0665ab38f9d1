#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/app/TestScreen.h"

#include "app/PelluviaController.h"
#include "app/ColorUtils.h"
#include "content/tasks/ChooseItem.h"
#include "settings/Localization.h"
#include "social/ChatRoom.h"
#include "social/DBChat.h"
#include "social/FirebaseAuthUtils.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/DepthMask.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace pelluvia
{
namespace
{

// 2026-03-04 12:00 UTC, in milliseconds since 1970.
constexpr std::int64_t noon = 1772625600000;
constexpr std::int64_t minute = 60 * 1000;
constexpr std::int64_t day = 24 * 60 * minute;

// A room screen on a 1280 x 720 screen (padding 9) with a signed-in chat user "me" and a
// current room, on the fake clock.
class ChatRoomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        DBChat::ResetForTests();
        ChatView::ResetForTests();
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::padding = 9.0f;
        DBChat::currentUser() = std::make_shared<DBUser>("me", "Me", "", DBUser::UserType::Default);
        room = std::make_shared<DBChatRoom>("room1");
        room->title = "Noah";
        DBChat::currentRoom() = room;
    }
    void TearDown() override
    {
        DBChat::ResetForTests();
        ChatView::ResetForTests();
        ::test::ResetAppState();
    }

    ChatRoom& Open(ChatRoom::ChatRoomType type = ChatRoom::ChatRoomType::Private)
    {
        DBChat::currentUser()->groups.emplace(room->Id(), 0);
        ChatRoom* chat = ChatView::Init<ChatRoom>(room->Id(), {0.0f, 0.0f}, nullptr, {0.0f, 0.0f, 0.0f},
                                                  {1.0f, 1.0f, 1.0f, 1.0f});
        EXPECT_NE(chat, nullptr);
        chat->chatRoomType = type;
        chat->ShowChat("", "Noah", nullptr);
        return *chat;
    }

    static std::shared_ptr<DBMessage> Message(const std::string& id, const std::string& from,
                                              std::int64_t utcMs, const std::string& text = "Hello")
    {
        auto m = std::make_shared<DBMessage>("room1", id);
        m->from = from;
        m->text = text;
        m->created_at = FirebaseAuthUtils::TicksFromUnixMilliseconds(utcMs);
        m->updated_at = m->created_at;
        return m;
    }

    static int Separators(const ChatRoom& chat)
    {
        int count = 0;
        for (int i = 0; i < chat.MessagesCount(); ++i)
            if (chat.GetMessage(i)->MessageType() == ChatMessage::Type::Utility) ++count;
        return count;
    }

    static float Y(const ChatMessage* row) { return row->GetObject().LocalPosition().y; }

    ::test::FrameDriver driver;
    std::shared_ptr<DBChatRoom> room;
};

TEST_F(ChatRoomTest, DaysGetSeparatorsAndTheYearCounts)
{
    ChatRoom& chat = Open();
    chat.OnNewDBMessageHandler(Message("a", "me", noon));
    ASSERT_EQ(chat.MessagesCount(), 2);
    EXPECT_EQ(chat.GetMessage(0)->MessageType(), ChatMessage::Type::Utility);
    EXPECT_GT(Y(chat.GetMessage(0)), Y(chat.GetMessage(1))) << "the separator stands above the first row";

    chat.OnNewDBMessageHandler(Message("b", "other", noon + 5 * minute));
    EXPECT_EQ(Separators(chat), 1) << "the same day shares the separator";
    chat.OnNewDBMessageHandler(Message("c", "other", noon + day));
    EXPECT_EQ(Separators(chat), 2) << "a new day gets one";
    // The same day of the year, a year later: another day all the same.
    chat.OnNewDBMessageHandler(Message("d", "other", noon + day + 365 * day));
    EXPECT_EQ(Separators(chat), 3);

    for (int i = 1; i < chat.MessagesCount(); ++i)
        EXPECT_LT(Y(chat.GetMessage(i)), Y(chat.GetMessage(i - 1))) << "rows go downward, row " << i;
}

// The first row and its separator end at the bottom of the empty view: the row 0.5 padding
// above the view's lower edge, its day separator one padding above the row; later rows go on
// downward, 0.5 padding apart (places in the scrolled content, whose top is y 0).
TEST_F(ChatRoomTest, TheFirstRowAndItsSeparatorSitAtTheBottomOfTheEmptyView)
{
    ChatRoom& chat = Open();
    const ScrollingHelper* scroller = chat.ChatScroller();
    ASSERT_NE(scroller, nullptr);
    const float p = PelluviaController::padding;
    const float viewH = scroller->ViewSize().y;
    chat.OnNewDBMessageHandler(Message("a", "me", noon));
    ASSERT_EQ(chat.MessagesCount(), 2);
    const ChatMessage* separator = chat.GetMessage(0);
    const ChatMessage* first = chat.GetMessage(1);
    const auto bottom = [](const ChatMessage* row) { return Y(row) - row->Size().y / 2.0f; };
    const auto top = [](const ChatMessage* row) { return Y(row) + row->Size().y / 2.0f; };
    EXPECT_NEAR(bottom(first), -viewH + 0.5f * p, 0.01f);
    EXPECT_NEAR(bottom(separator) - top(first), p, 0.01f);
    EXPECT_NEAR(chat.ContentHeight(), viewH, 0.01f) << "the first view is filled";

    chat.OnNewDBMessageHandler(Message("b", "me", noon + minute));
    const ChatMessage* second = chat.GetMessage(std::string_view("b"));
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(bottom(first) - top(second), 0.5f * p, 0.01f);
}

// The opener stores an edit from the row's record, so the row carries the new text by the time
// the confirm event tells it; the event says Edit, and the room is back in Send mode after it.
TEST_F(ChatRoomTest, ConfirmingAnEditUpdatesTheRowBeforeTellingTheOpener)
{
    ChatRoom& chat = Open();
    chat.OnNewDBMessageHandler(Message("m", "me", noon, "Hi"));
    std::string storedText;
    std::string confirmedId;
    ChatRoom::ConfirmMode confirmedMode = ChatRoom::ConfirmMode::Send;
    chat.SubscribeOnConfirmButton(
        [&](std::string id, std::u16string, ChatRoom::ConfirmMode mode)
        {
            confirmedId = id;
            confirmedMode = mode;
            if (const ChatMessage* row = chat.GetMessage(std::string_view(id)); row && row->dbm())
                storedText = row->dbm()->text;
        });
    chat.OnMessageUtilsButton("m", ButtonTypes::EditPen);
    driver.Steps(60);
    ASSERT_EQ(chat.ConfirmButton()->ButtonType(), ButtonTypes::CheckMark);
    EXPECT_EQ(chat.ConfirmButton()->GetObject().Name(), "m");
    chat.InputText()->SetText(u"Hi Noah");
    chat.OnConfirmTap(chat.ConfirmButton()->GetObject().Name());
    EXPECT_EQ(confirmedId, "m");
    EXPECT_EQ(confirmedMode, ChatRoom::ConfirmMode::Edit);
    EXPECT_EQ(storedText, "Hi Noah");
    driver.Steps(60);
    EXPECT_EQ(chat.ConfirmButton()->ButtonType(), ButtonTypes::UpArrow);
    EXPECT_EQ(chat.Mode(), ChatRoom::ConfirmMode::Send);
}

TEST_F(ChatRoomTest, TheFirstLiveMessageSetsThePagingBoundAndRepeatsAreIgnored)
{
    ChatRoom& chat = Open();
    ASSERT_EQ(DBChat::onNewMessageEndAt(), DBChat::noBound);
    const auto first = Message("a", "me", noon);
    chat.OnNewDBMessageHandler(first);
    EXPECT_EQ(DBChat::onNewMessageEndAt(), first->created_at);
    chat.OnNewDBMessageHandler(Message("b", "me", noon + minute));
    EXPECT_EQ(DBChat::onNewMessageEndAt(), first->created_at) << "only the first one marks the bound";
    chat.OnNewDBMessageHandler(Message("a", "me", noon));
    EXPECT_EQ(chat.MessagesCount(), 3) << "a message already shown is not added twice";
    EXPECT_TRUE(chat.GetMessage(1)->Output());
}

TEST_F(ChatRoomTest, PublicRoomsShowTheSenderIconUnlessTheSameSenderWroteJustBefore)
{
    ChatRoom& chat = Open(ChatRoom::ChatRoomType::Public);
    chat.AddMember("ann", u"Ann Lee");
    chat.AddMember("bob", u"Bob");
    struct Case
    {
        const char* id;
        const char* from;
        std::int64_t at;
        bool icon;
    };
    const Case cases[] = {
        {"1", "ann", noon, true},
        {"2", "ann", noon + 10 * minute, false},    // same sender within 15 minutes
        {"2b", "ann", noon + 25 * minute, false},   // exactly 900 s later
        {"3", "ann", noon + 40 * minute + 1, true}, // more than 900 s later
        {"4", "bob", noon + 41 * minute, true},     // another sender
        {"5", "ghost", noon + 42 * minute, true},   // not a member
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        chat.OnNewDBMessageHandler(Message(c.id, c.from, c.at));
        const ChatMessage* row = chat.GetMessage(std::string_view(c.id));
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->Icon(), nullptr);
        EXPECT_EQ(row->Icon()->GetObject().LocalScale().x > 0.5f, c.icon);
    }
    EXPECT_EQ(chat.GetMessage(std::string_view("1"))->Icon()->Color(), ChatRoom::membersColors()[0]);
    EXPECT_EQ(chat.GetMessage(std::string_view("4"))->Icon()->Color(), ChatRoom::membersColors()[1]);
    const ChatMessage* ghost = chat.GetMessage(std::string_view("5"));
    EXPECT_EQ(ghost->Icon()->Color(), ChatRoom::deletedUserColor);
    ASSERT_NE(ghost->FromText(), nullptr);
}

// Message texts are white by design; on the yellow of an own message or a light question colour
// they stand on a dark rim of their bubble, the date line and sender name too, and on a dark
// bubble on none; the day
// separator's dark text stands on a white one.
// What a row's letters look like once drawn over its bubble: the colour blended by its alpha.
engine::Color Seen(const engine::Color& letters, const engine::Color& under)
{
    return {letters.r * letters.a + under.r * (1.0f - letters.a),
            letters.g * letters.a + under.g * (1.0f - letters.a),
            letters.b * letters.a + under.b * (1.0f - letters.a), 1.0f};
}

bool Rimless(const IPelText& label)
{
    const auto* text = label.Object().GetComponent<engine::Text>();
    return text && (!text->settings.outline.enabled || text->settings.outline.color.a == 0.0f);
}

// The em of a label's letters on the screen, in scene units.
float DrawnFontSize(const IPelText& label)
{
    const auto* text = label.Object().GetComponent<engine::Text>();
    return text ? text->settings.fontSize * label.Object().LocalScale().y : 0.0f;
}

TEST_F(ChatRoomTest, MessageTextsReadOnEveryBubbleColour)
{
    ChatRoom& chat = Open(ChatRoom::ChatRoomType::Public);
    chat.AddMember("ann", u"Ann Lee");
    chat.OnNewDBMessageHandler(Message("own", "me", noon));
    chat.OnNewDBMessageHandler(Message("in", "ann", noon + minute));
    ChatMessage* question = chat.GetMessage(std::string_view("in"));
    ASSERT_NE(question, nullptr);
    question->SetMessageColor({1.0f, 1.0f, 1.0f, 1.0f});
    // White texts on the white bubble of a task's question stand on a dark rim, wide enough to
    // read them by: at least 2 units and a twelfth of their em.
    for (const IPelText* label : {question->TextObj(), question->DateText(), question->FromText()})
    {
        if (!label) continue;
        const auto* text = label->Object().GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(text->settings.outline.enabled);
        EXPECT_GE(ColorUtils::ContrastRatio({1.0f, 1.0f, 1.0f, 1.0f}, text->settings.outline.color), 4.5f);
        const float scale = label->Object().LocalScale().y;
        const float rim = std::min(std::abs(text->settings.outline.distance.x),
                                   std::abs(text->settings.outline.distance.y)) *
                          scale;
        EXPECT_GE(rim, std::max(2.0f, text->settings.fontSize * scale / 12.0f));
    }
    // Own messages on their yellow and others' on their dark bubble read as they are, no rim
    // crowding the time line's small letters, each at 4.5 : 1 or more; the time is drawn large enough to read
    // at a glance.
    chat.OnNewDBMessageHandler(Message("plain", "ann", noon + 2 * minute));
    for (const char* id : {"own", "plain"})
    {
        SCOPED_TRACE(id);
        const ChatMessage* row = chat.GetMessage(std::string_view(id));
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->DateText(), nullptr);
        const engine::Color bubble = row->Bubble()->Color();
        EXPECT_GE(ColorUtils::ContrastRatio(Seen(row->TextObj()->Color(), bubble), bubble), 4.5f);
        EXPECT_GE(ColorUtils::ContrastRatio(Seen(row->DateText()->Color(), bubble), bubble), 4.5f);
        for (const IPelText* label : {row->TextObj(), row->DateText()})
            EXPECT_TRUE(Rimless(*label));
        EXPECT_GE(DrawnFontSize(*row->DateText()), 14.0f);
    }
    // The day separator's see-through pill lies on an opaque white plate, so the pair reads the
    // same over any picture, and its dark words read on them as they are.
    ASSERT_EQ(chat.GetMessage(0)->MessageType(), ChatMessage::Type::Utility);
    IPelText* dayText = chat.GetMessage(0)->TextObj();
    ASSERT_NE(dayText, nullptr);
    EXPECT_TRUE(Rimless(*dayText));
    const engine::Object* pill = dayText->Object().Parent();
    ASSERT_NE(pill, nullptr);
    const engine::Object* plateObject = pill->FindChild("DayPlate");
    ASSERT_NE(plateObject, nullptr);
    const engine::Color plate = plateObject->GetComponent<PelSprite>()->Color();
    EXPECT_EQ(plate.a, 1.0f);
    const engine::Color seen = Seen(pill->GetComponent<PelSprite>()->Color(), plate);
    EXPECT_GE(ColorUtils::ContrastRatio(dayText->Color(), seen), 4.5f);
    // Its words are a text line's size, and its pill holds them with room above and below.
    EXPECT_GE(DrawnFontSize(*dayText), 28.0f);
    EXPECT_GE(pill->GetComponent<PelSprite>()->Size().y, dayText->PreferredHeight() + 8.0f);
}

// A message reads at a text line's size (30 units, 15 pixels on a phone's 360-pixel side) and
// its time at a glance's (24 units, 12 pixels there), never the 20 and 15 units that drew
// 10-pixel letters on a phone; the scene is 720 units across the shorter side of every window,
// so these sizes hold on each.
TEST_F(ChatRoomTest, MessagesReadAtATextLinesSize)
{
    ChatRoom& chat = Open(ChatRoom::ChatRoomType::Public);
    chat.AddMember("ann", u"Ann Lee");
    chat.OnNewDBMessageHandler(Message("in", "ann", noon, "Who built the ark?"));
    const ChatMessage* row = chat.GetMessage(std::string_view("in"));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->DateText(), nullptr);
    EXPECT_NEAR(DrawnFontSize(*row->TextObj()), 30.0f, 0.5f);
    EXPECT_NEAR(DrawnFontSize(*row->DateText()), 24.0f, 0.5f);
    // The bubble still holds its grown text.
    EXPECT_GE(row->Size().y, row->TextObj()->PreferredHeight());
}

// A message's time is faded only on a window large enough to draw its strokes whole; on a
// phone's 360 pixels it takes the message's own colour, on own and others' bubbles alike.
TEST_F(ChatRoomTest, TheTimeIsFadedOnlyWhereItIsDrawnLargeEnough)
{
    const struct Case
    {
        int width, height;
        bool faded;
    } cases[] = {{640, 360, false}, {360, 640, false}, {1280, 720, true}, {720, 1280, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        driver.world.GetScreen().width = c.width;
        driver.world.GetScreen().height = c.height;
        ChatRoom& chat = Open(ChatRoom::ChatRoomType::Public);
        chat.AddMember("ann", u"Ann Lee");
        chat.OnNewDBMessageHandler(Message("own", "me", noon));
        chat.OnNewDBMessageHandler(Message("in", "ann", noon + minute));
        for (const char* id : {"own", "in"})
        {
            SCOPED_TRACE(id);
            const ChatMessage* row = chat.GetMessage(std::string_view(id));
            ASSERT_NE(row, nullptr);
            ASSERT_NE(row->DateText(), nullptr);
            const float full = row->TextObj()->Color().a;
            EXPECT_NEAR(row->DateText()->Color().a, c.faded ? 0.7f * full : full, 0.01f);
        }
        driver.world.DestroyImmediate(chat.GetObject());
        ChatView::ResetForTests();
    }
}

TEST_F(ChatRoomTest, AnOlderPageKeepsTheRowsInViewWhereTheyAre)
{
    ChatRoom& chat = Open();
    chat.OnNewDBMessageHandler(Message("new", "me", noon));
    ScrollingHelper* scroller = chat.ChatScroller();
    ASSERT_NE(scroller, nullptr);
    const engine::Object* newest = &chat.GetMessage(std::string_view("new"))->GetObject();
    const float before = newest->LocalPosition().y + scroller->Position().y;

    chat.InsertOnTop(Message("old", "other", noon - 5 * minute));
    ASSERT_EQ(chat.MessagesCount(), 3);
    EXPECT_EQ(chat.GetMessage(1)->Id(), "old") << "under the top separator";
    EXPECT_FLOAT_EQ(newest->LocalPosition().y + scroller->Position().y, before);

    chat.InsertOnTop(Message("older", "other", noon - 2 * day));
    EXPECT_EQ(Separators(chat), 2) << "a page message from another day gets its own separator";
    EXPECT_EQ(chat.GetMessage(0)->MessageType(), ChatMessage::Type::Utility);
    EXPECT_EQ(chat.GetMessage(1)->Id(), "older");
    EXPECT_FLOAT_EQ(newest->LocalPosition().y + scroller->Position().y, before);
    for (int i = 1; i < chat.MessagesCount(); ++i)
        EXPECT_LT(Y(chat.GetMessage(i)), Y(chat.GetMessage(i - 1))) << "row " << i;
}

// A page row from the same sender written shortly before the row under it takes that row's
// icon; a row of another sender keeps its icon, which tells who wrote it.
TEST_F(ChatRoomTest, AnOlderPageHidesTheIconBelowOnlyForTheSameSender)
{
    ChatRoom& chat = Open(ChatRoom::ChatRoomType::Public);
    chat.AddMember("ann", u"Ann Lee");
    chat.AddMember("bob", u"Bob");
    chat.OnNewDBMessageHandler(Message("ann1", "ann", noon));
    const auto iconShown = [&chat](const char* id)
    {
        const ChatMessage* row = chat.GetMessage(std::string_view(id));
        return row && row->Icon() && row->Icon()->GetObject().LocalScale().x > 0.5f;
    };
    ASSERT_TRUE(iconShown("ann1"));
    chat.InsertOnTop(Message("bob1", "bob", noon - 5 * minute));
    EXPECT_TRUE(iconShown("ann1")) << "another sender's row keeps its icon";
    chat.InsertOnTop(Message("bob0", "bob", noon - 10 * minute));
    EXPECT_FALSE(iconShown("bob1")) << "the same sender five minutes later";
    EXPECT_TRUE(iconShown("bob0"));
    EXPECT_EQ(chat.GetMessage(std::string_view("bob0"))->Icon()->Color(), ChatRoom::membersColors()[1]);
}

// Rows farther than 1.5 screen heights from the screen's centre are switched off, and come back
// when the list scrolls them near.
TEST_F(ChatRoomTest, RowsFarFromTheScreenAreSwitchedOffUntilScrolledNear)
{
    ChatRoom& chat = Open();
    for (int i = 0; i < 60; ++i)
        chat.OnNewDBMessageHandler(Message("m" + std::to_string(i), "me", noon + i * minute));
    driver.Steps(30);
    const ChatMessage* first = chat.GetMessage(std::string_view("m0"));
    const ChatMessage* last = chat.GetMessage(std::string_view("m59"));
    ASSERT_TRUE(first && last);
    const float limit = 1.5f * PelluviaController::ScreenHeight;
    ASSERT_GT(first->GetObject().Position().y, limit) << "the oldest row is far above the newest";
    EXPECT_FALSE(first->GetObject().ActiveSelf());
    EXPECT_TRUE(last->GetObject().ActiveSelf());

    chat.ScrollToMessage("m0");
    driver.Steps(60);
    ASSERT_LT(std::fabs(first->GetObject().Position().y), limit);
    EXPECT_TRUE(first->GetObject().ActiveSelf()) << "scrolled near, it shows again";
    EXPECT_TRUE(first->Highlighted());
    EXPECT_GT(std::fabs(last->GetObject().Position().y), limit);
    EXPECT_FALSE(last->GetObject().ActiveSelf());
}

// A row scrolled partly under the header is switched off with the rows above it, so that it
// does not show as a cut bubble below the header; the row below it, wholly in view, stays.
TEST_F(ChatRoomTest, ARowPartlyUnderTheHeaderIsSwitchedOff)
{
    ChatRoom& chat = Open();
    const int count = 20;
    for (int i = 0; i < count; ++i)
        chat.OnNewDBMessageHandler(Message("m" + std::to_string(i), "me", noon + i * minute));
    driver.Steps(30);
    ScrollingHelper* scroller = chat.ChatScroller();
    ASSERT_NE(scroller, nullptr);
    const engine::Object* header = chat.Header();
    const engine::Object* bar = header ? header->FindChild("HeaderBar") : nullptr;
    ASSERT_NE(bar, nullptr);
    const float headerFoot =
        bar->Position().y - bar->GetComponent<PelSprite>()->Size().y * bar->LossyScale().y / 2.0f;
    const auto row = [&chat](int i) { return chat.GetMessage(std::string_view("m" + std::to_string(i))); };
    const auto top = [](const ChatMessage& m) { return m.GetObject().Position().y + m.Size().y / 2.0f; };
    const auto foot = [](const ChatMessage& m) { return m.GetObject().Position().y - m.Size().y / 2.0f; };

    // The newest row whose middle stands above the header's foot, moved down to straddle it.
    int chosen = -1;
    for (int i = 0; i < count; ++i)
    {
        ASSERT_NE(row(i), nullptr);
        if (row(i)->GetObject().Position().y > headerFoot) chosen = i;
    }
    ASSERT_GE(chosen, 0) << "the rows reach up under the header";
    ASSERT_LT(chosen, count - 1);
    const float down = row(chosen)->GetObject().Position().y - headerFoot;
    scroller->SetPosition(scroller->Position() - engine::Vec2(0.0f, down));
    driver.Steps(2);
    ASSERT_GT(top(*row(chosen)), headerFoot + 1.0f);
    ASSERT_LT(foot(*row(chosen)), headerFoot - 1.0f);
    ASSERT_LE(top(*row(chosen + 1)), headerFoot);

    for (int i = 0; i <= chosen; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(row(i)->GetObject().ActiveSelf()) << "under the header";
    }
    EXPECT_TRUE(row(chosen + 1)->GetObject().ActiveSelf()) << "wholly in view";
}

TEST_F(ChatRoomTest, EditsAndRemovalsMoveTheRowsBelow)
{
    ChatRoom& chat = Open();
    chat.OnNewDBMessageHandler(Message("a", "me", noon, "Hi"));
    chat.OnNewDBMessageHandler(Message("b", "other", noon + minute, "Below"));
    const ChatMessage* below = chat.GetMessage(std::string_view("b"));
    const float y0 = Y(below);
    const float h0 = chat.GetMessage(std::string_view("a"))->Size().y;
    const float content0 = chat.ContentHeight();

    chat.EditMessage("a", u"A much longer text that needs several lines in its bubble, so the bubble grows "
                          u"taller than before and the rows under it have to make room for it.");
    const float h1 = chat.GetMessage(std::string_view("a"))->Size().y;
    ASSERT_NE(h1, h0) << "the row was laid out again";
    EXPECT_FLOAT_EQ(Y(below), y0 - (h1 - h0));
    EXPECT_FLOAT_EQ(chat.ContentHeight(), content0 + (h1 - h0));
    EXPECT_EQ(chat.GetMessage(std::string_view("a"))->Modified(), 1);

    std::shared_ptr<DBMessage> removed;
    chat.SubscribeOnRemoveMessage([&removed](std::shared_ptr<DBMessage> m) { removed = std::move(m); });
    const float y1 = Y(below);
    EXPECT_TRUE(chat.RemoveMessage("a", true));
    EXPECT_FLOAT_EQ(Y(below), y1 + h1 + 0.5f * PelluviaController::padding);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->Id(), "a");
    EXPECT_FALSE(chat.RemoveMessage("a", true)) << "a second removal finds nothing";
    EXPECT_EQ(Separators(chat), 1) << "the day's separator stays";
}

TEST_F(ChatRoomTest, ThePopUpOffersEditToOwnRowsAndDeleteByRoomKind)
{
    struct Case
    {
        ChatRoom::ChatRoomType type;
        const char* from;
        std::vector<ButtonTypes> buttons;
    };
    const Case cases[] = {
        {ChatRoom::ChatRoomType::Private, "me", {ButtonTypes::EditPen, ButtonTypes::Bin}},
        {ChatRoom::ChatRoomType::Private, "other", {ButtonTypes::Bin}},
        {ChatRoom::ChatRoomType::Public, "me", {ButtonTypes::EditPen, ButtonTypes::Bin}},
        {ChatRoom::ChatRoomType::Public, "other", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.from) +
                     (c.type == ChatRoom::ChatRoomType::Public ? " public" : " private"));
        ChatRoom& chat = Open(c.type);
        chat.OnNewDBMessageHandler(Message("m", c.from, noon));
        driver.Steps(2);
        chat.OnMessageClick("m");
        std::vector<ButtonTypes> shown;
        for (const auto& button : chat.PopupButtons())
            if (button) shown.push_back(button->ButtonType());
        EXPECT_EQ(shown, c.buttons);
        chat.GetWorld().Destroy(chat.GetObject());
        driver.Steps(1);
    }
}

// A row whose pop-up would reach above the header's own lower edge opens none; the header's
// lower edge is that of its own height also while the header is extended.
TEST_F(ChatRoomTest, ARowTapOpensThePopUpOnlyBelowTheHeader)
{
    ChatRoom& chat = Open();
    chat.OnNewDBMessageHandler(Message("m", "me", noon));
    driver.Steps(2);
    ChatMessage* row = chat.GetMessage(std::string_view("m"));
    ASSERT_NE(row, nullptr);
    chat.SetHeaderHeight(3.0f * ChatView::defaultHeaderHeight);
    const float p = PelluviaController::padding;
    const float headerEdge = chat.Header()->Position().y - ChatView::defaultHeaderHeight / 2.0f;
    const struct Case
    {
        const char* name;
        float popUpTop; // world y of the pop-up's top: row top + 2 (20 - padding)
        bool opens;
    } cases[] = {
        {"well below", headerEdge - 100.0f, true},
        {"under the extended header, below its own edge", headerEdge - 1.0f, true},
        {"above the header's edge", headerEdge + 1.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        chat.HideMessageButtons(0.0f);
        const float rowTop = c.popUpTop - 2.0f * (20.0f - p);
        const engine::Vec3 world = row->GetObject().Position();
        const engine::Vec3 parentAt = row->GetObject().Parent()->InverseTransformPoint(
            {world.x, rowTop - row->Size().y / 2.0f, world.z});
        row->GetObject().SetLocalPosition(parentAt);
        chat.OnMessageClick("m");
        EXPECT_EQ(!chat.PopupButtons().empty(), c.opens);
    }
}

// The pop-up's buttons stand side by side, 40 wide and half a padding apart, in front of the
// room; they grow in and answer only once grown; a tap on the dimmed overlay closes the pop-up.
TEST_F(ChatRoomTest, ThePopUpButtonsGrowInAndATapOnTheOverlayClosesThem)
{
    ::test::TestScreen::AddHeadlessCamera(driver.world, PelluviaController::padding);
    ChatRoom& chat = Open();
    chat.OnNewDBMessageHandler(Message("m", "me", noon, "Hello there"));
    driver.Steps(30);
    chat.OnMessageClick("m");
    ASSERT_EQ(chat.PopupButtons().size(), 2u);
    ButtonS_UI* edit = chat.PopupButtons()[0].Get();
    ButtonS_UI* bin = chat.PopupButtons()[1].Get();
    ASSERT_TRUE(edit && bin);
    EXPECT_FALSE(edit->Enabled()) << "not before it has grown";
    EXPECT_LT(edit->GetObject().LocalScale().x, 0.01f);
    EXPECT_EQ(edit->GetObject().Name(), "m");
    EXPECT_FLOAT_EQ(bin->GetObject().LocalPosition().x - edit->GetObject().LocalPosition().x,
                    40.0f + 0.5f * PelluviaController::padding);
    EXPECT_FLOAT_EQ(bin->GetObject().LocalPosition().y, edit->GetObject().LocalPosition().y);
    EXPECT_LT(edit->GetObject().Position().z,
              chat.GetMessage(std::string_view("m"))->GetObject().Position().z);
    driver.Steps(30);
    EXPECT_TRUE(edit->Enabled());
    EXPECT_NEAR(edit->GetObject().LocalScale().x, 1.0f, 0.01f);

    // A tap away from the buttons lands on the overlay.
    InputS::SetSimulationMode(true);
    InputS::SetMousePosition({-500.0f, -200.0f});
    InputS::SetMouseButtonDown(0, true);
    driver.Step();
    InputS::SetMouseButtonDown(0, false);
    InputS::SetSimulationMode(false);
    EXPECT_TRUE(chat.PopupButtons().empty());
    driver.Steps(30);
    EXPECT_EQ(chat.GetObject().FindChild("Overlay"), nullptr) << "the overlay faded out and went";
}

TEST_F(ChatRoomTest, ConfirmingABlankFieldSendsNothingAndLeavesEditMode)
{
    ChatRoom& chat = Open();
    chat.OnNewDBMessageHandler(Message("m", "me", noon, "Hi"));
    int sent = 0;
    chat.SubscribeOnConfirmButton([&sent](std::string, std::u16string, ChatRoom::ConfirmMode) { ++sent; });
    chat.OnMessageUtilsButton("m", ButtonTypes::EditPen);
    EXPECT_EQ(chat.Mode(), ChatRoom::ConfirmMode::Edit);
    EXPECT_EQ(chat.InputText()->Text(), u"Hi");
    chat.InputText()->SetText(u"   ");
    chat.OnConfirmTap("m");
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(chat.Mode(), ChatRoom::ConfirmMode::Send);
    EXPECT_EQ(chat.GetMessage(std::string_view("m"))->Caption(), u"Hi");

    chat.InputText()->SetText(u" Hello ");
    chat.OnConfirmTap("");
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(chat.InputText()->Text(), u"") << "the field is emptied after sending";
}

// In portrait the padding unit is larger and the field, drawn inside its row's margins, is
// lower than a finger: the field answers taps over its whole row, and never past it, with and
// without the sticker button beside it.
TEST_F(ChatRoomTest, TheInputFieldAnswersTapsOverItsWholeRow)
{
    struct Screen
    {
        float width, height, padding;
    };
    for (const Screen screen : {Screen{1280.0f, 720.0f, 9.0f}, Screen{720.0f, 1280.0f, 16.0f}})
        for (const bool stickers : {false, true})
        {
            SCOPED_TRACE(std::to_string(screen.height) + (stickers ? " with stickers" : ""));
            ChatView::ResetForTests();
            PelluviaController::ScreenWidth = screen.width;
            PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = screen.height;
            PelluviaController::padding = screen.padding;
            ChatRoom& chat = Open();
            if (stickers) chat.EnableStickerPanel(true);
            const PelSprite* field = chat.InputText()->GetObject().GetComponent<PelSprite>();
            ASSERT_TRUE(field && field->Collider3d());
            const engine::Bounds tap = field->Collider3d()->Bounds();
            const float rowTop = chat.InputArea()->GetObject().Position().y;
            EXPECT_GE(tap.Max().y - tap.Min().y, ChatView::defaultBottomHeight - 0.01f);
            EXPECT_LE(tap.Max().y, rowTop + 0.01f);
            EXPECT_GE(tap.Min().y, rowTop - ChatView::defaultBottomHeight - 0.01f);
            driver.world.Destroy(chat.GetObject());
            driver.Step();
        }
}

// The input field stands on a nearly opaque white plate with a rim that shows on a light picture,
// sized to the field with or without the sticker toggle beside it, and its placeholder reads on
// that plate at 4.5 : 1 over any picture.
TEST_F(ChatRoomTest, TheInputFieldAndItsPlaceholderShowOnALightPicture)
{
    for (const bool stickers : {false, true})
    {
        SCOPED_TRACE(stickers ? "with stickers" : "without stickers");
        ChatRoom& chat = Open();
        if (stickers) chat.EnableStickerPanel(true);
        PelInputText* field = chat.InputText();
        ASSERT_NE(field, nullptr);
        const engine::Object* plateObject = field->GetObject().FindChild("InputPlate");
        const engine::Object* rimObject = field->GetObject().FindChild("InputRim");
        ASSERT_NE(plateObject, nullptr);
        ASSERT_NE(rimObject, nullptr);
        const PelSprite* plate = plateObject->GetComponent<PelSprite>();
        const PelSprite* rim = rimObject->GetComponent<PelSprite>();
        ASSERT_NE(plate, nullptr);
        ASSERT_NE(rim, nullptr);
        EXPECT_GE(plate->Color().a, 0.9f);
        EXPECT_NEAR(plate->Size().x, field->Size().x, 0.01f);
        EXPECT_NEAR(plate->Size().y, field->Size().y, 0.01f);
        EXPECT_GT(rim->Size().x, plate->Size().x);
        EXPECT_GT(rim->Size().y, plate->Size().y);
        ASSERT_NE(field->TextMesh(), nullptr);
        EXPECT_EQ(field->TextMesh()->Text(), field->DummyText());
        const engine::Color lightPicture(0.85f, 0.93f, 0.8f, 1.0f);
        EXPECT_GE(ColorUtils::ContrastRatio(ColorUtils::Over(rim->Color(), lightPicture), lightPicture),
                  3.0f);
        const PelSprite* area = field->GetObject().GetComponent<PelSprite>();
        ASSERT_NE(area, nullptr);
        // The field's own area, faint at rest and tinted while selected, lies over the plate.
        for (const engine::Color& tint : {area->Color(), field->_bgSelectedColor})
            for (const engine::Color& below :
                 {engine::Color(0.0f, 0.0f, 0.0f, 1.0f), engine::Color(1.0f), lightPicture})
            {
                const engine::Color seen = ColorUtils::Over(tint, ColorUtils::Over(plate->Color(), below));
                EXPECT_GE(ColorUtils::ContrastRatio(ColorUtils::Over(field->TextMesh()->Color(), seen), seen),
                          4.5f);
            }
        driver.world.DestroyImmediate(chat.GetObject());
        ChatView::ResetForTests();
    }
}

// A long title in either direction of writing shrinks to fit its box, which stops short of the
// settings button at the header's far end: the right for a title written left to right, the
// left for one written right to left, whose icon stands at the right beside the title's start.
TEST_F(ChatRoomTest, TheHeaderMirrorsForARightToLeftTitleAndTheTitleKeepsClearOfItsButton)
{
    const std::string latin =
        "Fill in the blanks with the first letters of the names of all your friends and family";
    const std::string arabic = "املأ الفراغ، الحروف الأولى، كلماتك، أسماء أصدقائك";
    const struct Case
    {
        std::string title;
        bool rightToLeft, icon;
    } cases[] = {{latin, false, false}, {arabic, true, false}, {latin, false, true}, {arabic, true, true}};
    const float p = PelluviaController::padding;
    const float halfW = PelluviaController::ScreenWidth / 2.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title + (c.icon ? " with icon" : ""));
        DBChat::currentUser()->groups.emplace(room->Id(), 0);
        ChatRoom* chat = ChatView::Init<ChatRoom>(room->Id(), {0.0f, 0.0f}, nullptr, {0.0f, 0.0f, 0.0f},
                                                  {1.0f, 1.0f, 1.0f, 1.0f});
        ASSERT_NE(chat, nullptr);
        chat->chatRoomType = ChatRoom::ChatRoomType::Public;
        chat->ShowChat("", c.title, c.icon ? engine::Texture::Solid(8, 8, engine::Color(1.0f)) : nullptr);
        EXPECT_EQ(chat->HeaderRightToLeft(), c.rightToLeft);
        const engine::Object* header = chat->Header();
        ASSERT_NE(header, nullptr);
        const ButtonS_UI* button = header->GetComponentInChildren<ButtonS_UI>();
        ASSERT_NE(button, nullptr);
        const float buttonX = button->GetObject().LocalPosition().x;
        EXPECT_NEAR(std::fabs(buttonX), halfW - p - ChatView::headerButtonSide / 2.0f, 0.01f);
        EXPECT_EQ(buttonX < 0.0f, c.rightToLeft) << "the button at the far end";
        const engine::Object* titleObject = header->FindChild("Title");
        ASSERT_NE(titleObject, nullptr);
        IPelText* text = IPelText::Of(titleObject);
        ASSERT_NE(text, nullptr);
        const float half = 0.5f * text->TextContainerSize().x * titleObject->LocalScale().x;
        const float left = titleObject->LocalPosition().x - half;
        const float right = titleObject->LocalPosition().x + half;
        if (c.rightToLeft)
            EXPECT_GE(left, buttonX + ChatView::headerButtonSide / 2.0f);
        else
            EXPECT_LE(right, buttonX - ChatView::headerButtonSide / 2.0f);
        EXPECT_LE(text->PreferredWidth(), text->TextContainerSize().x + 0.5f) << "shrunk to fit";
        if (c.icon)
        {
            const engine::Object* icon = header->FindChild("Icon");
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->LocalPosition().x > 0.0f, c.rightToLeft) << "the icon beside the title's start";
            if (c.rightToLeft)
                EXPECT_LE(right, icon->LocalPosition().x);
            else
                EXPECT_GE(left, icon->LocalPosition().x);
        }
        // The title stands on a light bar the chat's width, which it reads on as body text.
        const engine::Object* bar = header->FindChild("HeaderBar");
        ASSERT_NE(bar, nullptr) << "the title stands loose on the lesson's picture";
        const PelSprite* barSprite = bar->GetComponent<PelSprite>();
        ASSERT_NE(barSprite, nullptr);
        EXPECT_NEAR(barSprite->Size().x, PelluviaController::ScreenWidth, 0.5f);
        EXPECT_NEAR(barSprite->Size().y, chat->TopAreaSize().y, 0.5f);
        EXPECT_GE(barSprite->Color().a, 0.85f);
        EXPECT_GE(ColorUtils::ContrastRatio(text->Color(), barSprite->Color()), 4.5f);
        // The back button stands at the title's start, the settings button's opposite end.
        chat->EnableBackButton(true);
        const engine::Object* back = header->FindChild("BackButton");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->LocalPosition().x > 0.0f, c.rightToLeft) << "the back button over the settings";
        EXPECT_LE(std::fabs(back->LocalPosition().x), halfW);
        driver.world.DestroyImmediate(chat->GetObject());
        ChatView::ResetForTests();
    }
}

// The bubbles stand a margin in from the window's sides, never at its very edge, their letters a
// padding in from their sides; in a room of a
// right-to-left title the rows mirror: own messages on the left and other people's, with their
// sender icons, on the right, each tail on the bubble's outer corner.
TEST_F(ChatRoomTest, RowsKeepAMarginFromTheSidesAndMirrorInARightToLeftRoom)
{
    const struct Case
    {
        std::string title;
        bool rightToLeft;
    } cases[] = {{"Noah", false}, {"املأ الفراغ", true}};
    const float p = PelluviaController::padding;
    const float halfW = PelluviaController::ScreenWidth / 2.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        DBChat::currentUser()->groups.emplace(room->Id(), 0);
        ChatRoom* chat = ChatView::Init<ChatRoom>(room->Id(), {0.0f, 0.0f}, nullptr, {0.0f, 0.0f, 0.0f},
                                                  {1.0f, 1.0f, 1.0f, 1.0f});
        ASSERT_NE(chat, nullptr);
        chat->chatRoomType = ChatRoom::ChatRoomType::Public;
        chat->ShowChat("", c.title, nullptr);
        chat->AddMember("ann", u"Ann Lee");
        chat->OnNewDBMessageHandler(Message("mine", "me", noon));
        chat->OnNewDBMessageHandler(Message("hers", "ann", noon + minute));
        for (const char* id : {"mine", "hers"})
        {
            SCOPED_TRACE(id);
            const ChatMessage* row = chat->GetMessage(std::string_view(id));
            ASSERT_NE(row, nullptr);
            ASSERT_NE(row->Bubble(), nullptr);
            const bool own = row->Output();
            EXPECT_EQ(own, std::string(id) == "mine");
            const bool right = own != c.rightToLeft;
            const float x = row->Bubble()->GetObject().Position().x;
            const float half = row->Size().x / 2.0f;
            EXPECT_EQ(x > 0.0f, right) << "the row's side";
            // The outer edge: the bubble's, or its sender icon's beyond it.
            float outer = right ? x + half : x - half;
            if (const PelSprite* icon = row->Icon())
            {
                const float iconX = icon->GetObject().Position().x;
                EXPECT_EQ(iconX > x, right) << "the icon on the bubble's outer side";
                outer = right ? std::max(outer, iconX + icon->Size().x / 2.0f)
                              : std::min(outer, iconX - icon->Size().x / 2.0f);
            }
            EXPECT_LE(std::fabs(outer), halfW - 4.0f * p + 0.5f) << "too near the window's edge";
            // The letters keep a padding from the bubble's rounded sides.
            EXPECT_GE(row->Size().x - row->TextObj()->TextContainerSize().x, 2.0f * p - 0.01f);
            ASSERT_NE(row->Tail(), nullptr);
            EXPECT_EQ(row->Tail()->GetObject().Position().x > x, right) << "the tail on the outer corner";
        }
        driver.world.DestroyImmediate(chat->GetObject());
        ChatView::ResetForTests();
    }
}

// The header's title reads on its bar at 4.5 : 1 in either look, whatever picture of the lesson
// shows through the bar: judged over black and over white.
TEST_F(ChatRoomTest, TheHeaderTitleReadsOnItsBarOverAnyPicture)
{
    const bool oldLook = PelluviaController::IsNewNavi;
    for (const bool newLook : {false, true})
    {
        SCOPED_TRACE(newLook);
        PelluviaController::IsNewNavi = newLook;
        ColorUtils::UpdateColorTheme();
        ChatRoom& chat = Open();
        const engine::Object* header = chat.Header();
        ASSERT_NE(header, nullptr);
        const engine::Object* bar = header->FindChild("HeaderBar");
        const engine::Object* titleObject = header->FindChild("Title");
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(titleObject, nullptr);
        const PelSprite* barSprite = bar->GetComponent<PelSprite>();
        const IPelText* title = IPelText::Of(titleObject);
        ASSERT_NE(barSprite, nullptr);
        ASSERT_NE(title, nullptr);
        for (const engine::Color& below : {engine::Color(0.0f, 0.0f, 0.0f, 1.0f), engine::Color(1.0f)})
        {
            const engine::Color seen = ColorUtils::Over(barSprite->Color(), below);
            EXPECT_GE(ColorUtils::ContrastRatio(ColorUtils::Over(title->Color(), seen), seen), 4.5f);
        }
        driver.world.DestroyImmediate(chat.GetObject());
        ChatView::ResetForTests();
    }
    PelluviaController::IsNewNavi = oldLook;
    ColorUtils::UpdateColorTheme();
}

// The header's settings button stands on a flat light plate a finger wide in both looks, as
// the window check wants a button drawn: no older look's shadow makes a dark disc of it; the
// sticker toggle keeps its picture's colours.
TEST_F(ChatRoomTest, TheRoomsIconButtonsReadAsButtonsInEitherLook)
{
    for (const bool newLook : {false, true})
    {
        SCOPED_TRACE(newLook);
        PelluviaController::IsNewNavi = newLook;
        ChatRoom& chat = Open(ChatRoom::ChatRoomType::Public);
        const engine::Object* header = chat.Header();
        ASSERT_NE(header, nullptr);
        ButtonS_UI* button = header->GetComponentInChildren<ButtonS_UI>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetObject().FindChild("shadow"), nullptr);
        const engine::SlicedSprite* body = button->ButtonSprite();
        ASSERT_NE(body, nullptr);
        EXPECT_GT(body->color.a, 0.5f);
        EXPECT_GT(body->color.r + body->color.g + body->color.b, 2.4f) << "a light plate";
        EXPECT_GE(std::min(button->Size().x, button->Size().y), 40.0f);
        ASSERT_NE(button->IconSprite(), nullptr);
        EXPECT_GT(button->IconSprite()->color.a, 0.9f);
        // The sticker toggle beside the input row shows its laughing face in its own colours.
        chat.EnableStickerPanel(true);
        ASSERT_NE(chat.StickerButton(), nullptr);
        const PelSprite* face = chat.StickerButton()->GetObject().GetComponent<PelSprite>();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->Color(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        driver.world.DestroyImmediate(chat.GetObject());
        ChatView::ResetForTests();
    }
}

TEST_F(ChatRoomTest, AnswerChoicesReplaceTheInputRow)
{
    ChatRoom& chat = Open();
    std::vector<ChooseItem> items;
    items.emplace_back(1, u"Noah", true, engine::Color(0.0f, 0.0f, 0.0f, 0.0f), "");
    items.emplace_back(2, u"Jonah", false, engine::Color(0.2f, 0.4f, 0.6f, 1.0f), "");
    int chosen = 0;
    chat.AddChoose(items, false, [&chosen](int id) { chosen = id; });
    ASSERT_EQ(chat.ChooseItems().size(), 2u);
    EXPECT_FALSE(chat.InputText()->GetObject().ActiveSelf());
    EXPECT_TRUE(chat.BottomPanelShown());
    EXPECT_EQ(chat.ChooseItems()[1]->Color(), items[1].color);
    // Each caption reads on its answer's colour as it is, the yellow default and a colour of
    // the content's own alike, in letters as large as a message's and more, on a chip a finger's
    // tap high at least.
    for (const PelSprite* choice : chat.ChooseItems())
    {
        const engine::Object* caption = choice->GetObject().FindChild("Text");
        ASSERT_NE(caption, nullptr);
        const IPelText* label = IPelText::Of(caption);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(Rimless(*label));
        EXPECT_GE(ColorUtils::ContrastRatio(label->Color(), choice->Color()), 4.5f);
        EXPECT_GT(DrawnFontSize(*label), static_cast<float>(ChatMessage::messageFontSize));
        EXPECT_GE(choice->Size().y, 44.0f);
        // A finger's tap, taller than a message's line: the chip and the gap it answers taps in.
        EXPECT_GE(choice->Collider3d()->size.y, 80.0f);
    }
    // A one-line choice is drawn lower than a finger; it answers taps over half the gap to the
    // rows around it, never into a neighbour's.
    for (const PelSprite* choice : chat.ChooseItems())
    {
        const engine::BoxCollider* tap = choice->Collider3d();
        ASSERT_NE(tap, nullptr);
        EXPECT_FLOAT_EQ(tap->size.x, choice->Size().x);
        EXPECT_FLOAT_EQ(tap->size.y, choice->Size().y + PelluviaController::padding);
    }
    // The panel holding them answers drags over the band it shows, its choices' row, and not
    // below it under the navigation bar.
    const PelSprite* panel = chat.BottomPanel();
    ASSERT_NE(panel, nullptr);
    const engine::BoxCollider2D* band = panel->Collider2d();
    ASSERT_NE(band, nullptr);
    const float rowHeight = chat.ChooseItems().front()->Size().y;
    EXPECT_LE(band->size.y, rowHeight + 3.0f * PelluviaController::padding) << "reaching below the row";
    EXPECT_GE(band->size.y, rowHeight);
    EXPECT_FLOAT_EQ(band->offset.y, -0.5f * band->size.y) << "hanging from the panel's top edge";
    const ButtonS* button = chat.ChooseItems()[1]->GetObject().GetComponent<ButtonS>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Id(), 2) << "a tap hands the item's id to the callback";
    EXPECT_EQ(chosen, 0);

    // A row tap opens no pop-up once choices were offered.
    chat.OnNewDBMessageHandler(Message("m", "me", noon));
    chat.OnMessageClick("m");
    EXPECT_TRUE(chat.PopupButtons().empty());
}

// The choice panel takes the height of its answers and a padding, but at least 40 and at most
// 200 units of the room: tall picture answers scroll inside it.
TEST_F(ChatRoomTest, TheChoicePanelTakesAtMostTwoHundredUnits)
{
    const struct Case
    {
        const char* name;
        int pictureSide; // 0: a text answer
        bool clamped;
    } cases[] = {{"a text answer", 0, false}, {"a tall picture", 400, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChatRoom& chat = Open();
        std::vector<ChooseItem> items;
        items.emplace_back(1, u"Noah", true, engine::Color(0.0f, 0.0f, 0.0f, 0.0f), "");
        if (c.pictureSide > 0)
            items.back().picture = engine::Texture::Solid(c.pictureSide, c.pictureSide, {1, 1, 1, 1});
        chat.AddChoose(items, false, [](int) {});
        ASSERT_EQ(chat.ChooseItems().size(), 1u);
        const engine::BoxCollider2D* band = chat.BottomPanel()->Collider2d();
        ASSERT_NE(band, nullptr);
        const float wanted = chat.ChooseItems()[0]->Size().y + PelluviaController::padding;
        if (c.clamped)
        {
            ASSERT_GT(wanted, 200.0f);
            EXPECT_FLOAT_EQ(band->size.y, 200.0f);
        }
        else
        {
            EXPECT_GE(band->size.y, 40.0f);
            EXPECT_LE(band->size.y, 200.0f);
        }
        driver.world.Destroy(chat.GetObject());
        driver.Step();
    }
}

TEST_F(ChatRoomTest, TappedEmojiBecomeFavouritesNewestFirstAndLeadThePanel)
{
    ChatRoom& chat = Open();
    chat.EnableStickerPanel(true);
    ASSERT_EQ(chat.EmojiIcons().size(), ChatView::EmojiCodes().size());
    const auto& codes = ChatView::EmojiCodes();
    for (std::size_t i = 0; i < 7; ++i)
        chat.OnEmojiTap(std::string(codes[i]));
    const std::vector<std::string> newestSix{std::string(codes[6]), std::string(codes[5]),
                                             std::string(codes[4]), std::string(codes[3]),
                                             std::string(codes[2]), std::string(codes[1])};
    EXPECT_EQ(ChatView::FavouriteEmoji(), newestSix) << "the six most recent, newest first";

    chat.OnEmojiTap(std::string(codes[3]));
    const std::vector<std::string> moved{std::string(codes[3]), std::string(codes[6]), std::string(codes[5]),
                                         std::string(codes[4]), std::string(codes[2]), std::string(codes[1])};
    EXPECT_EQ(ChatView::FavouriteEmoji(), moved) << "a favourite moves to the front, never twice";

    chat.ToggleStickerPanel();
    for (std::size_t i = 0; i < moved.size(); ++i)
    {
        ASSERT_NE(chat.EmojiIcons()[i].Get(), nullptr);
        EXPECT_EQ(chat.EmojiIcons()[i].Get()->GetObject().Name(), moved[i]);
    }
    EXPECT_EQ(chat.EmojiIcons()[6].Get()->GetObject().Name(), codes[0]) << "then the table's order";
}

TEST_F(ChatRoomTest, TheKeyboardClosesTheEmojiPanelFirstAndGivesTheFrameBackWhenItGoes)
{
    ChatRoom& chat = Open();
    chat.EnableStickerPanel(true);
    chat.ToggleStickerPanel();
    ASSERT_TRUE(chat.BottomPanelShown());
    const float restingY = chat.GetObject().LocalPosition().y;
    chat.OnKeyboardStatus(-100.0f, false);
    EXPECT_FALSE(chat.BottomPanelShown()) << "the panel makes way for the keyboard";
    EXPECT_FALSE(chat.KeyboardHidden());
    // The frame keeps its top edge and ends on the keyboard.
    const float newHeight = 720.0f / 2.0f + 100.0f;
    EXPECT_FLOAT_EQ(chat.GetObject().LocalPosition().y, newHeight / 2.0f - 100.0f);
    chat.OnKeyboardStatus(-360.0f, true);
    EXPECT_TRUE(chat.KeyboardHidden());
    EXPECT_FLOAT_EQ(chat.GetObject().LocalPosition().y, restingY);
}

TEST_F(ChatRoomTest, TheHeaderGrowsOnlyToHeightsOfAtLeastItsOwnAndComesBack)
{
    ChatRoom& chat = Open();
    chat.SetHeaderHeight(100.0f);
    EXPECT_FLOAT_EQ(ChatView::currentHeaderHeight(), 100.0f);
    chat.SetHeaderHeight(50.0f);
    EXPECT_FLOAT_EQ(ChatView::currentHeaderHeight(), 100.0f) << "below the header's own height: nothing";
    chat.SetHeaderHeight(ChatView::defaultHeaderHeight);
    EXPECT_FLOAT_EQ(ChatView::currentHeaderHeight(), ChatView::defaultHeaderHeight);
}

// The extended header's top mask keeps its top and lowers its edge with the header's; a band
// opened above the input row makes the input area reach from its new top edge past the
// screen's bottom; the input row given to the chat leaves the newest rows at the view's lower
// edge, the area behind the frame's rows.
TEST_F(ChatRoomTest, TheHeaderTheBandAndTheHiddenInputRowReLayTheFrame)
{
    ChatRoom& chat = Open();
    chat.OnNewDBMessageHandler(Message("m1", "me", noon));
    ScrollingHelper* scroller = chat.ChatScroller();
    ASSERT_NE(scroller, nullptr);
    const engine::DepthMask* mask = scroller->TopMask();
    ASSERT_NE(mask, nullptr);
    const float maskBottom = mask->GetObject().LocalPosition().y;
    const float maskTop = maskBottom + mask->size.y;
    chat.SetHeaderHeight(100.0f);
    EXPECT_FLOAT_EQ(mask->GetObject().LocalPosition().y, maskBottom - 40.0f) << "the lower edge follows";
    EXPECT_FLOAT_EQ(mask->GetObject().LocalPosition().y + mask->size.y, maskTop) << "the top stays";
    chat.SetHeaderHeight(ChatView::defaultHeaderHeight);
    EXPECT_FLOAT_EQ(mask->GetObject().LocalPosition().y, maskBottom);

    chat.EnableStickerPanel(true);
    chat.ToggleStickerPanel();
    ASSERT_TRUE(chat.BottomPanelShown());
    const PelSprite* area = chat.InputArea();
    ASSERT_NE(area, nullptr);
    const float height = ChatView::stickerPanelHeight + ChatView::defaultBottomHeight;
    EXPECT_FLOAT_EQ(area->GetObject().LocalPosition().y, height - 360.0f);
    EXPECT_FLOAT_EQ(area->Size().y,
                    area->GetObject().Position().y + 360.0f - ChatView::defaultBottomHeight + height);
    chat.ToggleStickerPanel();
    EXPECT_FLOAT_EQ(area->Size().y, ChatView::defaultBottomHeight);

    chat.HideBottomArea(true);
    EXPECT_FLOAT_EQ(area->GetObject().LocalPosition().z, -10.0f);
    ASSERT_GT(scroller->ViewSize().y, scroller->ContentSize().y) << "the view grew past the content";
    EXPECT_FLOAT_EQ(scroller->Position().y, scroller->ContentSize().y - scroller->ViewSize().y)
        << "the content's end meets the view's lower edge";
}

// The message view starts under the header and ends on the bottom panel's top edge, whether the
// panel opens above the input row (emoji) or takes the hidden row's place (answer choices); its
// top mask stands on the header's lower edge, so no row is cut below the header.
TEST_F(ChatRoomTest, TheMessageViewSpansFromTheHeaderToTheBottomPanel)
{
    const struct Case
    {
        const char* name;
        bool choices;
    } cases[] = {{"emoji above the input row", false}, {"answer choices in the input row's place", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChatRoom& chat = Open();
        const float frameBottom = chat.GetObject().Position().y - chat.ChatSize().y / 2.0f;
        if (c.choices)
        {
            std::vector<ChooseItem> items;
            items.emplace_back(1, u"Noah", true, engine::Color(0.0f, 0.0f, 0.0f, 0.0f), "");
            items.emplace_back(2, u"Jonah", false, engine::Color(0.0f, 0.0f, 0.0f, 0.0f), "");
            chat.AddChoose(items, false, [](int) {});
        }
        else
        {
            chat.EnableStickerPanel(true);
            chat.ToggleStickerPanel();
        }
        ASSERT_TRUE(chat.BottomPanelShown());
        const ScrollingHelper* scroller = chat.ChatScroller();
        ASSERT_NE(scroller, nullptr);
        const engine::DepthMask* mask = scroller->TopMask();
        ASSERT_NE(mask, nullptr);
        const float headerBottom = chat.Header()->Position().y - chat.TopAreaSize().y / 2.0f;
        const float viewTop = chat.View()->Position().y;
        EXPECT_NEAR(viewTop, headerBottom, 0.01f);
        EXPECT_NEAR(mask->GetObject().Position().y, headerBottom, 0.01f) << "the clip's lower edge";
        const PelSprite* panel = chat.BottomPanel();
        ASSERT_NE(panel, nullptr);
        const float panelTop = panel->GetObject().Position().y;
        EXPECT_NEAR(viewTop - scroller->ViewSize().y, panelTop, 0.01f);
        if (c.choices)
        {
            const engine::BoxCollider2D* band = panel->Collider2d();
            ASSERT_NE(band, nullptr);
            EXPECT_NEAR(panelTop - band->size.y, frameBottom, 0.01f) << "the band ends where the row did";
            const float p = PelluviaController::padding;
            for (const PelSprite* choice : chat.ChooseItems())
                EXPECT_GE(choice->GetObject().Position().y - choice->Size().y / 2.0f,
                          frameBottom + 2.0f * p - 0.01f)
                    << "clear of the edge of the bar below";
            // The two answers share a row a padding apart.
            const PelSprite* left = chat.ChooseItems()[0];
            const PelSprite* right = chat.ChooseItems()[1];
            EXPECT_NEAR(left->GetObject().Position().y, right->GetObject().Position().y, 0.01f);
            EXPECT_GE(right->GetObject().Position().x - right->Size().x / 2.0f -
                          (left->GetObject().Position().x + left->Size().x / 2.0f),
                      p - 0.01f);
        }
        else
        {
            EXPECT_NEAR(panelTop, frameBottom + ChatView::stickerPanelHeight + ChatView::defaultBottomHeight,
                        0.01f);
        }
        driver.world.Destroy(chat.GetObject());
        driver.Step();
    }
}

// The date line moves up into the text's last line where that line leaves room on the right;
// a right-to-left line starts at the right and leaves none.
TEST_F(ChatRoomTest, TheDateMovesUpOnlyBesideALeftToRightLastLine)
{
    const struct
    {
        const char* id;
        const char* text;
        bool overlaps;
    } cases[] = {
        {"latin", "Noah built a very large ark of wood\nyes", true},
        {"arabic",
         "\u0628\u0646\u0649 \u0646\u0648\u062D \u0633\u0641\u064A\u0646\u0629 "
         "\u0643\u0628\u064A\u0631\u0629 "
         "\u062C\u062F\u0627 \u0645\u0646 \u0627\u0644\u062E\u0634\u0628\n\u0646\u0639\u0645",
         false},
    };
    ChatRoom& chat = Open();
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.id);
        chat.OnNewDBMessageHandler(Message(row.id, "me", noon, row.text));
        const ChatMessage* message = chat.GetMessage(std::string_view(row.id));
        ASSERT_NE(message, nullptr);
        const IPelText* text = message->TextObj();
        const IPelText* date = message->DateText();
        ASSERT_NE(text, nullptr);
        ASSERT_NE(date, nullptr);
        const float textBottom = text->Object().LocalPosition().y - text->TextContainerSize().y / 2.0f;
        const float dateTop = date->Object().LocalPosition().y + date->TextContainerSize().y / 2.0f;
        EXPECT_EQ(dateTop > textBottom + 0.5f, row.overlaps) << dateTop << " " << textBottom;
    }
}

// A message's lines line up on the edge its script starts from: a short last line of Latin at
// the left of the long one above it, of Arabic at the right.
TEST_F(ChatRoomTest, EachMessageLinesUpItsLinesOnTheEdgeItsScriptStartsFrom)
{
    const struct
    {
        const char* id;
        std::u16string text;
        bool fromTheRight;
    } cases[] = {
        {"latin", u"Noah built a very large ark of wood\nyes", false},
        {"arabic",
         u"\u0628\u0646\u0649 \u0646\u0648\u062D \u0633\u0641\u064A\u0646\u0629 "
         u"\u0643\u0628\u064A\u0631\u0629 \u062C\u062F\u0627 \u0645\u0646 "
         u"\u0627\u0644\u062E\u0634\u0628\n\u0646\u0639\u0645",
         true},
    };
    ChatRoom& chat = Open();
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.id);
        chat.OnNewDBMessageHandler(Message(row.id, "me", noon, engine::Utf::ToUtf8(row.text)));
        ChatMessage* message = chat.GetMessage(std::string_view(row.id));
        ASSERT_NE(message, nullptr);
        IPelText* text = message->TextObj();
        ASSERT_NE(text, nullptr);
        const int breakAt = static_cast<int>(row.text.find(u'\n'));
        const int last = static_cast<int>(row.text.size()) - 1;
        const TextBox longLine = text->GetPhraseBounds(0, breakAt - 1);
        const TextBox shortLine = text->GetPhraseBounds(breakAt + 1, last);
        ASSERT_FALSE(longLine.IsEmpty());
        ASSERT_FALSE(shortLine.IsEmpty());
        const float longLeft = longLine.center.x - longLine.size.x / 2.0f;
        const float longRight = longLine.center.x + longLine.size.x / 2.0f;
        const float shortLeft = shortLine.center.x - shortLine.size.x / 2.0f;
        const float shortRight = shortLine.center.x + shortLine.size.x / 2.0f;
        if (row.fromTheRight)
        {
            EXPECT_NEAR(shortRight, longRight, 1.0f);
            EXPECT_GT(shortLeft, longLeft + 20.0f);
        }
        else
        {
            EXPECT_NEAR(shortLeft, longLeft, 1.0f);
            EXPECT_LT(shortRight, longRight - 20.0f);
        }
    }
}

// A task colours its questions; a time too faded to read on that colour is drawn in
// the full white of the message, which reads there without a rim crowding its small letters.
TEST_F(ChatRoomTest, TheTimeOnAQuestionsColourReadsWithoutARim)
{
    ChatRoom& chat = Open();
    chat.OnNewDBMessageHandler(Message("in", "ann", noon));
    ChatMessage* question = chat.GetMessage(std::string_view("in"));
    ASSERT_NE(question, nullptr);
    const engine::Color purple{0.616f, 0.318f, 0.533f, 1.0f};
    question->SetMessageColor(purple);
    for (const IPelText* label : {question->TextObj(), question->DateText()})
    {
        ASSERT_NE(label, nullptr);
        EXPECT_GE(ColorUtils::ContrastRatio(Seen(label->Color(), purple), purple), 4.5f);
        EXPECT_TRUE(Rimless(*label));
    }
    // Back on the dark bubble of an ordinary message the time keeps its softer shade.
    chat.OnNewDBMessageHandler(Message("plain", "ann", noon + minute));
    const ChatMessage* plain = chat.GetMessage(std::string_view("plain"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->DateText(), nullptr);
    EXPECT_LT(plain->DateText()->Color().a, 1.0f);
}

TEST_F(ChatRoomTest, ACaptionEditCountsOnlyWhenTheTextChangesAndThenSaysSo)
{
    driver.clock.SetUtcMilliseconds(noon);
    ChatRoom& chat = Open();
    chat.OnNewDBMessageHandler(Message("m1", "me", noon - minute));
    ChatMessage* row = chat.GetMessage("m1");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->DateText(), nullptr);
    const std::u16string before = row->DateText()->Text();
    row->SetCaption(u"Hello");
    EXPECT_EQ(row->Modified(), 0) << "the same text is no edit";
    EXPECT_EQ(row->DateText()->Text(), before);
    row->SetCaption(u"Hello Noah");
    EXPECT_EQ(row->Modified(), 1);
    EXPECT_EQ(row->Caption(), u"Hello Noah");
    const std::u16string edited = engine::Utf::ToUtf16(Localization::Translate("edited") + " " +
                                                       Localization::Translate("today") + " ");
    EXPECT_EQ(row->DateText()->Text().rfind(edited, 0), 0u) << engine::Utf::ToUtf8(row->DateText()->Text());
}

TEST(ChatMessageInitialsTest, TwoPartsGiveTheirFirstLettersElseTheFirstTwoCharacters)
{
    const struct Case
    {
        const char16_t* name;
        const char16_t* initials;
    } cases[] = {{u"ab.cd", u"AC"}, {u"ab_cd", u"AC"}, {u"ab cd", u"AC"}, {u"ab", u"AB"}, {u"a", u"A"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.name));
        EXPECT_EQ(ChatMessage::Initials(c.name), c.initials);
    }
}

} // namespace
} // namespace pelluvia
