// SPDX-License-Identifier: MIT
#pragma once

// Waits, at most `limitMs` milliseconds, until the calling thread is the last of the process
// (Linux; elsewhere it returns at once): Qt 5 starts its threads detached, so QThread::wait()
// returns when a thread's work is done, while the thread is still tearing down its stack and
// thread-local storage. Returns the other threads still there at the end, 0 when none is.
int waitToBeLastThread(int limitMs);
