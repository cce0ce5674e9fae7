// SPDX-License-Identifier: MIT
#pragma once
#include "facts.h"
#include <QString>
