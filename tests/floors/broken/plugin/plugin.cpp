// SPDX-License-Identifier: MIT
#include "screen.cpp"
#include "testing/answer.h"
