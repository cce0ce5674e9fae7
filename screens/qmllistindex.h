// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QQmlListProperty>

#include <type_traits>

// The count and index type of a QQmlListProperty's functions: int in Qt 5, qsizetype in Qt 6.
using QmlListIndex =
    std::invoke_result_t<QQmlListProperty<QObject>::CountFunction, QQmlListProperty<QObject> *>;
