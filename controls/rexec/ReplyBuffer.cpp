// Gathering and cleaning a remote command's reply.
#include "ReplyBuffer.h"

// append holds each stream's bytes until a newline, finish flushes the remainders, and only then
// is text() complete for HasVisibleText and CleanReply to examine.
void ReplyBuffer::clear() {
    m_text.clear();
    m_pending[Output].clear();
    m_pending[Errors].clear();
}

void ReplyBuffer::append(Stream stream, const QByteArray& data) {
    QByteArray& pending = m_pending[stream];
    pending += data;
    // For "ab\ncd" end is 2: "ab\n" moves to the text and "cd" waits.
    const qsizetype end = pending.lastIndexOf('\n');
    if (end < 0) return;
    // decoded only whole lines at a time: a multi-byte character never straddles two packets
    m_text += QString::fromLocal8Bit(pending.left(end + 1));
    pending.remove(0, end + 1);
}

void ReplyBuffer::finish() {
    for (QByteArray& pending : m_pending) {
        m_text += QString::fromLocal8Bit(pending);
        pending.clear();
    }
}

// Status bytes, blanks and line breaks alone count as nothing visible.
bool HasVisibleText(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 32) return true;
    return false;
}

QString CleanReply(const QString& reply) {
    QString out;
    // Room for growth, as every LF becomes two characters.
    out.reserve(reply.size() + reply.size() / 8);
    for (const QChar c : reply) {
        switch (c.unicode()) {
        case 13:
        case 0:
        case 1: break;
        case 10: out += QStringLiteral("\r\n"); break;
        default: out += c;
        }
    }
    while (out.startsWith(QStringLiteral("\r\n"))) out.remove(0, 2);
    while (out.size() >= 2 && out.endsWith(QStringLiteral("\r\n"))) out.chop(2);
    // "\0\na\n" has by now become CR LF a CR LF, and leaves as "a".
    return out;
}
