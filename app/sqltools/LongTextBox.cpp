#include "LongTextBox.h"
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace sqltools {

namespace {
constexpr qsizetype LongLine = 4096;
constexpr qsizetype Piece = 2048;

// Marks a block that continues the line of the block before it. Block data stays with the
// first half when the user splits a block, so a typed break never carries the mark.
struct Continues : QTextBlockUserData {};
} // namespace

void SetBoxText(QPlainTextEdit* box, const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString shown;
    shown.reserve(text.size() + text.size() / Piece + 1);
    QList<int> continuing;   // block numbers of pieces after the first
    int block = 0;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QString& line = lines[l];
        if (l > 0) shown += QLatin1Char('\n');
        if (line.size() <= LongLine) {
            shown += line;
            ++block;
            continue;
        }
        for (qsizetype at = 0; at < line.size(); at += Piece) {
            if (at > 0) {
                shown += QLatin1Char('\n');
                continuing << block;
            }
            shown += QStringView(line).mid(at, Piece);
            ++block;
        }
    }
    box->setPlainText(shown);
    QTextDocument* doc = box->document();
    for (int n : continuing) doc->findBlockByNumber(n).setUserData(new Continues);
}

QString BoxText(const QPlainTextEdit* box) {
    QString out;
    for (QTextBlock b = box->document()->firstBlock(); b.isValid(); b = b.next()) {
        if (b != box->document()->firstBlock() && !dynamic_cast<Continues*>(b.userData())) out += QLatin1Char('\n');
        out += b.text();
    }
    return out;
}

} // namespace sqltools
