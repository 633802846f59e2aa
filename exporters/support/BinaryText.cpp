/*
 * Recognises the three binary field types and spells their bytes as hex: 0A FF becomes \x0aff.
 */
#include "BinaryText.h"

namespace ExporterSupport {

bool IsBinary(const ado::Field& f) {
    const int t = f.Type();
    return t == ado::adBinary || t == ado::adVarBinary || t == ado::adLongVarBinary;
}

QByteArray BinaryText(QByteArrayView value) { return QByteArray("\\x") + value.toByteArray().toHex(); }

} // namespace ExporterSupport
