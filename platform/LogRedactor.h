#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// Removes secrets from text bound for log files and log uploads: e-mail addresses become
// "<email>", values after a password key ("password", "passwd", "pwd", then "=" or ":")
// become "<secret>", and every registered secret text (session keys, tokens) becomes "<secret>".
// Thread-safe and never logs, so the log listener may call it.
class LogRedactor final
{
public:
    LogRedactor() = delete;

    // Secrets shorter than this are not registered: they would blank ordinary words.
    static constexpr std::size_t minSecretLength = 6;

    static std::string Redact(std::string_view text);
    // Registers a secret value; empty and short values are ignored, repeats are kept once.
    static void AddSecret(std::string_view secret);
    static void ResetForTests();

private:
    static std::mutex& Mutex();
    static std::vector<std::string>& Secrets();
};

} // namespace pelluvia
