#pragma once
// Fills a list selector of an editor: it opens a connection of its own with the session's
// connection string and runs the query there, so the query is logged here as every statement is.
#include <QString>

class Kx_AdoSelector;

namespace schema {

void FillSelector(Kx_AdoSelector* selector, const QString& sql);

} // namespace schema
