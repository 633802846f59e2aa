/*
 * Hands texts and names to the ado quoting functions, adding what gServerProfile knows of the
 * server, so callers pass the text alone.
 */
#include "SqlText.h"
#include "basGlobal.h"
#include "platform/ado/Quote.h"

namespace basMisc {

QString EscapeString(const QString& text) {
    return ado::escapeString(text, basGlobal::gServerProfile.standardConformingStrings);
}

QString QuoteLiteral(const QString& text) {
    return ado::quoteLiteral(text, basGlobal::gServerProfile.atLeast(8, 1));
}

QString QuoteIdent(const QString& name) { return ado::quoteIdent(name); }

} // namespace basMisc
