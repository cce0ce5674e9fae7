// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <initializer_list>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

// Golden report text: every line followed by a newline.
inline QByteArray reportLines(std::initializer_list<const char *> lines)
{
    QByteArray text;
    for (const char *line : lines)
        text.append(line).append('\n');
    return text;
}

template <typename Record> QByteArray reportOf(const Record &record)
{
    std::ostringstream stream;
    stream << record;
    return QByteArray::fromStdString(stream.str());
}

// A stream buffer that keeps what is written and where each flush happened, to see that every
// line is ended by a newline and a flush (std::endl) and nothing else flushes.
class FlushRecorder : public std::streambuf
{
public:
    const std::string &text() const { return m_text; }
    // Length of the text at each flush.
    const std::vector<std::size_t> &flushes() const { return m_flushes; }

    // Length of the text after each of its newlines.
    std::vector<std::size_t> lineEnds() const
    {
        std::vector<std::size_t> ends;
        for (std::size_t i = 0; i < m_text.size(); ++i) {
            if (m_text[i] == '\n')
                ends.push_back(i + 1);
        }
        return ends;
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            m_text.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char *s, std::streamsize n) override
    {
        m_text.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int sync() override
    {
        m_flushes.push_back(m_text.size());
        return 0;
    }

private:
    std::string m_text;
    std::vector<std::size_t> m_flushes;
};
