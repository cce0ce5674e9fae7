// SPDX-License-Identifier: MIT
#pragma once

// The Win32 calls the monitor identification is written against: the system's own headers on
// Windows, elsewhere a stand-in that answers them from a device model.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <devguid.h>
#include <dwmapi.h>
#include <setupapi.h>
#else
#include "standin/win32standin.h"
#endif
