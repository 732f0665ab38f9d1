/*
 * Checks which reads and writes RtRules allows, against a small tree of users, rooms and messages.
 * CheckWrite judges one write by one user and fills a list of paths and values to store, and the
 * test or the helper Apply then puts them into the tree. Single writes are rows of writeCases, run
 * by one parameterized test. The tests after the table need several steps in a row, where a later
 * write is judged against what the earlier ones left.
 */
#include "platform/RtRules.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

using engine::Json;

// One write and the answer expected for it. The texts are held as plain pointers, so whatever they
// point to must live as long as the table.
struct WriteCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* who; // "alice", "bob", "anon" or "" (signed out)
    // Where the write starts. An empty path is the root, and the update then names full paths, as
    // OwnMessageInPublicRoom does to send a message, join the room and set its last update in one
    // write.
    const char* path;
    const char* value; // JSON text
    // When true, only the keys named in the value are written, and a key may itself be a path such
    // as title/en-us. When false, the value replaces everything at the path, and null deletes it.
    bool isUpdate;
    RtErrorCode expected;
    // Tells refusals with the same code apart, so a row cannot pass because another rule refused
    // the write. Allowed rows leave it empty and it is not looked at.
    const char* messagePart; // part of the refusal's message
};

// Each test, and so each row of the table, starts from a fresh copy of this tree.
class RtRulesTest : public ::testing::TestWithParam<WriteCase>
{
protected:
    void SetUp() override
    {
        // Alice lists the room pub among her groups and is one of its members; Bob is in no room
        // at the start, which the membership and name rules depend on.
        tree.Set("users/alice",
                 Json::parse(R"({"name":"Alice","type":0,"verified":true,"groups":{"pub":0}})"));
        tree.Set("users/bob", Json::parse(R"({"name":"Bob","type":0,"verified":false})"));
        // The room types matter to the rules: 2 is a public room, 1 a private one with a list of
        // messages for each user, and 0 a lesson's task room.
        tree.Set("groups/pub",
                 Json::parse(R"({"type":2,"title":"Noah","owner":"alice","members":{"alice":true},
                                               "last_update":5})"));
        tree.Set("groups/hid", Json::parse(R"({"type":2,"title":"Hidden","owner":"alice","hidden":true})"));
        tree.Set("groups/priv", Json::parse(R"({"type":1,"title":{"en-us":"Mine"},"owner":"alice"})"));
        // The id of a task room is the lesson's number. Its messages lie under the user and the
        // language, as in messages/12/bob/en-us, and such a room has neither an owner nor members.
        tree.Set("groups/12", Json::parse(R"({"type":0,"title":{"en-us":"Lesson 12"}})"));
        tree.Set("messages/pub/m1", Json::parse(R"({"type":0,"text":"hi","from":"alice","created_at":10,
                                                    "updated_at":10,"is_viewed":false,"edited":0,"task_id":0})"));
        tree.Set("messages/12/bob/en-us/t1", Json::parse(R"({"type":0,"text":"Hello","from":"taskwizard",
                                                            "created_at":1})"));
    }

    // Any other name gives a plain, unverified user, so "carol" works without a record in the
    // tree. An empty name gives an empty uid, which stands for someone signed out.
    static RtIdentity Who(std::string_view name)
    {
        RtIdentity who;
        who.uid = std::string(name);
        if (name == "alice") who.emailVerified = true;
        if (name == "anon")
        {
            who.isAnonymous = true;
            who.userType = 1;
        }
        return who;
    }

    RtTree tree;
};

TEST_P(RtRulesTest, AllowsOrRefusesTheWrite)
{
    const WriteCase& c = GetParam();
    std::vector<std::pair<std::string, Json>> writes;
    const RtResult result =
        RtRules::CheckWrite(tree, Who(c.who), c.path, Json::parse(c.value), c.isUpdate, writes);
    EXPECT_EQ(result.code, c.expected) << result.message;
    if (c.expected == RtErrorCode::None)
        EXPECT_FALSE(writes.empty());
    else
    {
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.message.find(c.messagePart), std::string::npos) << result.message;
        // A refusal must leave the list empty: if one key of an update is refused, none of its
        // other keys may be stored.
        EXPECT_TRUE(writes.empty());
    }
}

// These strings are defined above the table because it takes their c_str(). Objects in one source
// file are initialized from top to bottom, so moving them below it would leave the rows pointing
// into strings not yet built. This text is one character over the limit of 1000, and okText is
// exactly at it.
const std::string longText(1001, 'a');
// The name alone is longer than the 65536 allowed for a whole write, so the size of the write is
// what gets refused here.
const std::string longWrite = R"({"name":")" + std::string(70000, 'x') + R"("})";
const std::string okText(1000, 'a');
// "a" and 99 combining acute accents, 100 characters.
const std::string stackOfMarks = []
{
    std::string name = R"({"name":"a)";
    // Adds the six characters of a JSON escape each time; the parser makes one mark of them. The
    // name ends at 100 characters, far below the 1000 tried for messages, so its refusal is due to
    // the marks on one letter.
    for (int i = 0; i < 99; ++i)
        name += "\\u0301";
    return name + R"("})";
}();
const std::string longTextJson = R"({"type":0,"text":")" + longText + R"(","from":"bob","created_at":20})";
const std::string okTextJson = R"({"type":0,"text":")" + okText + R"(","from":"bob","created_at":20})";

// Many rows come in pairs that differ in one point, to show where a rule ends. The sender
// "taskwizard" is refused in a public room and allowed in the user's own task list. A members map
// that drops Alice is refused, while one that repeats her and adds Bob passes, since just his own
// entry changes. Two marks on a letter pass, a pile of them does not. Names may hold no line
// breaks, while messages may, and may also join emoji; direction overrides are refused in both.
// When adding a rule, add the nearest allowed write too.
const WriteCase writeCases[] = {
    // Identity: the record, the sender and the server's own keys.
    {"OwnUserRecord", "bob", "users/bob", R"({"name":"Bobby","icon_path":"Avatars/owl.png","reg_date":7})",
     false, RtErrorCode::None, ""},
    {"AnotherUsersRecord", "bob", "users/alice", R"({"name":"Mallory"})", true, RtErrorCode::PermissionDenied,
     "another user's record"},
    {"ForgedAdminType", "bob", "users/bob", R"({"type":3})", true, RtErrorCode::PermissionDenied,
     "type is set by the server"},
    {"ForgedVerifiedFlag", "bob", "users/bob", R"({"verified":true})", true, RtErrorCode::PermissionDenied,
     "verified is set by the server"},
    {"AnonymousKeepsItsType", "anon", "users/anon", R"({"name":"","type":1,"verified":false})", false,
     RtErrorCode::None, ""},
    {"SignedOut", "", "users/bob", R"({"name":"x"})", true, RtErrorCode::PermissionDenied, "sign in first"},
    {"SenderForged", "bob", "messages/pub/m2", R"({"type":0,"text":"x","from":"alice","created_at":20})",
     false, RtErrorCode::PermissionDenied, "from must be the signed-in user"},
    {"WizardOutsideOwnTaskList", "bob", "messages/pub/m2",
     R"({"type":0,"text":"x","from":"taskwizard","created_at":20})", false, RtErrorCode::PermissionDenied,
     "from must be the signed-in user"},
    {"WizardInOwnTaskList", "bob", "messages/12/bob/en-us/t2",
     R"({"type":0,"text":"Well done","from":"taskwizard","created_at":2})", false, RtErrorCode::None, ""},
    {"OwnMessageInPublicRoom", "bob", "",
     R"({"messages/pub/m2":{"type":0,"text":"hello","from":"bob","created_at":20,"updated_at":20,
         "is_viewed":false,"edited":0,"task_id":0},"groups/pub/members/bob":true,"groups/pub/last_update":20})",
     true, RtErrorCode::None, ""},
    // Edits and deletes.
    {"AnothersMessageEdited", "bob", "messages/pub/m1", R"({"text":"changed","updated_at":30,"edited":1})",
     true, RtErrorCode::PermissionDenied, "another user's message"},
    {"AnothersMessageDeleted", "bob", "messages/pub", R"({"m1":null})", true, RtErrorCode::PermissionDenied,
     "another user's message"},
    {"AllOfPublicRoomRemoved", "bob", "messages/pub", "null", false, RtErrorCode::PermissionDenied,
     "another user's message"},
    {"OwnMessageEdited", "alice", "messages/pub/m1", R"({"text":"changed","updated_at":30,"edited":1})", true,
     RtErrorCode::None, ""},
    {"OwnMessageDeleted", "alice", "messages/pub", R"({"m1":null})", true, RtErrorCode::None, ""},
    {"SenderChangedByEdit", "alice", "messages/pub/m1", R"({"from":"bob"})", true,
     RtErrorCode::PermissionDenied, "from never changes"},
    {"AnothersPrivateList", "bob", "messages/priv/alice/p1",
     R"({"type":0,"text":"x","from":"bob","created_at":1})", false, RtErrorCode::PermissionDenied,
     "another user's list"},
    {"OwnTaskListCleared", "bob", "messages/12/bob/en-us", "null", false, RtErrorCode::None, ""},
    // Membership.
    {"MembershipOverwritten", "bob", "groups/pub", R"({"members":{"bob":true}})", true,
     RtErrorCode::PermissionDenied, "only one's own membership"},
    {"AnotherMemberAdded", "bob", "groups/pub/members/carol", "true", false, RtErrorCode::PermissionDenied,
     "only one's own membership"},
    {"StaleWholeMapWithOwnEntry", "bob", "groups/pub", R"({"members":{"alice":true,"bob":true}})", true,
     RtErrorCode::None, ""},
    {"OwnMembershipLeft", "alice", "groups/pub/members/alice", "null", false, RtErrorCode::None, ""},
    {"RoomTypeChanged", "alice", "groups/pub/type", "1", false, RtErrorCode::PermissionDenied,
     "never changes"},
    {"RoomTitleByStranger", "bob", "groups/pub/title", R"("Mine now")", false, RtErrorCode::PermissionDenied,
     "only by the room's owner"},
    {"HiddenFlagCleared", "alice", "groups/hid/hidden", "false", false, RtErrorCode::PermissionDenied,
     "hidden is set by the server"},
    {"TaskRoomMadeFromLesson", "bob", "groups/13",
     R"({"type":0,"title/en-us":"Lesson 13","description/en-us":"Noah"})", true, RtErrorCode::None, ""},
    {"RoomOwnedByAnother", "bob", "groups/new", R"({"type":2,"title":"x","owner":"alice"})", false,
     RtErrorCode::PermissionDenied, "owner must be the user"},
    // A lesson's task room id holds only that lesson's task room, as the app makes it.
    {"StagingTaskRoomMadeFromLesson", "bob", "groups/13stage",
     R"({"type":0,"title/en-us":"Lesson 13","icon_path":"Icons/13.png"})", true, RtErrorCode::None, ""},
    {"TaskRoomIdTakenAsPublic", "bob", "groups/14", R"({"type":2,"title":"Mine","owner":"bob"})", false,
     RtErrorCode::PermissionDenied, "reserved for the lesson's task room"},
    {"TaskRoomIdTakenWithoutType", "bob", "groups/14", R"({"title/en-us":"Lesson 14"})", true,
     RtErrorCode::PermissionDenied, "reserved for the lesson's task room"},
    {"TaskRoomWithOwner", "bob", "groups/14", R"({"type":0,"owner":"bob"})", true,
     RtErrorCode::PermissionDenied, "a task room has no owner"},
    {"TaskRoomMemberAdded", "bob", "groups/12/members/bob", "true", false, RtErrorCode::PermissionDenied,
     "a task room has no members"},
    {"TaskRoomOutsideLessonIds", "bob", "groups/mine", R"({"type":0,"title":{"en-us":"x"}})", false,
     RtErrorCode::PermissionDenied, "only a lesson's room is a task room"},
    // Malformed and oversized.
    {"TextOverLimit", "bob", "messages/pub/m3", longTextJson.c_str(), false, RtErrorCode::TooLarge,
     "1001 characters, more than 1000"},
    {"TextAtLimit", "bob", "messages/pub/m3", okTextJson.c_str(), false, RtErrorCode::None, ""},
    {"WriteOverLimit", "bob", "users/bob", longWrite.c_str(), true, RtErrorCode::TooLarge, "more than 65536"},
    {"UnknownMessageKey", "bob", "messages/pub/m4",
     R"({"type":0,"text":"x","from":"bob","created_at":1,"admin":true})", false, RtErrorCode::InvalidData,
     "has no key \"admin\""},
    {"MessageWithoutSender", "bob", "messages/pub/m4", R"({"type":0,"text":"x","created_at":1})", false,
     RtErrorCode::InvalidData, "needs \"from\""},
    {"TextOfWrongType", "bob", "messages/pub/m4", R"({"type":0,"text":5,"from":"bob","created_at":1})", false,
     RtErrorCode::InvalidData, "must be a text"},
    {"MediaPathLeavesContent", "bob", "messages/12/bob/en-us/t3",
     R"({"type":3,"text":"","from":"bob","created_at":1,"path_to_media":"../../etc/passwd"})", false,
     RtErrorCode::InvalidData, "relative path inside the content"},
    {"IconPathWithScheme", "bob", "users/bob/icon_path", R"("http://example.org/a.png")", false,
     RtErrorCode::InvalidData, "relative path inside the content"},
    {"BadKey", "bob", "users/bob", R"({"na.me":"x"})", true, RtErrorCode::InvalidData, "is not a valid path"},
    {"OverlappingUpdate", "bob", "users/bob", R"({"groups":{"a":1},"groups/b":2})", true,
     RtErrorCode::InvalidData, "overlap"},
    {"MessagesOfMissingRoom", "bob", "messages/nowhere/m1",
     R"({"type":0,"text":"x","from":"bob","created_at":1})", false, RtErrorCode::PermissionDenied,
     "there is no room"},
    {"WholeUserList", "bob", "users", R"({"bob":{"name":"x"}})", false, RtErrorCode::PermissionDenied,
     "a whole list"},
    {"UnknownRoot", "bob", "config/admin", "true", false, RtErrorCode::PermissionDenied,
     "nothing may be written"},
    {"InfoIsReadOnly", "bob", ".info/connected", "false", false, RtErrorCode::PermissionDenied, "read-only"},
    // Names others read: visible characters only, not blank, few marks on one letter.
    {"NameOfZeroWidthSpaces", "bob", "users/bob", R"({"name":"\u200b\u200b\u200b"})", true,
     RtErrorCode::InvalidData, "U+200B, an invisible format character"},
    {"NameWithARightToLeftOverride", "bob", "users/bob/name", R"("Bob\u202eboB")", false,
     RtErrorCode::InvalidData, "U+202E, a direction override"},
    {"NameWithAnEscape", "bob", "users/bob", R"({"name":"\u001b[31mBob"})", true, RtErrorCode::InvalidData,
     "U+001B, a control character"},
    {"NameWithABell", "bob", "users/bob", R"({"name":"Bob\u0007"})", true, RtErrorCode::InvalidData,
     "U+0007, a control character"},
    {"NameWithANul", "bob", "users/bob", R"({"name":"Bob\u0000"})", true, RtErrorCode::InvalidData,
     "U+0000, a control character"},
    {"NameWithLineBreaks", "bob", "users/bob", R"({"name":"Bob\n\nTeacher: click this"})", true,
     RtErrorCode::InvalidData, "U+000A, a control character"},
    {"NameWithALineSeparator", "bob", "users/bob", R"({"name":"Bob\u2028Teacher"})", true,
     RtErrorCode::InvalidData, "U+2028, a line separator"},
    {"BlankName", "bob", "users/bob", R"({"name":"   "})", true, RtErrorCode::InvalidData, "is blank"},
    {"NameOfMarksAlone", "bob", "users/bob", R"({"name":"\u0301\u0301"})", true, RtErrorCode::InvalidData,
     "is blank"},
    {"NameWithAStackOfMarks", "bob", "users/bob", stackOfMarks.c_str(), true, RtErrorCode::InvalidData,
     "more than 4 marks on one letter"},
    {"NameWithTwoMarksOnALetter", "bob", "users/bob", R"({"name":"Nguye\u0302\u0303n"})", true,
     RtErrorCode::None, ""},
    {"NameInAnotherScript", "bob", "users/bob", R"({"name":"\u0627\u0644\u0628\u062f\u0631"})", true,
     RtErrorCode::None, ""},
    // Messages may break lines and join emoji, not reverse or hide their text.
    {"MessageOfLines", "bob", "messages/pub/m4",
     R"({"type":0,"text":"one\ntwo\r\n\tthree \ud83d\udc68\u200d\ud83d\udc69","from":"bob","created_at":20})",
     false, RtErrorCode::None, ""},
    {"MessageWithARightToLeftOverride", "bob", "messages/pub/m4",
     R"({"type":0,"text":"click \u202etxt.exe","from":"bob","created_at":20})", false,
     RtErrorCode::InvalidData, "U+202E, a direction override"},
    {"MessageWithAnIsolate", "bob", "messages/pub/m4",
     R"({"type":0,"text":"a\u2066b","from":"bob","created_at":20})", false, RtErrorCode::InvalidData,
     "U+2066, a direction override"},
    {"MessageWithAnEscape", "bob", "messages/pub/m4",
     R"({"type":0,"text":"\u001b[2J","from":"bob","created_at":20})", false, RtErrorCode::InvalidData,
     "U+001B, a control character"},
};

// Naming each test after its row lets one rule be run alone, with a filter such as
// Writes/RtRulesTest.AllowsOrRefusesTheWrite/BlankName.
INSTANTIATE_TEST_SUITE_P(Writes, RtRulesTest, ::testing::ValuesIn(writeCases),
                         [](const ::testing::TestParamInfo<WriteCase>& param) { return param.param.name; });

TEST_F(RtRulesTest, ARecordWrittenWithoutServerKeysGetsThem)
{
    std::vector<std::pair<std::string, Json>> writes;
    ASSERT_TRUE(
        RtRules::CheckWrite(tree, Who("anon"), "users/anon", Json::parse(R"({"name":"Kid"})"), false, writes)
            .Ok());
    // The returned writes are stored in a copy, to look at the record as it would end up. The
    // value sent had just a name, so type and verified must have been added by the check: 1 is the
    // user type that Who gives to "anon".
    RtTree after = tree;
    for (const auto& [path, value] : writes)
        after.Set(path, value);
    EXPECT_EQ(after.Get("users/anon/type"), 1);
    EXPECT_EQ(after.Get("users/anon/verified"), false);
}

// Applies the writes the rules allow, as the server does; fails the test on a refusal.
void Apply(RtTree& tree, const RtIdentity& who, const std::string& path, const char* value)
{
    std::vector<std::pair<std::string, Json>> writes;
    // The write is a full replacement, not an update, so callers must pass everything they want to
    // keep at the path.
    const RtResult result = RtRules::CheckWrite(tree, who, path, Json::parse(value), false, writes);
    // ASSERT leaves just this function; the calling test goes on and may then report further
    // failures.
    ASSERT_TRUE(result.Ok()) << path << ": " << result.message;
    for (const auto& [at, v] : writes)
        tree.Set(at, v);
}

TEST_F(RtRulesTest, NamesAreStoredComposedAndNoMemberOfARoomTakesAnothersName)
{
    // Stored composed: "Jose" and a combining acute accent become one "é".
    Apply(tree, Who("alice"), "users/alice/name", R"("Jose\u0301")");
    // The expected text has the single character é, while the one sent had a letter and a separate
    // mark. Storing one form is what lets two spellings of a name be compared.
    EXPECT_EQ(tree.Get("users/alice/name"), "Jos\u00e9");
    // Puts Bob in the same room as Alice. Without this the cases below that refuse him her name
    // would find no shared room.
    Apply(tree, Who("bob"), "groups/pub/members/bob", "true");
    // An empty name is no name, whichever way it is written.
    Apply(tree, Who("bob"), "users/bob/name", R"("")");
    // Looks for the node itself, since an empty text that was stored would still be found.
    EXPECT_EQ(tree.Find("users/bob/name"), nullptr);
    Apply(tree, Who("bob"), "users/bob", R"({"name":"Bob","icon_path":"a.png"})");
    Apply(tree, Who("bob"), "users/bob", R"({"name":"","icon_path":"a.png"})");
    EXPECT_EQ(tree.Find("users/bob/name"), nullptr);
    // The whole record was replaced, so the icon is there because it was sent again; dropping the
    // empty name must not drop its neighbours.
    EXPECT_EQ(tree.Get("users/bob/icon_path"), "a.png");

    // The rows build on each other and must keep their order, because allowed writes are stored.
    // Bob becomes "josé", which differs from "José" in case and is accepted. Carol may take "José"
    // while she shares no room with Alice, and that stored name is the reason her joining pub is
    // refused in the last row. Alice writing her own name again must not clash with herself.
    const struct
    {
        const char* what;
        const char* who;
        const char* path;
        const char* value;
        bool allowed;
    } cases[] = {
        {"another member's name, composed", "bob", "users/bob/name", R"("Jos\u00e9")", false},
        {"another member's name, spelt apart", "bob", "users/bob", R"({"name":"Jose\u0301"})", false},
        {"a name that differs in case", "bob", "users/bob/name", R"("jos\u00e9")", true},
        {"the member's own name again", "alice", "users/alice/name", R"("Jos\u00e9")", true},
        // Carol is in no room with Alice.
        {"the name of someone in no room shared", "carol", "users/carol/name", R"("Jos\u00e9")", true},
        {"joining a room where a member has one's name", "carol", "groups/pub/members/carol", "true", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, Json>> writes;
        const RtResult result =
            RtRules::CheckWrite(tree, Who(c.who), c.path, Json::parse(c.value), false, writes);
        EXPECT_EQ(result.Ok(), c.allowed) << result.message;
        if (!c.allowed)
        {
            // The message must name the room where the names clash, so that a refusal for another
            // reason does not pass.
            EXPECT_NE(result.message.find("another member's in room pub"), std::string::npos)
                << result.message;
            continue;
        }
        for (const auto& [at, v] : writes)
            tree.Set(at, v);
    }
}

TEST_F(RtRulesTest, ADeletedRoomTakesItsMessagesWithItSoARoomMadeAgainShowsNone)
{
    // Bob's own list in Alice's private room, then Alice deletes the room and makes it public.
    tree.Set("messages/priv/bob/p1",
             Json::parse(R"({"type":0,"text":"secret","from":"bob","created_at":1})"));
    Apply(tree, Who("alice"), "groups/priv", "null");
    // Just the room was deleted by the test. Apply stores nothing but what CheckWrite returned, so
    // the removal of the messages has to be among those writes.
    EXPECT_EQ(tree.Find("messages/priv"), nullptr);
    // The same id now holds a public room, whose messages others may read as a whole. Bob's
    // private list would be open to them if it had outlived the old room.
    Apply(tree, Who("alice"), "groups/priv", R"({"type":2,"title":"Open","owner":"alice"})");
    ASSERT_TRUE(RtRules::CheckRead(tree, Who("alice"), "messages/priv").Ok());
    EXPECT_EQ(tree.Find("messages/priv"), nullptr) << "bob's private message is readable";
}

TEST_F(RtRulesTest, ARoomMadeWhereOnlyOldMessagesAreLeftStartsEmpty)
{
    // There are messages but no groups/gone, as if the room had been lost without them. Making the
    // room has to clear them, since no deletion went before.
    tree.Set("messages/gone/bob/p1",
             Json::parse(R"({"type":0,"text":"secret","from":"bob","created_at":1})"));
    Apply(tree, Who("alice"), "groups/gone", R"({"type":2,"title":"Open","owner":"alice"})");
    EXPECT_EQ(tree.Find("messages/gone"), nullptr);
    // A room written again, not made, keeps its messages.
    Apply(tree, Who("alice"), "groups/pub/title", R"("Noah's ark")");
    // Here groups/pub exists already, so changing its title must not be taken for making a room,
    // which would wipe its messages.
    EXPECT_NE(tree.Find("messages/pub/m1"), nullptr);
}

TEST_F(RtRulesTest, ReadsFollowOwnership)
{
    struct ReadCase
    {
        const char* who;
        const char* path;
        bool allowed;
    };
    // A user's record may be read by others, but not its groups, nor the list of all users. A
    // public room is readable as a whole, while a private one is refused both as a whole and in
    // another user's list. In a task room Bob reads his own list. Someone signed out may not read
    // even a public room.
    const ReadCase cases[] = {
        {"bob", "users/alice", true},
        {"bob", "users/alice/groups", false},
        {"bob", "users", false},
        {"bob", "", false},
        {"bob", "groups", true},
        {"bob", "messages/pub", true},
        {"bob", "messages/priv", false},
        {"bob", "messages/priv/alice", false},
        {"bob", "messages/12/bob/en-us", true},
        {"bob", "groups_members/alice", false},
        {"bob", "groups_members/bob/12", true},
        {"", "groups/pub", false},
    };
    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.who) + " reads " + c.path);
        EXPECT_EQ(RtRules::CheckRead(tree, Who(c.who), c.path).Ok(), c.allowed);
    }
    Json alice = tree.Get("users/alice");
    // Reading the whole record is allowed, so the groups that Bob may not read directly have to be
    // taken out of the answer here. The filter works on the copy passed in, and the rest, such as
    // the name, stays.
    RtRules::FilterRead(Who("bob"), "users/alice", alice);
    EXPECT_FALSE(alice.contains("groups"));
    EXPECT_EQ(alice["name"], "Alice");
}

} // namespace
} // namespace pelluvia
