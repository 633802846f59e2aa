/*
 * A constant table pairs each ADO type with a default PostgreSQL type, and stored settings
 * override it by name. TypeMapLookup goes from a code to its entry, and TypeMapRead then fetches
 * the stored text or falls back to the default. Nothing is kept in between, so every lookup reads
 * the setting again.
 */
#include "TypeMap.h"
#include "Settings.h"
#include <algorithm>
#include <array>

namespace basMisc {

namespace {
// Defaults every server since 7.0 accepts: "timestamp" where the first maps said "datetime"
// (gone since 7.3) and "bytea" where they said "lo" (a contributed type most servers lack).
constexpr std::array<TypeMapEntry, 34> kEntries{{
    {"Empty", 0, "text", 13},
    {"SmallInt", 2, "int2", 23},
    {"Integer", 3, "int4", 17},
    {"Single", 4, "float4", 22},
    {"Double", 5, "float8", 12},
    {"Currency", 6, "money", 6},
    {"Date", 7, "date", 7},
    {"BSTR", 8, "bytea", 3},
    {"Error", 10, "int4", 14},
    {"Boolean", 11, "bool", 2},
    {"Decimal", 14, "numeric", 11},
    {"TinyInt", 16, "int2", 24},
    {"UnsignedTinyInt", 17, "int2", 27},
    {"UnsignedSmallInt", 18, "int2", 26},
    {"UnsignedInt", 19, "int4", -1},
    {"BigInt", 20, "int8", 0},
    {"UnsignedBigInt", 21, "int8", 25},
    {"FileTime", 64, "timestamp", 15},
    {"GUID", 72, "text", 16},
    {"Binary", 128, "text", 1},
    {"Char", 129, "char", 5},
    {"WChar", 130, "text", 32},
    {"UserDefined", 132, "text", 28},
    {"DBDate", 133, "date", 8},
    {"DBTime", 134, "time", 9},
    {"DBTimestamp", 135, "timestamp", 10},
    {"Chapter", 136, "int4", 4},
    {"PropVariant", 138, "text", 21},
    {"VarChar", 200, "varchar", 30},
    {"LongVarChar", 201, "text", 19},
    {"VarWChar", 202, "varchar", 31},
    {"LongVarWChar", 203, "text", 20},
    {"VarBinary", 204, "bytea", 29},
    {"LongVarBinary", 205, "bytea", 18},
}};
} // namespace

std::span<const TypeMapEntry> TypeMapEntries() { return kEntries; }

// The result points into the constant table: it stays valid for the whole run and is not to be
// deleted.
const TypeMapEntry* TypeMapEntryByName(const QString& name) {
    for (const TypeMapEntry& e : kEntries)
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

const TypeMapEntry* TypeMapEntryByCode(int adoCode) {
    for (const TypeMapEntry& e : kEntries)
        if (e.adoCode == adoCode) return &e;
    return nullptr;
}

QStringList TypeMapRowNames() {
    // The table is in code order, so names are placed by their row number: BigInt, row 0, comes
    // first. Rows must be unique and lie within 0 to 32; another visible entry needs a larger
    // list.
    QStringList rows(33);
    for (const TypeMapEntry& e : kEntries)
        if (e.row >= 0) rows[e.row] = QLatin1String(e.name);
    return rows;
}

QString TypeMapDefault(const QString& name) {
    const TypeMapEntry* e = TypeMapEntryByName(name);
    return e ? QLatin1String(e->defaultType) : QStringLiteral("text");
}

QString TypeMapRead(const QString& name) {
    const QString fallback = TypeMapDefault(name);
    const QString stored = ReadSetting(settings::TypeMapTypes, name, fallback);
    // Trimming serves only the test for blank text; a usable value is returned just as it was
    // stored.
    return stored.trimmed().isEmpty() ? fallback : stored;
}

// Checks neither the name nor the type; blank text is accepted and dealt with on reading.
void TypeMapWrite(const QString& name, const QString& type) {
    WriteSetting(settings::TypeMapTypes, name, type);
}

// Code 3 finds Integer and gives its stored type or int4, while an unmapped code such as 999 gives
// text.
QString TypeMapLookup(int adoCode) {
    const TypeMapEntry* e = TypeMapEntryByCode(adoCode);
    return e ? TypeMapRead(QLatin1String(e->name)) : QStringLiteral("text");
}

} // namespace basMisc
