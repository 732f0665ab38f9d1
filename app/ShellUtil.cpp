/*
 * Joins the command and its arguments into one warning text and always hands back an empty
 * optional.
 */
#include "app/ShellUtil.h"

#include "app/Dbg.h"

namespace pelluvia
{

std::optional<std::string> ShellUtil::Run(std::string_view cmd, std::string_view args)
{
    Dbg::LogWarning("Tried to run ‘" + std::string(cmd) + " " + std::string(args) +
                    "’, but running shell commands allowed only in Orlev editor!");
    return std::nullopt;
}

} // namespace pelluvia
