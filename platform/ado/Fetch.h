/*
 * Describes a result's columns, whose sizes then shape the row fetch.
 */
#pragma once
#include "Impl.h"

namespace ado::detail {
/* Without withBase the base names stay empty. */
std::vector<ColumnInfo> describe(SQLHSTMT h, bool withBase);

void fetchAll(SQLHSTMT h, const std::vector<ColumnInfo>& cols, RowStore& store);
}
