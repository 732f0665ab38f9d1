#pragma once

namespace pelluvia
{

// Whether this is a developer build: the CMake option PELLUVIA_DEVELOPER (on by default; a
// release build configures it off). Developer mode, the developer screens and panel, the
// automatic test and the test scenes exist only where this is true, and so do the hidden
// gestures and keys that reach them; every such entry point checks it.
#ifdef PELLUVIA_DEVELOPER_BUILD
inline constexpr bool kDeveloperBuild = PELLUVIA_DEVELOPER_BUILD != 0;
#else
inline constexpr bool kDeveloperBuild = false;
#endif

} // namespace pelluvia
