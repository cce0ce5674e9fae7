// SPDX-License-Identifier: MIT
#pragma once

// The change signals that an object sent, for tests that check which facts said they changed.

#include <QMetaMethod>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <vector>

// Every signal that `object`'s classes declare (QObject's aside), by name, in the order they
// came.
class SignalLog
{
public:
    explicit SignalLog(QObject *object)
    {
        const QMetaObject *meta = object->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.push_back(std::make_unique<QSignalSpy>(object, method));
        }
    }

    // The names of the signals emitted, each as often as it came, sorted.
    QStringList emitted() const
    {
        QStringList names;
        for (const auto &spy : m_spies) {
            for (int i = 0; i < spy->count(); ++i)
                names.append(QString::fromLatin1(spy->signal().split('(').first()));
        }
        names.sort();
        return names;
    }

    void clear()
    {
        for (const auto &spy : m_spies)
            spy->clear();
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};
