// SPDX-License-Identifier: MIT
#pragma once

// One identification pass: every screen of a ScreenInfo identified, one after the other.
// Windows lists its display devices from what the system already knows; the Linux stand-in
// asks the X server for its output names, and asks it at most once while a pass lives, so
// that N screens cost one exchange with it, not N.

#ifndef _WIN32
namespace tessellon::standin {
void beginIdentificationPass();
void endIdentificationPass();
} // namespace tessellon::standin
#endif

namespace tessellon {

class IdentificationPass
{
public:
#ifdef _WIN32
    IdentificationPass() {}
    ~IdentificationPass() {}
#else
    IdentificationPass()
    {
        standin::beginIdentificationPass();
    }
    ~IdentificationPass()
    {
        standin::endIdentificationPass();
    }
#endif
    IdentificationPass(const IdentificationPass &) = delete;
    IdentificationPass &operator=(const IdentificationPass &) = delete;
};

} // namespace tessellon
