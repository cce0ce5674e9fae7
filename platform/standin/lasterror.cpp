// SPDX-License-Identifier: MIT
// The last error of the stand-in's calls, one for each thread, as Windows keeps it.

#include "win32standin.h"

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

} // namespace

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD dwErrCode)
{
    lastError = dwErrCode;
}
