// SPDX-License-Identifier: MIT
#include <QtQuickTest>

QUICK_TEST_MAIN(tessellon)
