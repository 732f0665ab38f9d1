#include "devtools/DevProfiling.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pelluvia
{

std::string DevProfiling::GetRamMaxMinShortString()
{
    long residentPages = 0;
    long ignored = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> ignored >> residentPages;
    const long pageKb = ::sysconf(_SC_PAGE_SIZE) / 1024;
    const long freeKb = ::sysconf(_SC_AVPHYS_PAGES) * pageKb;
    const long usedKb = residentPages * pageKb;
    std::ostringstream text;
    text << "Mem Used/Free App/GC: " << usedKb << "/" << freeKb << " " << usedKb << "/0";
    return text.str();
}

} // namespace pelluvia
