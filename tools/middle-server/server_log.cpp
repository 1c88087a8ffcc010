#include "server_log.h"

QString LogText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (code < 0x20 || (code >= 0x7f && code < 0xa0) || code == 0x2028 || code == 0x2029)
            escaped += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

QString LogValue(const QString &value)
{
    if (value.size() <= kLogValueChars)
        return LogText(value);
    return LogText(value.left(kLogValueChars)) + QStringLiteral("... (%1 characters)").arg(value.size());
}
