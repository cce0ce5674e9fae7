// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include "snapshot.h"
#include <windows.h>
