#pragma once

#include "AddressList.h"

#include <QStringList>

// One outgoing mail as the mail window holds it.
struct MailMessage
{
    MailAddress from;
    QList<MailAddress> to;
    QList<MailAddress> cc;
    QList<MailAddress> bcc; // envelope only, never in a header
    QList<MailAddress> replyTo;
    QString subject;
    QStringList body;        // one entry per line
    QStringList attachments; // full paths; the files are read when the message is built
};
