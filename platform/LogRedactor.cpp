/*
 * Builds a copy of a log text in which registered secrets, e-mail addresses and password values
 * are replaced by fixed marks. Redact runs three passes over its own copy: first the registered
 * secrets, then addresses, then values after a password key. The list of secrets is the one piece
 * of shared state, and Redact, AddSecret and ResetForTests hold the same mutex while they touch
 * it.
 */
#include "platform/LogRedactor.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace pelluvia
{
namespace
{
constexpr std::string_view emailMark = "<email>";
constexpr std::string_view secretMark = "<secret>";

// Takes unsigned char because std::isalnum is undefined for negative values, which a plain char
// can hold for bytes of UTF-8 text.
bool IsLocalPartChar(unsigned char c)
{
    return std::isalnum(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}

bool IsDomainChar(unsigned char c)
{
    return std::isalnum(c) || c == '.' || c == '-';
}

// Replaces every "local@domain.tld" in place.
void RedactEmails(std::string& text)
{
    std::size_t at = text.find('@');
    while (at != std::string::npos)
    {
        std::size_t begin = at;
        while (begin > 0 && IsLocalPartChar(static_cast<unsigned char>(text[begin - 1])))
            --begin;
        std::size_t end = at + 1;
        while (end < text.size() && IsDomainChar(static_cast<unsigned char>(text[end])))
            ++end;
        // A domain ends in letters; trailing dots belong to the sentence.
        while (end > at + 1 && text[end - 1] == '.')
            --end;
        const std::string_view domain(text.data() + at + 1, end - at - 1);
        const auto dot = domain.rfind('.');
        const bool isAddress =
            begin < at && dot != std::string_view::npos && dot > 0 && domain.size() - dot > 2 &&
            std::all_of(domain.begin() + static_cast<long>(dot) + 1, domain.end(),
                        [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        if (isAddress)
        {
            text.replace(begin, end - begin, emailMark);
            // The replacement changes the length, so the search resumes behind the mark, counted
            // from begin and not from the old '@'.
            at = text.find('@', begin + emailMark.size());
        }
        else
        {
            at = text.find('@', at + 1);
        }
    }
}

// Only the text is lowered, so word must be given in lower case.
bool EqualsIgnoreCase(std::string_view text, std::size_t pos, std::string_view word)
{
    if (pos + word.size() > text.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[pos + i])) != word[i]) return false;
    return true;
}

bool EndsValue(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || c == '&' || c == '"' || c == '\'' || c == ',' ||
           c == ';' || c == '}' || c == ')';
}

// Blanks the value after "password=", "pwd: ", "\"passwd\":\"...\"" and the like.
void RedactPasswords(std::string& text)
{
    // Keys match anywhere, also inside a longer word, so "userpassword=x" is covered too.
    static constexpr std::array<std::string_view, 3> keys{"password", "passwd", "pwd"};
    std::size_t pos = 0;
    while (pos < text.size())
    {
        std::size_t keyLength = 0;
        for (std::string_view key : keys)
            if (EqualsIgnoreCase(text, pos, key))
            {
                keyLength = key.size();
                break;
            }
        if (keyLength == 0)
        {
            ++pos;
            continue;
        }
        std::size_t i = pos + keyLength;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
            ++i; // "password_new", "pwd2"
        // Steps over the closing quote of a JSON key: in "\"pwd\":\"abc\"" the quote after pwd is
        // skipped, the colon is found, and abc is the quoted value.
        while (i < text.size() && (text[i] == '"' || text[i] == '\'' || text[i] == ' '))
            ++i;
        // The key is only a word in a sentence here, as in "password changed"; the scan goes on
        // right behind it.
        if (i >= text.size() || (text[i] != '=' && text[i] != ':'))
        {
            pos += keyLength;
            continue;
        }
        ++i;
        while (i < text.size() && text[i] == ' ')
            ++i;
        const bool quoted = i < text.size() && (text[i] == '"' || text[i] == '\'');
        const char quote = quoted ? text[i] : '\0';
        if (quoted) ++i;
        // A quoted value runs to the same quote character, or to the end of the text when none
        // follows, so spaces and commas inside it are covered. An unquoted one stops at the first
        // EndsValue character.
        std::size_t end = i;
        while (end < text.size() && (quoted ? text[end] != quote : !EndsValue(text[end])))
            ++end;
        if (end > i) text.replace(i, end - i, secretMark);
        // Continues one past the value, which skips its closing quote or delimiter. An empty value
        // gets no mark, and the + 1 still moves the scan forward.
        pos = i + (end > i ? secretMark.size() : 0) + 1;
    }
}
} // namespace

// A function-local static is created on first use, so logging during the start-up of other static
// objects finds it ready.
std::mutex& LogRedactor::Mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& LogRedactor::Secrets()
{
    static std::vector<std::string> secrets;
    return secrets;
}

void LogRedactor::AddSecret(std::string_view secret)
{
    // The length check also keeps empty strings out of the list; Redact's search would match an
    // empty secret at every position.
    if (secret.size() < minSecretLength) return;
    std::lock_guard lock(Mutex());
    auto& secrets = Secrets();
    if (std::find(secrets.begin(), secrets.end(), secret) == secrets.end()) secrets.emplace_back(secret);
}

std::string LogRedactor::Redact(std::string_view text)
{
    std::string out(text);
    {
        // The lock covers just the pass that reads the shared list; the other two work on the
        // local copy. The search resumes behind each mark because a secret may occur in the mark
        // itself: "secret" has the six characters needed to register and would otherwise be found
        // again without end.
        std::lock_guard lock(Mutex());
        for (const std::string& secret : Secrets())
            for (std::size_t at = out.find(secret); at != std::string::npos;
                 at = out.find(secret, at + secretMark.size()))
                out.replace(at, secret.size(), secretMark);
    }
    RedactEmails(out);
    RedactPasswords(out);
    return out;
}

void LogRedactor::ResetForTests()
{
    std::lock_guard lock(Mutex());
    Secrets().clear();
}

} // namespace pelluvia
