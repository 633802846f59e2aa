#pragma once
// The type map: which PostgreSQL type the migration gives a source column, by the column's
// ADO data type. One text value per ADO type name under the key
// HKEY_CURRENT_USER\Software\Corvane\Type Map; a missing value falls back to the built-in
// default, so the map works before anybody edited it. The window frmTypeMap edits it; the
// migration reads it afresh for every column.
//
//   QString type = basMisc::TypeMapLookup(field.Type());   // "int4", "timestamp", ...
#include <QString>
#include <QStringList>
#include <span>

namespace basMisc {


struct TypeMapEntry {
    const char* name;        // the registry value name, also the window row's label
    int adoCode;             // ADO DataTypeEnum
    const char* defaultType; // used when the value is missing
    int row;                 // the window's row, -1 when the window does not show it
};

// The 34 mapped ADO types in code order.
std::span<const TypeMapEntry> TypeMapEntries();
// The entry of a value name (case ignored, as the registry compares names) or of a code;
// nullptr when not mapped.
const TypeMapEntry* TypeMapEntryByName(const QString& name);
const TypeMapEntry* TypeMapEntryByCode(int adoCode);
// The 33 value names the window shows, in its row order (alphabetical, case ignored).
QStringList TypeMapRowNames();

// The default of a value name; "text" for a name that is not mapped.
QString TypeMapDefault(const QString& name);
// The stored type of a value name, or its default when nothing usable is stored. An empty
// stored text (what the window saves for a row it could not preset) counts as missing: a
// column definition without a type would make the migration's CREATE TABLE fail.
QString TypeMapRead(const QString& name);
// Stores the type of a value name as a string value.
void TypeMapWrite(const QString& name, const QString& type);

// The type for an ADO data type code; "text" for a code outside the map, without a
// registry read. Never fails.
QString TypeMapLookup(int adoCode);

} // namespace basMisc
