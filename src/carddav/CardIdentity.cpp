#include "CardIdentity.h"

#include "platform/Windows1252.h"

#include <QByteArray>
#include <QUuid>

namespace CardIdentity {

namespace {

// A server may give a UID any characters; stored, it must be plain Windows-1252 text that is neither the
// separator nor a quote, so everything else is percent-encoded (UTF-8) and the field reads back alike.
QByteArray encoded(const QString& uid, char separator)
{
    QByteArray out;
    for (const char c : uid.toUtf8()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           QByteArrayView("-._~:@+=/").contains(c);
        if (plain && c != separator)
            out += c;
        else
            out += '%' + QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

} // namespace

QString uid(const AddressRecord& record)
{
    const QByteArrayView beyond = record.fieldsBeyond();
    if (beyond.size() < 2)
        return {};
    const QByteArrayView rest = beyond.sliced(1);
    const qsizetype end = rest.indexOf(beyond.front());
    const QByteArrayView field = end < 0 ? rest : rest.first(end);
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field.toByteArray()));
}

AddressRecord withUid(const AddressRecord& record, const QString& uid, QChar separator)
{
    const QByteArrayView beyond = record.fieldsBeyond();
    char sep = '|';
    if (!beyond.isEmpty())
        sep = beyond.front();
    else if (const auto byte = Windows1252::byteOf(separator))
        sep = *byte;
    QByteArrayView later; // from the separator after the UID's field on
    if (beyond.size() > 1) {
        const qsizetype end = beyond.sliced(1).indexOf(sep);
        if (end >= 0)
            later = beyond.sliced(1 + end);
    }
    QByteArray fields;
    if (!uid.isEmpty() || !later.isEmpty())
        fields = sep + encoded(uid, sep) + later.toByteArray();
    return AddressRecord(record.fields(), fields);
}

QString newUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace CardIdentity
