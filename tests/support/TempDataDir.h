#pragma once

#include "QtPrinters.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A scratch folder for one test, with helpers to put and read files byte for byte.
class TempDataDir
{
public:
    TempDataDir();

    // The folder, ending in "/".
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString file(const QString& name) const { return path() + name; }

    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

// Latin-1 bytes for a test literal written in UTF-8 ("Müller" -> 'M', 0xFC, ...).
QByteArray cp1252(const QString& text);

// The bytes of a fixture under tests/data.
QByteArray fixture(const QString& name);
