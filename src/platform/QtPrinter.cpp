/*
 * Prints lines as one plain-text document, either to the default printer or into a PDF file. It
 * picks the device, then lays the text out at that device's resolution with no margins and no
 * wrapping. It then paints the text page by page. Every failure returns false with a reason in
 * error.
 */
#include "QtPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextOption>

bool QtPrinter::print(const QStringList& lines, const QString& jobTitle, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    std::unique_ptr<QPrinter> printer;
    // An empty PDF path selects the real printer; with no default printer the call fails before
    // any job starts.
    if (m_pdfPath.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return fail(QStringLiteral("Es ist kein Drucker eingerichtet."));
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_pdfPath);
    }
    printer->setDocName(jobTitle);
    // With zero margins the paint rectangle used below covers the whole printable area.
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!printer->isValid())
        return fail(QStringLiteral("Der Drucker ist nicht bereit."));

    QTextDocument document;
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    document.setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setDocumentMargin(0);
    document.setPlainText(lines.join(u'\n'));

    QPainter painter;
    if (!painter.begin(printer.get()))
        return fail(QStringLiteral("Der Druckauftrag konnte nicht begonnen werden."));
    // Page by page over the printable area: the document is laid out at the printer's resolution.
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    document.documentLayout()->setPaintDevice(printer.get());
    document.setPageSize(page.size());
    // At least one page is printed, so an empty list of lines still produces a page.
    const int pages = qMax(1, document.pageCount());
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer->newPage())
            return fail(QStringLiteral("Der Drucker hat eine neue Seite verweigert."));
        painter.save();
        // Shifts page i's slice to the top of the sheet. Example: with a page height of 3000
        // pixels, page 2 draws document y 6000 to 9000 at y 0.
        painter.translate(0, -i * page.height());
        document.drawContents(&painter, QRectF(0, i * page.height(), page.width(), page.height()));
        painter.restore();
    }
    // A job can still fail after painting, and end() or the printer's error state then reports it.
    if (!painter.end() || printer->printerState() == QPrinter::Error)
        return fail(QStringLiteral("Beim Drucken ist ein Fehler aufgetreten."));
    return true;
}
