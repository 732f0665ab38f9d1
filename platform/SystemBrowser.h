#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// Where the platform would open an address outside the app (the store page, web pages). This
// desktop never starts another program: the address is logged and kept for the developer
// tools and tests. Main thread only.
class SystemBrowser final
{
public:
    SystemBrowser() = delete;

    static void Open(std::string_view url);
    // Every address asked for in this run, oldest first.
    static const std::vector<std::string>& Opened() { return opened; }
    static void ResetForTests() { opened.clear(); }

private:
    static inline std::vector<std::string> opened;
};

} // namespace pelluvia
