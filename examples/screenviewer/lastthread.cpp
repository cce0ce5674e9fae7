// SPDX-License-Identifier: MIT
#include "lastthread.h"

#ifdef __linux__
#include <dirent.h>
#include <time.h>

namespace {

// The threads of this process, as /proc lists them; 1 when it can't be read.
int threadCount()
{
    DIR *tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return 1;
    int count = 0;
    while (const dirent *entry = ::readdir(tasks))
        count += entry->d_name[0] != '.';
    ::closedir(tasks);
    return count > 0 ? count : 1;
}

} // namespace

int waitToBeLastThread(int limitMs)
{
    constexpr int StepMs = 5;
    int others = threadCount() - 1;
    for (int waited = 0; others > 0 && waited < limitMs; waited += StepMs) {
        const timespec step = {0, StepMs * 1000 * 1000};
        ::nanosleep(&step, nullptr);
        others = threadCount() - 1;
    }
    return others;
}
#else
int waitToBeLastThread(int)
{
    return 0;
}
#endif
