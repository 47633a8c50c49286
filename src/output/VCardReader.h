#pragma once

#include "VCardLine.h"
#include "records/AddressRecord.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QStringList>

#include <optional>

// Reads vCard files of versions 2.1, 3.0 and 4.0, as phones, mail programs and address books write
// them, into records. What has no field of its own (a third telephone number, a second address, the
// company beside a person's name, a job title, ...) goes into the note as "Label: value" lines.
namespace VCardReader {

struct Noted
{
    QString name;       // the record's name, for the summary
    QStringList labels; // the labels of the lines added to its note, each once
};

// An imported record some of whose values the database line could not carry with their double quotes:
// those became apostrophes.
struct Requoted
{
    QString name;      // the record's name, for the summary
    QList<int> fields; // the numbers of the fields changed, in field order
};

struct Import
{
    QList<AddressRecord> records; // one per card that holds anything, in file order
    // Cards left out because the database could not store a character of theirs, each saying which card
    // (number and name), which properties and which characters.
    QStringList refused;
    // Cards the file ends, or the next card begins, before their END:VCARD, each saying which card (number
    // and name); what they hold up to there is read like any other card, since a truncated file or a
    // careless program is more likely than lines that belong to no one.
    QStringList unended;
    QList<Noted> noted;       // the imported records whose note got lines, in file order
    QList<Requoted> requoted; // the imported records whose quotes were replaced, in file order
    qsizetype cards = 0;      // BEGIN:VCARD found, refused and empty cards included
};

// bytes: the whole file. separator: the database file's field separator; values are stored in a form
// that comes back unchanged from a save and a load with it.
Import read(const QByteArray& bytes, QChar separator);

// One card as another address book keeps it, to give back what the record cannot hold when the record is
// written over it again.
struct Card
{
    // The record it gives; nullopt when the database could not store it (refusal says why).
    std::optional<AddressRecord> record;
    QString refusal;
    QString uid; // as written, without unfolding artefacts; empty when the card has none
    bool v4 = false;
    QList<VCardLine::Property> properties;
    // The properties no field took (a third number, a second address, a photo, groups), by index into
    // properties, and the note lines made of them in the record's form: a card written from the record
    // gets those properties back instead of the lines.
    QList<qsizetype> keptProperties;
    QStringList keptNoteLines;
    // Every line the reader added after the card's own note, in order, and which of them are kept ones.
    QStringList noteLines;
    QList<bool> noteLineKept;
};

// The first card of bytes.
Card readCard(const QByteArray& bytes, QChar separator);

} // namespace VCardReader
