#pragma once
// Reading an import file line by line in the encoding the user chose. A line ends at CR LF,
// CR or LF; the ending is kept apart, so a value that goes on in the next line keeps the
// file's own line break. Lines are decoded one by one, and a line holding bytes the
// encoding has no character for is marked rather than imported with stand-ins.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

namespace transfer {

// "UTF-8" first (the default), then the single-byte code pages this build can decode.
QStringList ImportEncodings();

class ImportDecoder {
public:
    // An encoding of ImportEncodings(); isValid() is false for any other name.
    explicit ImportDecoder(const QString& encoding = QStringLiteral("UTF-8"));
    bool isValid() const { return m_valid; }
    bool isUtf8() const { return m_utf8; }
    QString name() const { return m_name; }

    // The character a code from 0 to 255 stands for: in a code page the character of that
    // byte; in UTF-8, where bytes above 127 are no characters by themselves, the character
    // numbered so (which is what the same byte means in Latin-1).
    QChar codeChar(int code);
    // The Pick value mark (byte 253) as decoded text holds it. In UTF-8 the byte is never
    // part of a character, so when marks are to be converted each such byte decodes to a
    // private stand-in that the conversion replaces.
    QChar valueMark();
    void setConvertValueMarks(bool on) { m_convertMarks = on; }

    // Decodes one line; `invalid` tells whether it held bytes the encoding cannot decode or a
    // NUL, which no text value can hold.
    QString decode(const QByteArray& bytes, bool* invalid);

private:
    QString decodePiece(QByteArrayView bytes, bool* invalid);
    QString m_name;
    bool m_valid = false, m_utf8 = false, m_convertMarks = false;
    QStringDecoder m_decoder;
};

class ImportFile {
public:
    struct Line {
        QByteArray bytes;       // without its ending
        QByteArray ending;      // "\r\n", "\r", "\n" or empty at the end of the file
        qint64 number = 0;      // 1-based
    };

    bool open(const QString& path);
    QString errorString() const { return m_file.errorString(); }
    // The next line; false at the end of the file. A read error raises platform::Error.
    bool next(Line& line);
    qint64 position() const { return m_consumed; }
    qint64 size() const { return m_file.size(); }

private:
    bool fill();
    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    qsizetype m_scanned = 0;  // bytes from m_at on known to hold no line end
    bool m_eof = false;
    qint64 m_number = 0, m_consumed = 0;
};

// The first `count` lines of a file, decoded (for the sample box); empty when unreadable. A
// long line gives its first 2000 bytes and how many more it has.
QStringList ReadFirstLines(const QString& path, const QString& encoding, int count);

} // namespace transfer
