/*
 * Reads a file line by line without loading it whole, and turns the bytes of a line into text in a
 * chosen encoding. ImportFile::next cuts raw lines out of a buffer that fill tops up in blocks,
 * and ImportDecoder decodes each piece by itself, so no decoder state passes from one line to the
 * next. A file must be opened before next is called, and a decoder is checked with isValid before
 * use. ReadFirstLines joins the two for a short sample.
 */
#include "ImportFile.h"
#include "platform/err/Err.h"
#include <cstring>

namespace transfer {

namespace {
constexpr qsizetype kChunk = 1 << 20;
constexpr qsizetype kSampleBytes = 2000;
// Valid UTF-8 never contains this byte, so splitting UTF-8 text at it cannot cut a character in
// two.
constexpr char kValueMarkByte = char(0xFD);
constexpr char16_t kValueMarkStandIn = 0xFDD0;  // a noncharacter: no real text uses it
} // namespace

// UTF-8 is offered in every case, the other names only where the Qt in use has a converter for
// them. The list is built once, at the first call.
QStringList ImportEncodings() {
    static const QStringList list = [] {
        QStringList out{QStringLiteral("UTF-8")};
        for (const char* name : {"windows-1252", "ISO-8859-1", "ISO-8859-15", "windows-1250", "windows-1251",
                                 "ISO-8859-2", "IBM850", "IBM437", "KOI8-R"})
            if (QStringDecoder(name).isValid()) out << QString::fromLatin1(name);
        return out;
    }();
    return list;
}

ImportDecoder::ImportDecoder(const QString& encoding) : m_name(encoding) {
    if (!ImportEncodings().contains(encoding, Qt::CaseInsensitive)) return;
    m_utf8 = encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
    m_decoder = m_utf8 ? QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless)
                       : QStringDecoder(encoding.toLatin1().constData(), QStringConverter::Flag::Stateless);
    m_valid = m_decoder.isValid();
}

// Sets the flag on an error but never clears it, so several pieces can share one flag; the pointer
// must not be null.
QString ImportDecoder::decodePiece(QByteArrayView bytes, bool* invalid) {
    m_decoder.resetState();
    QString s = m_decoder.decode(bytes);
    if (m_decoder.hasError()) *invalid = true;
    return s;
}

// In UTF-8 the number is taken as the character's own code, otherwise as a byte of the encoding:
// 0x80 gives U+0080 in UTF-8 but the euro sign, U+20AC, in windows-1252.
QChar ImportDecoder::codeChar(int code) {
    if (m_utf8) return QChar(char16_t(code));
    bool bad = false;
    const char byte = char(code);
    const QString s = decodePiece(QByteArrayView(&byte, 1), &bad);
    return s.isEmpty() ? QChar(char16_t(code)) : s.at(0);
}

QChar ImportDecoder::valueMark() { return m_utf8 ? QChar(kValueMarkStandIn) : codeChar(0xFD); }

QString ImportDecoder::decode(const QByteArray& bytes, bool* invalid) {
    bool bad = bytes.contains('\0');
    QString out;
    if (m_utf8 && m_convertMarks && bytes.contains(kValueMarkByte)) {
        const QList<QByteArray> pieces = bytes.split(kValueMarkByte);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            // The mark goes between pieces: the bytes A, FD, B become A, U+FDD0, B. Decoded in one
            // go, the FD would count as an error.
            if (i) out += QChar(kValueMarkStandIn);
            out += decodePiece(pieces.at(i), &bad);
        }
    } else {
        out = decodePiece(bytes, &bad);
    }
    if (invalid) *invalid = bad;
    return out;
}

bool ImportFile::open(const QString& path) {
    m_file.close();
    m_file.setFileName(path);
    m_buffer.clear();
    m_at = 0;
    m_eof = false;
    m_number = m_consumed = 0;
    return m_file.open(QIODevice::ReadOnly);
}

bool ImportFile::fill() {
    if (m_eof) return false;
    m_buffer.remove(0, m_at);
    m_at = 0;
    const QByteArray more = m_file.read(kChunk);
    if (more.isEmpty()) {
        // An empty read means either the end of the file or a failure; only the file's error state
        // tells them apart.
        if (m_file.error() != QFileDevice::NoError)
            throw platform::Error(platform::err::FileNotFound, m_file.errorString(), QStringLiteral("frmImport"));
        m_eof = true;
        return false;
    }
    m_buffer += more;
    return true;
}

bool ImportFile::next(Line& line) {
    for (;;) {
        const char* data = m_buffer.constData() + m_at;
        const qsizetype left = m_buffer.size() - m_at;
        qsizetype end = -1;
        // what an earlier pass read of a long line is not read again
        for (qsizetype i = m_scanned; i < left; ++i) {
            if (data[i] == '\r' || data[i] == '\n') {
                end = i;
                break;
            }
        }
        // A CR at the very end of the buffer may be the first half of CR LF.
        if (end >= 0 && !(data[end] == '\r' && end + 1 == left && !m_eof)) {
            const qsizetype endLen = (data[end] == '\r' && end + 1 < left && data[end + 1] == '\n') ? 2 : 1;
            line.bytes = QByteArray(data, end);
            line.ending = QByteArray(data + end, endLen);
            line.number = ++m_number;
            m_at += end + endLen;
            m_consumed += end + endLen;
            m_scanned = 0;
            // A long line's bytes leave the buffer with it, not at the next read.
            if (m_at > 4 * kChunk) {
                m_buffer = m_buffer.mid(m_at);
                m_at = 0;
            }
            return true;
        }
        // Counted from m_at, so it stays right when fill drops the used bytes. A CR at the
        // buffer's end is not skipped, as the next pass must see it together with the byte after
        // it.
        m_scanned = end >= 0 ? end : left;
        if (!fill()) {
            if (m_buffer.size() == m_at) return false;
            if (end >= 0) continue;  // the lone CR at the end of the file
            line.bytes = m_buffer.mid(m_at);
            line.ending.clear();
            line.number = ++m_number;
            m_consumed += line.bytes.size();
            m_buffer.clear();
            m_at = m_scanned = 0;
            return true;
        }
    }
}

QStringList ReadFirstLines(const QString& path, const QString& encoding, int count) {
    QStringList out;
    ImportFile file;
    if (!file.open(path)) return out;
    ImportDecoder decoder(encoding);
    if (!decoder.isValid()) decoder = ImportDecoder();
    ImportFile::Line line;
    try {
        while (out.size() < count && file.next(line)) {
            // A sample shows a line's beginning: a line of megabytes is not decoded whole.
            qsizetype n = std::min<qsizetype>(line.bytes.size(), kSampleBytes);
            // at(n) is the first byte left out. If a two-byte character fills bytes 1999 and 2000,
            // n steps back from 2000 to 1999 and the character is dropped whole; a line of 3000
            // bytes then reports 1001 more.
            if (decoder.isUtf8() && n < line.bytes.size())
                while (n > 0 && (uchar(line.bytes.at(n)) & 0xC0) == 0x80) --n;  // not inside a character
            QString text = decoder.decode(line.bytes.left(n), nullptr);
            if (n < line.bytes.size()) text += QStringLiteral(" ... [%1 more bytes]").arg(line.bytes.size() - n);
            if (line.number == 1 && decoder.isUtf8() && text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
            out << text;
        }
    } catch (const platform::Error&) {
        // a sample is only a sample: show what could be read
    }
    return out;
}

} // namespace transfer
