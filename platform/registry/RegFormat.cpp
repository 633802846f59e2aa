/*
 * Converts a hive between its key tree and REGEDIT4 text. Reading goes line by line with the
 * selected key as its state: a bracketed line selects or removes a key, and a value line edits the
 * selected one. The first malformed line discards the tree and reports an error. Writing recurses
 * through the keys and picks a quoted, dword or hex form for each value. Both directions must
 * change together, since whatever is written has to read back with the same type and bytes.
 */
#include "RegFormat.h"
#include <QStringConverter>

namespace platform::registry::detail {

namespace {

// On success pos stands just behind the closing quote, so the caller can go on from there; false
// means the text ended before one was found.
bool parseQuoted(const QString& s, int& pos, QString& out) {
    // s[pos] is the opening quote
    ++pos;
    out.clear();
    while (pos < s.size()) {
        const QChar c = s[pos];
        if (c == QLatin1Char('"')) { ++pos; return true; }
        if (c == QLatin1Char('\\') && pos + 1 < s.size()
            && (s[pos + 1] == QLatin1Char('\\') || s[pos + 1] == QLatin1Char('"'))) {
            out += s[pos + 1];
            pos += 2;
            continue;
        }
        out += c;
        ++pos;
    }
    return false;
}

void skipBlanks(const QString& s, int& pos) {
    while (pos < s.size() && (s[pos] == QLatin1Char(' ') || s[pos] == QLatin1Char('\t'))) ++pos;
}

// Reads comma-separated hex bytes: "01,ff" gives two bytes, and an empty list is valid and gives
// none.
bool parseBytes(const QString& list, QByteArray& out) {
    out.clear();
    const QString t = list.trimmed();
    if (t.isEmpty()) return true;
    QStringList parts = t.split(QLatin1Char(','));
    // One trailing comma is forgiven; an empty item anywhere else fails the number conversion
    // below.
    if (parts.size() > 1 && parts.last().trimmed().isEmpty()) parts.removeLast();
    for (const QString& p : parts) {
        const QString b = p.trimmed();
        bool ok = false;
        const uint v = b.toUInt(&ok, 16);
        if (!ok || b.size() > 2 || v > 0xFF) return false;
        out.append(char(v));
    }
    return true;
}

// The inverse of parseQuoted: exactly the two characters it unescapes get a backslash.
QString escaped(const QString& s) {
    QString r;
    r.reserve(s.size() + 2);
    for (const QChar c : s) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

// A REG_SZ that reads back exactly from the "text" form.
bool plainString(const Value& v) {
    // The quoted form leaves out the final NUL, so data without one must go out as hex to keep its
    // exact bytes.
    if (v.type != type::String || v.data.isEmpty() || v.data.back() != '\0') return false;
    const QByteArray body = v.data.left(v.data.size() - 1);
    if (body.contains('\0')) return false;
    // A line break inside the quotes would split the value over two lines of the file. Tab is
    // harmless and allowed.
    for (const char c : body)
        if ((uchar(c) < 0x20 && c != '\t') || c == 0x7F) return false;
    // Bytes that are not valid UTF-8 turn into replacement characters and do not convert back to
    // themselves, which sends the value to the hex form.
    return QString::fromUtf8(body).toUtf8() == body;
}

QString hexList(const QByteArray& data) {
    QStringList parts;
    parts.reserve(data.size());
    for (const char c : data) parts << QStringLiteral("%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(','));
}

// An empty name is the key's default value and is written as @. A DWord whose data is not four
// bytes long falls through to the typed hex form, which can hold data of any length.
QString valueLine(const Value& v) {
    QString line = v.name.isEmpty() ? QStringLiteral("@=")
                                    : QLatin1Char('"') + escaped(v.name) + QStringLiteral("\"=");
    if (plainString(v)) {
        line += QLatin1Char('"') + escaped(QString::fromUtf8(v.data.left(v.data.size() - 1))) + QLatin1Char('"');
    } else if (v.type == type::DWord && v.data.size() == 4) {
        quint32 n = 0;
        // The data is little-endian, so the last byte goes in first: 2a 00 00 00 gives n = 0x2a
        // and the text dword:0000002a.
        for (int i = 3; i >= 0; --i) n = (n << 8) | uchar(v.data[i]);
        line += QStringLiteral("dword:%1").arg(n, 8, 16, QLatin1Char('0'));
    } else if (v.type == type::Binary) {
        line += QStringLiteral("hex:") + hexList(v.data);
    } else {
        // The type number is hexadecimal, as parseHive expects: type 11 is written hex(b).
        line += QStringLiteral("hex(%1):").arg(v.type, 0, 16) + hexList(v.data);
    }
    return line;
}

// The key line is written even when there are no values, so an empty key survives a round trip. A
// parent precedes its subkeys, which keeps the creation order on reading.
void writeKey(const KeyNode& k, const QString& path, QString& out) {
    out += QLatin1Char('[') + path + QStringLiteral("]\n");
    for (const Value& v : k.values) out += valueLine(v) + QLatin1Char('\n');
    out += QLatin1Char('\n');
    for (const auto& s : k.subkeys) writeKey(*s, path + QLatin1Char('\\') + s->name, out);
}

} // namespace

// Each name must fit on one line, and escaped() does nothing for line breaks or NUL.
bool isWritableName(const QString& name) {
    return !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r')) && !name.contains(QChar(0));
}

ParseResult parseHive(const QByteArray& bytes, Hive hive) {
    ParseResult result;
    // Drops any tree and moves the result out, so each call must be returned at once.
    auto fail = [&](int lineNo, const QString& what) {
        result.root.reset();
        result.error = QStringLiteral("line %1: %2").arg(lineNo).arg(what);
        return std::move(result);
    };

    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return fail(0, QStringLiteral("not UTF-8 text"));
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));

    auto root = std::make_unique<KeyNode>();
    // Null until the first key line and again after a removal; value lines met in that state are
    // refused.
    KeyNode* current = nullptr;
    bool header = false;

    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        // Trimming also takes off the carriage return of files with CRLF line ends.
        QString line = lines[i].trimmed();
        if (line.isEmpty()) continue;
        // Tested before comments are skipped, so only blank lines may precede the header.
        if (!header) {
            if (line != QLatin1String("REGEDIT4") && line != QLatin1String("Windows Registry Editor Version 5.00"))
                return fail(lineNo, QStringLiteral("the file does not begin with REGEDIT4"));
            header = true;
            continue;
        }
        if (line.startsWith(QLatin1Char(';'))) continue;

        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']'))) return fail(lineNo, QStringLiteral("unclosed key name"));
            QString inner = line.mid(1, line.size() - 2);
            const bool removal = inner.startsWith(QLatin1Char('-'));
            if (removal) inner.remove(0, 1);
            const int cut = inner.indexOf(QLatin1Char('\\'));
            // The first component must name the hive being read; the rest is the path below its
            // root. A line with the hive name alone selects the root.
            const auto named = hiveFromName(cut < 0 ? inner : inner.left(cut));
            if (!named || *named != hive)
                return fail(lineNo, QStringLiteral("key outside ") + hiveName(hive));
            const auto path = splitPath(cut < 0 ? QString() : inner.mid(cut + 1));
            if (!path) return fail(lineNo, QStringLiteral("malformed key name"));
            if (removal) {
                if (path->isEmpty()) return fail(lineNo, QStringLiteral("the root cannot be removed"));
                // Removal acts on what earlier lines built; a key that is not there is ignored.
                if (KeyNode* parent = findKey(*root, path->mid(0, path->size() - 1)))
                    parent->removeSubkey(path->last());
                current = nullptr;
            } else {
                // A key listed twice is continued, not replaced: its later values are added to or
                // overwrite the earlier ones.
                current = ensureKey(*root, *path);
            }
            continue;
        }

        if (!line.startsWith(QLatin1Char('"')) && !line.startsWith(QLatin1Char('@')))
            return fail(lineNo, QStringLiteral("not a key, a value or a comment"));
        if (!current) return fail(lineNo, QStringLiteral("value outside a key"));

        int pos = 0;
        QString name;
        if (line[0] == QLatin1Char('@')) {
            pos = 1;
        } else if (!parseQuoted(line, pos, name)) {
            return fail(lineNo, QStringLiteral("unclosed value name"));
        }
        skipBlanks(line, pos);
        if (pos >= line.size() || line[pos] != QLatin1Char('=')) return fail(lineNo, QStringLiteral("missing ="));
        ++pos;
        skipBlanks(line, pos);
        QString rest = line.mid(pos);

        // A bare minus sign deletes the value set by an earlier line, if any.
        if (rest == QLatin1String("-")) {
            current->removeValue(name);
        } else if (rest.startsWith(QLatin1Char('"'))) {
            int p = 0;
            QString data;
            if (!parseQuoted(rest, p, data)) return fail(lineNo, QStringLiteral("unclosed string"));
            if (!rest.mid(p).trimmed().isEmpty()) return fail(lineNo, QStringLiteral("text after the string"));
            current->setValue(name, type::String, stringData(data));
        } else if (rest.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            const QString digits = rest.mid(6).trimmed();
            bool ok = false;
            const quint32 n = digits.toUInt(&ok, 16);
            // The length is limited as well as the value, so 000000001 is refused though the
            // number would fit.
            if (!ok || digits.isEmpty() || digits.size() > 8) return fail(lineNo, QStringLiteral("bad dword"));
            current->setValue(name, type::DWord, dwordData(n));
        } else if (rest.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            quint32 code = type::Binary;
            int colon = rest.indexOf(QLatin1Char(':'));
            if (colon < 0) return fail(lineNo, QStringLiteral("bad hex value"));
            // Skips the word "hex": "hex(7)" leaves "(7)", which is read as type 7, while plain
            // "hex:" leaves nothing and stays binary.
            const QString kind = rest.left(colon).mid(3);
            if (!kind.isEmpty()) {
                bool ok = false;
                if (!kind.startsWith(QLatin1Char('(')) || !kind.endsWith(QLatin1Char(')')))
                    return fail(lineNo, QStringLiteral("bad hex type"));
                code = kind.mid(1, kind.size() - 2).toUInt(&ok, 16);
                if (!ok) return fail(lineNo, QStringLiteral("bad hex type"));
            }
            QString list = rest.mid(colon + 1);
            // A trailing backslash joins the next line: "01,02,\" followed by "03" becomes
            // "01,02,03". Advancing i here keeps the outer loop from reading the joined lines
            // again, while lineNo still names the line where the value began.
            while (list.endsWith(QLatin1Char('\\'))) {
                list.chop(1);
                if (++i >= lines.size()) return fail(lineNo, QStringLiteral("continuation past the end"));
                list += lines[i].trimmed();
            }
            QByteArray data;
            if (!parseBytes(list, data)) return fail(lineNo, QStringLiteral("bad hex bytes"));
            current->setValue(name, code, data);
        } else {
            return fail(lineNo, QStringLiteral("unknown value form"));
        }
    }
    if (!header && !text.trimmed().isEmpty()) return fail(1, QStringLiteral("the file does not begin with REGEDIT4"));
    // An empty or blank file gets here too and yields a root with no values or subkeys, not an
    // error.
    result.root = std::move(root);
    return result;
}

QByteArray writeHive(const KeyNode& root, Hive hive) {
    QString out = QStringLiteral("REGEDIT4\n\n");
    const QString name = hiveName(hive);
    // The root's own line is needed only to carry values, because parseHive starts with a root in
    // any case.
    if (!root.values.empty()) {
        out += QLatin1Char('[') + name + QStringLiteral("]\n");
        for (const Value& v : root.values) out += valueLine(v) + QLatin1Char('\n');
        out += QLatin1Char('\n');
    }
    for (const auto& s : root.subkeys) writeKey(*s, name + QLatin1Char('\\') + s->name, out);
    return out.toUtf8();
}

} // namespace platform::registry::detail
