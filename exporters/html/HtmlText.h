#pragma once
// Text placed in the page: markup characters become character references, so a value is
// shown as the text it is and can never add markup or script to the page; characters that
// HTML does not allow in a document become U+FFFD.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Markwen {

QString HtmlText(const QString& text);
// The same on UTF-8 bytes, appended to `out`: most values are copied as they are.
void AppendHtmlText(QByteArray& out, QByteArrayView utf8);

} // namespace Markwen
