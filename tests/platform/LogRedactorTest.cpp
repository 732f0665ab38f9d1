/*
 * Runs a table of log lines through LogRedactor and compares the whole result, so a case fails
 * when a secret stays and also when harmless text is changed. It covers e-mail addresses, secrets
 * registered beforehand and values that follow a password-like key.
 */
#include "platform/LogRedactor.h"

#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

TEST(LogRedactorTest, SecretsNeverReachTheText)
{
    ::test::ResetAppState();
    LogRedactor::AddSecret("0123456789abcdef");
    LogRedactor::AddSecret("abc");
    struct Case
    {
        const char* input;
        const char* expected;
    };
    // A quoted value is replaced up to its closing quote, spaces included, and the quotes stay; an
    // unquoted one ends at the &. A key with no value after it is left as it is.
    const Case cases[] = {
        {"Saving Account Info: email = child.name+tag@example.co.uk", "Saving Account Info: email = <email>"},
        {"mail to a@b.io, then b@c.org.", "mail to <email>, then <email>."},
        {"user@localhost and @handle and 3@4", "user@localhost and @handle and 3@4"},
        {"POST session=0123456789abcdef&x=1", "POST session=<secret>&x=1"},
        {"abc stays: short secrets are not registered", "abc stays: short secrets are not registered"},
        {"password=hunter22&next=1", "password=<secret>&next=1"},
        {"{\"Password\": \"s3cr3t word\", \"n\": 2}", "{\"Password\": \"<secret>\", \"n\": 2}"},
        {"new_pwd: qwerty", "new_pwd: <secret>"},
        {"passwd='x y'", "passwd='<secret>'"},
        {"the password field was empty", "the password field was empty"},
        {"password=", "password="},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(LogRedactor::Redact(c.input), c.expected);
    }
    ::test::ResetAppState();
}

} // namespace
} // namespace pelluvia
