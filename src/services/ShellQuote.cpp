/*
 * Wraps text in single quotes for a POSIX shell: it's becomes 'it'\''s', and empty text becomes
 * '', still one argument.
 */
#include "ShellQuote.h"

namespace ShellQuote {

QString quote(const QString& text)
{
    QString out = text;
    out.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + out + u'\'';
}

QString join(const QStringList& texts)
{
    QStringList quoted;
    quoted.reserve(texts.size());
    for (const QString& text : texts)
        quoted << quote(text);
    return quoted.join(u' ');
}

} // namespace ShellQuote
