// KxUtils registry members: values as text in the forms callers compare against, over the
// hive files of platform/registry.
#include "Conversions.h"
#include "KxUtils.h"
#include "platform/registry/Registry.h"
#include <QtEndian>
#include <cmath>
#include <limits>

namespace reg = platform::registry;

namespace {

// Data of this many bytes or more, and names of this many characters or more, do not fit the
// buffers callers were promised, and read as missing.
constexpr qsizetype kDataLimit = 2048;
constexpr qsizetype kNameLimit = 2048;

reg::Hive hiveOf(KxUtils::RegHives h) { return reg::Hive(quint32(h)); }

// The text form of a value's data: numbers in decimal with at least three digits, binary as
// upper-case hex, anything else as its bytes less the last (a string's NUL).
QString dataText(quint32 type, const QByteArray& d) {
    if (type == reg::type::DWord) {
        quint32 n = 0;
        for (qsizetype i = qMin<qsizetype>(d.size(), 4) - 1; i >= 0; --i) n = (n << 8) | uchar(d[i]);
        return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    }
    if (type == reg::type::Binary) return QString::fromLatin1(d.toHex().toUpper());
    if (d.isEmpty()) return QString();
    return QString::fromUtf8(d.left(d.size() - 1));
}

qint32 toDWord(const QVariant& value) {
    const auto n = ostrel::variantToNumber(value);
    if (!n || !std::isfinite(*n)) return 0;
    const double r = std::nearbyint(*n);   // halves to the even neighbour
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max())) return 0;
    return qint32(r);
}

QByteArray bytesOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray) return value.toByteArray();
    return ostrel::variantToText(value).toUtf8();
}

} // namespace

QString KxUtils::RegRead(RegHives Hive, const QString& Section, const QString& Key, const QVariant& Default) const {
    auto fallback = [&] {
        const QString d = Default.isValid() && !Default.isNull() ? ostrel::variantToText(Default) : QString();
        return d.isEmpty() ? NotFound : d;
    };
    try {
        const auto key = reg::Key::open(hiveOf(Hive), Section);
        const auto v = key ? key->value(Key) : std::nullopt;
        if (!v || v->data.size() >= kDataLimit) return fallback();
        return dataText(v->type, v->data);
    } catch (...) {
        return fallback();
    }
}

void KxUtils::RegWrite(RegHives Hive, const QString& Section, const QString& Key, InTypes ValType,
                       const QVariant& Value) const {
    try {
        const auto key = reg::Key::create(hiveOf(Hive), Section);
        if (!key) return;
        switch (ValType) {
        case ValDWord:
            key->setValue(Key, reg::type::DWord, reg::dwordData(quint32(toDWord(Value))));
            break;
        case ValString:
            key->setValue(Key, reg::type::String, reg::stringData(ostrel::variantToText(Value)));
            break;
        // The remaining kinds keep their own type code and a terminator, so that RegRead gives
        // back what was written.
        case ValXString:
            key->setValue(Key, reg::type::ExpandString, reg::stringData(ostrel::variantToText(Value)));
            break;
        case ValLink:
            key->setValue(Key, reg::type::Link, reg::stringData(ostrel::variantToText(Value)));
            break;
        case ValMultiString: {
            const QStringList items = Value.typeId() == QMetaType::QStringList
                                          ? Value.toStringList()
                                          : ostrel::variantToText(Value).split(QChar(0));
            key->setValue(Key, reg::type::MultiString, reg::multiStringData(items));
            break;
        }
        case ValBinary:
            key->setValue(Key, reg::type::Binary, bytesOf(Value));
            break;
        case ValResList:
            key->setValue(Key, reg::type::ResourceList, bytesOf(Value));
            break;
        case ValNull:
            key->setValue(Key, reg::type::None, QByteArray());
            break;
        default:
            // A code outside the enumeration: the text as a plain string value, no terminator.
            key->setValue(Key, reg::type::String, ostrel::variantToText(Value).toUtf8());
            break;
        }
    } catch (...) {
    }
}

QString KxUtils::RegGetSubkey(RegHives Hive, const QString& Section, qint32 Idx) const {
    try {
        const auto key = reg::Key::open(hiveOf(Hive), Section);
        const auto name = key ? key->subkeyAt(Idx) : std::nullopt;
        if (!name || name->size() >= kNameLimit) return NotFound;
        return *name;
    } catch (...) {
        return NotFound;
    }
}

QVariantList KxUtils::RegReadAll(RegHives Hive, const QString& Section, qint32 Idx) const {
    const QVariantList missing{qint32(0), QString(), NotFound};
    try {
        const auto key = reg::Key::open(hiveOf(Hive), Section);
        const auto v = key ? key->valueAt(Idx) : std::nullopt;
        if (!v || v->name.size() >= kNameLimit || v->data.size() >= kDataLimit) return missing;
        return {qint32(v->type), v->name, dataText(v->type, v->data)};
    } catch (...) {
        return missing;
    }
}

QString KxUtils::RegDelSubkey(RegHives Hive, const QString& Section) const {
    try {
        // A key that still has subkeys stays, as the platform's registry refuses it.
        reg::deleteKey(hiveOf(Hive), Section, reg::DeleteMode::OnlyIfEmpty);
    } catch (...) {
    }
    return QString(QLatin1String(""));
}

QString KxUtils::RegDelValue(RegHives Hive, const QString& Section, const QString& Key) const {
    try {
        if (const auto key = reg::Key::open(hiveOf(Hive), Section)) key->deleteValue(Key);
    } catch (...) {
    }
    return QString(QLatin1String(""));
}
