// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// The rows of the EDID corpus's index.tsv: one real monitor a row, with the values a correct
// decoder gives. Empty when the corpus is not there.
struct EdidCorpusRow
{
    QString file;
    QHash<QString, QByteArray> fields; // column name -> value, texts unescaped
};

Q_DECLARE_METATYPE(EdidCorpusRow)

inline QString edidCorpusDir()
{
    return QStringLiteral(TESSELLON_EDID_CORPUS);
}

inline bool edidCorpusPresent()
{
    return QFile::exists(edidCorpusDir() + QStringLiteral("/index.tsv"));
}

// Texts in the index show bytes outside printable ASCII (and the backslash) as \xNN.
inline QByteArray unescapeCorpusText(const QByteArray &text)
{
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            out += static_cast<char>(text.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

inline QList<EdidCorpusRow> readEdidCorpusIndex()
{
    QList<EdidCorpusRow> rows;
    QFile index(edidCorpusDir() + QStringLiteral("/index.tsv"));
    if (!index.open(QIODevice::ReadOnly))
        return rows;
    const QList<QByteArray> header = index.readLine().trimmed().split('\t');
    while (!index.atEnd()) {
        QByteArray line = index.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QList<QByteArray> cells = line.split('\t');
        EdidCorpusRow row;
        row.file = QString::fromUtf8(cells.value(0));
        for (int i = 0; i < header.size(); ++i)
            row.fields.insert(QString::fromUtf8(header[i]), unescapeCorpusText(cells.value(i)));
        rows.append(row);
    }
    return rows;
}
