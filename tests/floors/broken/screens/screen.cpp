// SPDX-License-Identifier: MIT
#include "snapshot.h"
#include "standin/model.h"
#include "report.h"
#include "missing.h"
#include <QScreen>
