/*
 * Keeps the accounts and sign-in sessions of the development server in an SQLite file. Handle
 * parses a request, runs the named operation and turns its Outcome into an HTTP status and JSON
 * text. The operations work on db under mutex, while Identity reads through a second connection,
 * readDb, under readMutex, so it does not queue behind them. Open has to succeed before the rest
 * is used. Passwords are hashed with mutex free, which is why sign-up and linking check their
 * conditions twice. A session token goes to the client, and the table keeps just its SHA-256 hash.
 */
#include "devserver/AuthStore.h"

#include "platform/AuthWire.h"

#include "engine/core/Log.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cctype>

namespace pelluvia
{

namespace
{

// The count is not written into the stored hash, so changing it makes the passwords already stored
// stop matching.
constexpr int pbkdf2Iterations = 20000;
// Counted from the first failure of an entry, not from the latest.
constexpr std::int64_t failureWindowMs = 60000;

// The e-mail is unique but may be NULL, and SQLite allows many NULLs in a UNIQUE column, so
// anonymous accounts can live side by side. IF NOT EXISTS leaves existing tables alone: a column
// added here does not reach a file made earlier.
constexpr std::string_view schema =
    "CREATE TABLE IF NOT EXISTS auth_users (uid TEXT PRIMARY KEY, email TEXT UNIQUE, password TEXT, "
    "display_name TEXT NOT NULL DEFAULT '', photo_url TEXT NOT NULL DEFAULT '', "
    "email_verified INTEGER NOT NULL DEFAULT 0, anonymous INTEGER NOT NULL, "
    "user_type INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS auth_sessions (token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL, "
    "created INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS auth_verifications (token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL, "
    "created INTEGER NOT NULL);";
// UserByUid reads these columns by position, so the order here and the indexes there change
// together. The space at the end separates the table name from the WHERE added to it.
constexpr std::string_view userColumns =
    "SELECT uid, COALESCE(email, ''), COALESCE(password, ''), display_name, photo_url, email_verified, "
    "anonymous, user_type FROM auth_users ";

std::string Hex(const unsigned char* bytes, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i)
    {
        // The high four bits come first: byte 0xAF gives "af".
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

// The text is twice as long as the byte count, so 14 bytes give 28 digits. Requests above 64 bytes
// are cut to 64. An empty text means the random generator failed, and code making user ids and
// tokens has to test for it.
std::string RandomHex(std::size_t bytes)
{
    std::array<unsigned char, 64> buffer{};
    bytes = std::min(bytes, buffer.size());
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) return {};
    return Hex(buffer.data(), bytes);
}

std::string Sha256Hex(std::string_view text)
{
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    return Hex(digest.data(), digest.size());
}

// The salt goes in as its hex digits, not as the bytes they stand for. Creating and checking a
// hash both come through here, so they agree on that.
std::string Pbkdf2Hex(std::string_view password, std::string_view salt)
{
    std::array<unsigned char, 32> key{};
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                      pbkdf2Iterations, EVP_sha256(), static_cast<int>(key.size()), key.data());
    return Hex(key.data(), key.size());
}

// "pbkdf2-sha256$<salt hex>$<key hex>"
std::string HashPassword(std::string_view password)
{
    const std::string salt = RandomHex(16);
    return "pbkdf2-sha256$" + salt + "$" + Pbkdf2Hex(password, salt);
}

// Splits the stored text at its two '$' signs and derives the key again with the stored salt. In
// "pbkdf2-sha256$ab$cd" the signs are at 13 and 16, so the salt is the two characters from 14,
// "ab", and the key is "cd".
bool PasswordMatches(std::string_view password, const std::string& stored)
{
    const std::size_t first = stored.find('$');
    // The test for npos comes first because npos + 1 wraps to 0 and would search from the start
    // again.
    const std::size_t second = first == std::string::npos ? first : stored.find('$', first + 1);
    // An account without a password has an empty text here and so matches nothing.
    if (second == std::string::npos) return false;
    const std::string salt = stored.substr(first + 1, second - first - 1);
    const std::string expected = stored.substr(second + 1);
    const std::string actual = Pbkdf2Hex(password, salt);
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes are compared
    // first. Its running time does not tell where the texts differ.
    return actual.size() == expected.size() &&
           CRYPTO_memcmp(actual.data(), expected.data(), actual.size()) == 0;
}

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

AuthStore::Outcome Failure(AuthErrorCode code, std::string message)
{
    AuthStore::Outcome outcome;
    outcome.code = code;
    outcome.message = std::move(message);
    return outcome;
}

AuthStore::Outcome StoreFailure()
{
    return Failure(AuthErrorCode::Internal, "the account store failed");
}

std::int64_t SystemMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

AuthStore::AuthStore(NowMs nowMs) : AuthStore(std::move(nowMs), Limits{})
{
}

// An empty clock function is replaced by the system clock. The hash for unknown accounts is made
// from a random password that is not kept, and costs one full key derivation per store.
AuthStore::AuthStore(NowMs nowMs, Limits storeLimits)
    : now(nowMs ? std::move(nowMs) : NowMs(SystemMs)), limits(storeLimits),
      unknownAccountHash(HashPassword(RandomHex(16)))
{
}

// The one place that holds both locks. db opens first because it creates the tables; readDb gets
// no schema and is not opened if db fails.
bool AuthStore::Open(const std::filesystem::path& file)
{
    std::lock_guard lock(mutex);
    std::lock_guard readLock(readMutex);
    return db.Open(file, schema, "AuthStore") && readDb.Open(file, {}, "AuthStore");
}

// Works on either connection. The caller holds the matching lock: mutex for db, readMutex for
// readDb.
std::optional<AuthStore::Row> AuthStore::UserByUid(SqliteFile& file, const std::string& uid)
{
    auto rows = file.Query(std::string(userColumns) + "WHERE uid = ?", {uid});
    if (!rows || rows->empty()) return std::nullopt;
    const SqliteFile::Row& r = rows->front();
    Row row;
    row.user.uid = r[0].text;
    row.user.email = r[1].text;
    row.passwordHash = r[2].text;
    row.user.displayName = r[3].text;
    row.user.photoUrl = r[4].text;
    row.user.emailVerified = r[5].integer != 0;
    row.user.isAnonymous = r[6].integer != 0;
    // Not stored: it follows from the anonymous flag, so linking an account changes it too.
    row.user.providerId = row.user.isAnonymous ? "anonymous" : "password";
    row.userType = static_cast<int>(r[7].integer);
    return row;
}

// Expects the e-mail already lowered and mutex held.
std::optional<AuthStore::Row> AuthStore::UserByEmail(const std::string& email)
{
    auto rows = db.Query("SELECT uid FROM auth_users WHERE email = ?", {email});
    if (!rows || rows->empty()) return std::nullopt;
    return UserByUid(db, rows->front()[0].text);
}

// Hashes the token to find its session, then loads the user. An empty token, an unknown one and a
// session whose user row is gone all give nullopt.
std::optional<AuthStore::Row> AuthStore::UserByToken(SqliteFile& file, std::string_view token)
{
    if (token.empty()) return std::nullopt;
    auto rows = file.Query("SELECT uid FROM auth_sessions WHERE token_hash = ?", {Sha256Hex(token)});
    if (!rows || rows->empty()) return std::nullopt;
    return UserByUid(file, rows->front()[0].text);
}

// Returns nullopt when the credentials can be used, else the refusal to send. It looks up the
// e-mail in db, so mutex must be held. Lengths are counted in bytes, and they are checked before
// the caller spends time on hashing.
std::optional<AuthStore::Outcome> AuthStore::CheckNewCredentials(const std::string& email,
                                                                 std::string_view password)
{
    if (!AuthWire::LooksLikeEmail(email))
        return Failure(AuthErrorCode::InvalidEmail, "The email address is badly formatted.");
    if (password.size() > AuthWire::maxPasswordBytes)
        return Failure(AuthErrorCode::InvalidRequest, "The password is too long.");
    if (password.size() < AuthWire::minPasswordLength)
        return Failure(AuthErrorCode::WeakPassword, "The password must be 6 characters long or more.");
    if (UserByEmail(email))
        return Failure(AuthErrorCode::EmailAlreadyInUse,
                       "The email address is already in use by another account.");
    return std::nullopt;
}

// The caller holds mutex. The Outcome is the only place the token appears in clear: after this it
// can be recognised by its hash but not read back.
AuthStore::Outcome AuthStore::StartSession(const AuthUser& user)
{
    Outcome outcome;
    outcome.token = RandomHex(32);
    if (outcome.token.empty() ||
        !db.Run("INSERT INTO auth_sessions (token_hash, uid, created) VALUES (?, ?, ?)",
                {Sha256Hex(outcome.token), user.uid, static_cast<long long>(now())}))
        return StoreFailure();
    outcome.user = user;
    return outcome;
}

// Answers with the row as stored after a change. Its callers have just found this user under the
// same lock, so a missing row counts as a store failure.
AuthStore::Outcome AuthStore::Reread(const std::string& uid)
{
    auto row = UserByUid(db, uid);
    if (!row) return StoreFailure();
    Outcome outcome;
    outcome.user = row->user;
    return outcome;
}

// Also drops an entry whose window is over. With a first failure at 10000 ms, a call at 69999
// still sees the count, and one at 70000 gets 0.
int AuthStore::FailuresOf(std::map<std::string, Failures>& table, const std::string& key)
{
    auto it = table.find(key);
    if (it == table.end()) return 0;
    if (now() - it->second.firstMs >= failureWindowMs)
    {
        table.erase(it);
        return 0;
    }
    return it->second.count;
}

void AuthStore::NoteFailure(std::map<std::string, Failures>& table, const std::string& key)
{
    // Room is made before table[key] below, which may add an entry. Expired entries go first,
    // since they no longer count.
    if (table.size() >= limits.maxTrackedEntries)
    {
        std::erase_if(table,
                      [&](const auto& entry) { return now() - entry.second.firstMs >= failureWindowMs; });
        // Still full (a crowd of addresses within one minute): the oldest entry goes.
        if (table.size() >= limits.maxTrackedEntries)
            table.erase(std::min_element(table.begin(), table.end(),
                                         [](const auto& a, const auto& b)
                                         { return a.second.firstMs < b.second.firstMs; }));
    }
    Failures& entry = table[key];
    // Later failures do not move the start of the window. SignIn calls FailuresOf beforehand, so
    // an expired entry is already gone and counting starts again at 1.
    if (entry.count == 0) entry.firstMs = now();
    ++entry.count;
}

// Takes back a single failure, and the entry with the last one. The entry may have been dropped
// meanwhile to make room, so a missing key is accepted.
void AuthStore::ForgetFailure(std::map<std::string, Failures>& table, const std::string& key)
{
    auto it = table.find(key);
    if (it != table.end() && --it->second.count <= 0) table.erase(it);
}

bool AuthStore::TakeAccountAllowance(std::string_view address)
{
    const std::int64_t nowMs = now();
    const auto refilled = [&](const Allowance& allowance)
    {
        // The lower bound of 1 keeps a refill time of 0 from dividing by zero.
        const double gained = static_cast<double>(nowMs - allowance.updatedMs) /
                              static_cast<double>(std::max<std::int64_t>(limits.accountRefillMs, 1));
        return std::min(static_cast<double>(limits.accountsPerAddress), allowance.accounts + gained);
    };
    if (allowances.size() >= limits.maxTrackedEntries)
    {
        // A full allowance equals that of an address not seen yet, so forgetting it changes
        // nothing.
        std::erase_if(allowances,
                      [&](const auto& entry) { return refilled(entry.second) >= limits.accountsPerAddress; });
        // Still full: the allowance closest to full goes.
        if (allowances.size() >= limits.maxTrackedEntries)
            allowances.erase(std::max_element(allowances.begin(), allowances.end(),
                                              [&](const auto& a, const auto& b)
                                              { return refilled(a.second) < refilled(b.second); }));
    }
    const auto [it, added] = allowances.try_emplace(
        std::string(address), Allowance{static_cast<double>(limits.accountsPerAddress), nowMs});
    Allowance& allowance = it->second;
    // The time is moved on together with the amount; otherwise the same span would be credited
    // again at the next call. A refused call keeps its fraction too.
    if (!added) allowance = {refilled(allowance), nowMs};
    if (allowance.accounts < 1) return false;
    allowance.accounts -= 1;
    return true;
}

// The allowance is spent before the insert, so a failing store still uses one up. The new user is
// stored with type 1, which Link later turns into 0.
AuthStore::Outcome AuthStore::SignInAnonymously(std::string_view address)
{
    std::lock_guard lock(mutex);
    if (!TakeAccountAllowance(address))
        return Failure(AuthErrorCode::TooManyRequests, "Too many new accounts; try again later.");
    AuthUser user;
    user.uid = RandomHex(14);
    user.isAnonymous = true;
    user.providerId = "anonymous";
    if (user.uid.empty() ||
        !db.Run("INSERT INTO auth_users (uid, anonymous, user_type, created) VALUES (?, 1, 1, ?)",
                {user.uid, static_cast<long long>(now())}))
        return StoreFailure();
    return StartSession(user);
}

// Runs in three steps: count a failure and read the account under the lock, hash without it, then
// lock again to take the failure back or refuse.
AuthStore::Outcome AuthStore::SignIn(std::string_view emailText, std::string_view password,
                                     std::string_view addressText)
{
    const std::string email = Lowered(emailText);
    if (!AuthWire::LooksLikeEmail(email))
        return Failure(AuthErrorCode::InvalidEmail, "The email address is badly formatted.");
    const std::string address(addressText);
    // Failures are counted for the e-mail and address together, so those from one address do not
    // block the same account elsewhere. The second table counts the address over all e-mails.
    const std::string accountKey = email + "\n" + address;
    std::optional<Row> row;
    {
        std::lock_guard lock(mutex);
        // With a limit of 5, five failed tries are let through and the sixth is refused without
        // hashing.
        if (FailuresOf(accountFailures, accountKey) >= limits.failuresPerAccount ||
            FailuresOf(addressFailures, address) >= limits.failuresPerAddress)
            return Failure(AuthErrorCode::TooManyRequests,
                           "Too many failed sign-ins; try again in a minute.");
        // Counted as failed until the password is found right, so that tries made at the same
        // time cannot pass the throttle together.
        NoteFailure(accountFailures, accountKey);
        NoteFailure(addressFailures, address);
        row = UserByEmail(email);
    }
    // An unknown e-mail is checked against a hash of no one's password: the same work.
    const bool matches = password.size() <= AuthWire::maxPasswordBytes &&
                         PasswordMatches(password, row ? row->passwordHash : unknownAccountHash) && row;
    std::lock_guard lock(mutex);
    // The failure noted above simply stays. A match implies a row, since the test ends with it, so
    // row can be used below.
    if (!matches) return Failure(AuthErrorCode::WrongCredentials, "Wrong email or password.");
    // The account's count is cleared whole, but the address gets back only this try: its failures
    // with other e-mails still count.
    accountFailures.erase(accountKey);
    ForgetFailure(addressFailures, address);
    return StartSession(row->user);
}

// The first check spares the hashing when the request is refused anyway; the second one decides.
AuthStore::Outcome AuthStore::SignUp(std::string_view emailText, std::string_view password,
                                     std::string_view address)
{
    const std::string email = Lowered(emailText);
    {
        std::lock_guard lock(mutex);
        if (auto refused = CheckNewCredentials(email, password)) return *refused;
    }
    const std::string hash = HashPassword(password);
    std::lock_guard lock(mutex);
    // Checked again: the same e-mail may have been taken while the password was hashed.
    if (auto refused = CheckNewCredentials(email, password)) return *refused;
    // Comes after the credentials check, so a refused e-mail or password costs no allowance.
    if (!TakeAccountAllowance(address))
        return Failure(AuthErrorCode::TooManyRequests, "Too many new accounts; try again later.");
    AuthUser user;
    user.uid = RandomHex(14);
    user.email = email;
    user.providerId = "password";
    if (user.uid.empty() ||
        !db.Run("INSERT INTO auth_users (uid, email, password, anonymous, user_type, created) "
                "VALUES (?, ?, ?, 0, 0, ?)",
                {user.uid, email, hash, static_cast<long long>(now())}))
        return StoreFailure();
    return StartSession(user);
}

// Turns the anonymous account behind the token into one with an e-mail and password. The uid
// stays, and so does the session: the Outcome carries no new token.
AuthStore::Outcome AuthStore::Link(std::string_view token, std::string_view emailText,
                                   std::string_view password)
{
    const std::string email = Lowered(emailText);
    // Everything but the e-mail's owner checked twice, before and after the hashing, which
    // runs outside the lock.
    const auto refusal = [&]() -> std::optional<Outcome>
    {
        auto row = UserByToken(db, token);
        if (!row) return Failure(AuthErrorCode::NoCurrentUser, "Sign in first.");
        if (!row->user.isAnonymous)
            return Failure(AuthErrorCode::InvalidRequest, "This account already has an e-mail address.");
        return CheckNewCredentials(email, password);
    };
    {
        std::lock_guard lock(mutex);
        if (auto refused = refusal()) return *refused;
    }
    const std::string hash = HashPassword(password);
    std::lock_guard lock(mutex);
    if (auto refused = refusal()) return *refused;
    // Used without a test because refusal() found this user a moment ago under the same lock.
    const std::string uid = UserByToken(db, token)->user.uid;
    // The chat type follows: an anonymous user (1) becomes a default one (0).
    if (!db.Run("UPDATE auth_users SET email = ?, password = ?, anonymous = 0, user_type = 0 "
                "WHERE uid = ? AND anonymous = 1",
                {email, hash, uid}))
        return StoreFailure();
    return Reread(uid);
}

AuthStore::Outcome AuthStore::SendVerification(std::string_view token)
{
    std::lock_guard lock(mutex);
    auto row = UserByToken(db, token);
    if (!row) return Failure(AuthErrorCode::NoCurrentUser, "Sign in first.");
    // For an anonymous account the NULL e-mail arrives here as an empty text.
    if (row->user.email.empty())
        return Failure(AuthErrorCode::InvalidRequest, "This account has no e-mail address.");
    // The development server sends no mail: the link's token is kept (hashed) so that a
    // verification could be confirmed, and the log names only the user id.
    const std::string linkToken = RandomHex(32);
    if (linkToken.empty() ||
        !db.Run("INSERT INTO auth_verifications (token_hash, uid, created) VALUES (?, ?, ?)",
                {Sha256Hex(linkToken), row->user.uid, static_cast<long long>(now())}))
        return StoreFailure();
    engine::Log::Info("AuthStore: verification e-mail recorded for user " + row->user.uid);
    // The user comes back not yet verified by this call; VerifyEmail is what sets the flag.
    return Reread(row->user.uid);
}

// Both fields are written together, so a caller that changes one passes the present value of the
// other as well. The limits count bytes, not characters.
AuthStore::Outcome AuthStore::UpdateProfile(std::string_view token, std::string_view displayName,
                                            std::string_view photoUrl)
{
    std::lock_guard lock(mutex);
    auto row = UserByToken(db, token);
    if (!row) return Failure(AuthErrorCode::NoCurrentUser, "Sign in first.");
    if (displayName.size() > AuthWire::maxNameBytes || photoUrl.size() > AuthWire::maxPhotoUrlBytes)
        return Failure(AuthErrorCode::InvalidRequest, "The name or the photo address is too long.");
    if (!db.Run("UPDATE auth_users SET display_name = ?, photo_url = ? WHERE uid = ?",
                {displayName, photoUrl, row->user.uid}))
        return StoreFailure();
    return Reread(row->user.uid);
}

// A token without a session gives SessionExpired here, where the other operations answer
// NoCurrentUser.
AuthStore::Outcome AuthStore::CurrentUser(std::string_view token)
{
    std::lock_guard lock(mutex);
    auto row = UserByToken(db, token);
    if (!row) return Failure(AuthErrorCode::SessionExpired, "The sign-in is no longer valid.");
    Outcome outcome;
    outcome.user = row->user;
    return outcome;
}

// The session row goes first, then the handler is told. By then mutex is free, so the handler can
// call operations that lock it, but not SignOut or SetSessionEndedHandler, which would lock
// handlerMutex again.
AuthStore::Outcome AuthStore::SignOut(std::string_view token)
{
    const std::string key = SessionKey(token);
    {
        std::lock_guard lock(mutex);
        if (token.empty()) return Failure(AuthErrorCode::NoCurrentUser, "Sign in first.");
        if (!db.Run("DELETE FROM auth_sessions WHERE token_hash = ?", {key})) return StoreFailure();
    }
    std::lock_guard lock(handlerMutex);
    if (sessionEnded) sessionEnded(key);
    return {};
}

// Waits for a handler that is running, so once this returns the old one is not called any more. An
// empty handler turns the notice off.
void AuthStore::SetSessionEndedHandler(SessionEnded handler)
{
    std::lock_guard lock(handlerMutex);
    sessionEnded = std::move(handler);
}

// The same value as token_hash in the sessions table, so a listener can tell sessions apart
// without holding the token.
std::string AuthStore::SessionKey(std::string_view token)
{
    return Sha256Hex(token);
}

// Touches only readDb, so it can run while another thread holds mutex for a write.
std::optional<RtIdentity> AuthStore::Identity(std::string_view token)
{
    std::lock_guard lock(readMutex);
    auto row = UserByToken(readDb, token);
    if (!row) return std::nullopt;
    RtIdentity who;
    who.uid = row->user.uid;
    who.isAnonymous = row->user.isAnonymous;
    who.emailVerified = row->user.emailVerified;
    who.userType = row->userType;
    return who;
}

// The pending verifications are deleted only once the flag is set. On false the flag may already
// be set; calling again repeats both steps.
bool AuthStore::VerifyEmail(const std::string& uid)
{
    std::lock_guard lock(mutex);
    return db.Run("UPDATE auth_users SET email_verified = 1 WHERE uid = ?", {uid}) &&
           db.Run("DELETE FROM auth_verifications WHERE uid = ?", {uid});
}

// The lock is released before VerifyEmail, which takes mutex itself.
bool AuthStore::VerifyEmailAddress(std::string_view email)
{
    std::optional<Row> row;
    {
        std::lock_guard lock(mutex);
        row = UserByEmail(Lowered(email));
    }
    return row && VerifyEmail(row->user.uid);
}

// The number is stored as given, without a range check, and Identity returns it from the next call
// on.
bool AuthStore::SetUserType(const std::string& uid, int userType)
{
    std::lock_guard lock(mutex);
    return db.Run("UPDATE auth_users SET user_type = ? WHERE uid = ?", {userType, uid});
}

std::pair<int, std::string> AuthStore::Handle(std::string_view operation, std::string_view body,
                                              std::string_view token, std::string_view address)
{
    using engine::JsonUtil;
    // Measured before parsing: a parsed document takes many times its text's memory.
    std::optional<engine::Json> request;
    // An empty body counts as "{}", so operations that need only the token can be sent without
    // one. A body of exactly maxBodyBytes is still accepted.
    if (body.size() <= maxBodyBytes) request = JsonUtil::Parse(body.empty() ? std::string_view("{}") : body);
    Outcome outcome;
    if (body.size() > maxBodyBytes)
        outcome = Failure(AuthErrorCode::InvalidRequest, "The request is too large.");
    else if (!request || !request->is_object())
        outcome = Failure(AuthErrorCode::InvalidRequest, "The request is not a JSON object.");
    else
    {
        // Read for every operation, though only signin, signup and link use them.
        const std::string email = JsonUtil::GetString(*request, "email");
        const std::string password = JsonUtil::GetString(*request, "password");
        if (operation == "anonymous")
            outcome = SignInAnonymously(address);
        else if (operation == "signin")
            outcome = SignIn(email, password, address);
        else if (operation == "signup")
            outcome = SignUp(email, password, address);
        else if (operation == "link")
            outcome = Link(token, email, password);
        else if (operation == "verify")
            outcome = SendVerification(token);
        else if (operation == "profile")
            outcome = UpdateProfile(token, JsonUtil::GetString(*request, "displayName"),
                                    JsonUtil::GetString(*request, "photoUrl"));
        else if (operation == "user")
            outcome = CurrentUser(token);
        else if (operation == "signout")
            outcome = SignOut(token);
        else
            outcome = Failure(AuthErrorCode::InvalidRequest, "Unknown operation.");
    }
    // Failures share one reply form: the error's name and a message, with the status taken from
    // the code.
    if (!outcome.Ok())
    {
        const engine::Json reply{{"error", AuthErrorName(outcome.code)}, {"message", outcome.message}};
        return {AuthWire::HttpStatus(outcome.code), JsonUtil::Dump(reply)};
    }
    engine::Json reply = engine::Json::object();
    // Each part is added only if set: signing in gives user and token, a profile change only the
    // user, and signing out an empty object.
    if (outcome.user) reply["user"] = AuthWire::ToJson(*outcome.user);
    if (!outcome.token.empty()) reply["token"] = outcome.token;
    return {200, JsonUtil::Dump(reply)};
}

} // namespace pelluvia
