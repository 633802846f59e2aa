#pragma once
// What a remote command sent back, on its output and error streams, gathered into one text.
// Each stream's bytes are joined until a line is complete, so that a line split over several
// packets (or a character split between two) comes back whole; complete lines of the two
// streams stand in the order they were completed.
#include <QByteArray>
#include <QString>

class ReplyBuffer {
public:
    enum Stream { Output = 0, Errors = 1 };

    void clear();
    void append(Stream stream, const QByteArray& data);
    // Moves what is left of unfinished lines into the text (output first), at the end of a call.
    void finish();

    QString text() const { return m_text; }
    // Characters held, finished or not: what the reply's limit is counted on.
    qsizetype size() const { return m_text.size() + m_pending[Output].size() + m_pending[Errors].size(); }

private:
    QString m_text;
    QByteArray m_pending[2];
};

// True when the text holds a character above the blank (anything visible).
bool HasVisibleText(const QString& text);

// The clean-up of a reply: CRs removed, the protocol's status bytes (codes 0 and 1) dropped
// wherever they stand, every LF written as CR LF, then the leading and trailing line breaks
// cut off.
QString CleanReply(const QString& reply);
