#pragma once

#include "Printer.h"

// Prints through Qt's print support (CUPS): the lines in an 8-point sans font, unwrapped, over the whole
// printable area of the default printer. With a PDF path it prints into that file instead.
class QtPrinter final : public Printer
{
public:
    explicit QtPrinter(QString pdfPath = {}) : m_pdfPath(std::move(pdfPath)) {}
    bool print(const QStringList& lines, const QString& jobTitle, QString* error) override;

private:
    QString m_pdfPath;
};
