#include "XlsxSpreadsheet.h"

#include "DesktopOpener.h"
#include "StagedFile.h"
#include "TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Cell
{
    int row = 0;
    int column = 0;
};

// "B7" -> row 7, column 2.
std::optional<Cell> cellAddress(QStringView text)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z]{1,3})([0-9]{1,7})$"));
    const auto match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const int column = XlsxSpreadsheet::columnNumber(match.capturedView(1));
    const int row = match.capturedView(2).toInt();
    if (column == 0 || row == 0)
        return std::nullopt;
    return Cell{row, column};
}

std::string str(const QString& text)
{
    return text.toStdString();
}

[[noreturn]] void failWith(const QString& what, int errorNumber)
{
    throw SpreadsheetError(str(what + QStringLiteral(": ") + systemErrorText(errorNumber) + u'.'));
}

// Makes folder (and what lies above it) and leaves it to its owner alone, also when it was there
// before, open to others, from an older version.
void makePrivateFolder(const QString& folder)
{
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent))
        throw SpreadsheetError("Der Ordner " + str(parent) + " kann nicht angelegt werden.");
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        failWith(QStringLiteral("Der Ordner %1 kann nicht angelegt werden").arg(folder), errno);
    struct stat info
    {
    };
    if (::stat(name.constData(), &info) != 0)
        failWith(QStringLiteral("Der Ordner %1 kann nicht geprüft werden").arg(folder), errno);
    if (!S_ISDIR(info.st_mode))
        failWith(QStringLiteral("Der Ordner %1 kann nicht angelegt werden").arg(folder), ENOTDIR);
    if ((info.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0)
        failWith(QStringLiteral("Die Rechte des Ordners %1 können nicht gesetzt werden").arg(folder), errno);
}

// A hidden file beside target for the library to write into: the owner's alone from its creation on,
// and removed again however the export ends.
class ScratchFile
{
public:
    explicit ScratchFile(const QString& target)
    {
        const QFileInfo info(target);
        QByteArray name = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
        const int fd = ::mkstemp(name.data()); // 0600
        if (fd < 0)
            failWith(QStringLiteral("Die Datei %1 kann nicht angelegt werden").arg(target), errno);
        ::close(fd);
        m_name = name;
    }
    ~ScratchFile() { ::unlink(m_name.constData()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    QString path() const { return QFile::decodeName(m_name); }

private:
    QByteArray m_name;
};

// Frees a workbook that is given up before workbook_close(), which frees it itself.
struct WorkbookFree
{
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};

// The names the workbooks of the cache folder get, "Adressbuch-20240131-235959-123.xlsx", and nothing else.
const QRegularExpression& ownWorkbookName()
{
    static const QRegularExpression pattern(QStringLiteral("^Adressbuch-[0-9]{8}-[0-9]{6}-[0-9]{3}\\.xlsx$"));
    return pattern;
}

} // namespace

XlsxSpreadsheet::XlsxSpreadsheet(QString folder, QString file, DesktopOpener& opener)
    : m_folder(std::move(folder)), m_file(std::move(file)), m_opener(opener)
{
}

XlsxSpreadsheet::XlsxSpreadsheet(QString folder, DesktopOpener& opener) : XlsxSpreadsheet(std::move(folder), {}, opener)
{
}

XlsxSpreadsheet XlsxSpreadsheet::atFile(QString file, DesktopOpener& opener)
{
    return XlsxSpreadsheet({}, std::move(file), opener);
}

QString XlsxSpreadsheet::cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Kontura");
}

QByteArray XlsxSpreadsheet::cellText(QStringView text, bool& shortened)
{
    const bool hasNul = text.contains(QChar(0));
    if (!hasNul && text.size() <= kMaxCellLength) {
        shortened = false;
        return text.toUtf8();
    }
    QString kept = text.toString();
    // The library takes C strings: a NUL would end the cell there, silently. It shows nothing, so it goes.
    kept.remove(QChar(0));
    if (kept.size() > kMaxCellLength) {
        // Spreadsheet programs count UTF-16 units and the library counts characters, never more: a cut
        // here fits both. A character outside the BMP is cut whole, never half.
        qsizetype end = kMaxCellLength;
        if (kept.at(end - 1).isHighSurrogate())
            --end;
        kept.truncate(end);
    }
    shortened = true;
    return kept.toUtf8();
}

int XlsxSpreadsheet::columnNumber(QStringView letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int number = 0;
    for (const QChar c : letters) {
        const QChar upper = c.toUpper();
        if (upper < u'A' || upper > u'Z')
            return 0;
        number = number * 26 + (upper.unicode() - u'A' + 1);
    }
    return number;
}

QString XlsxSpreadsheet::columnLetters(int column)
{
    QString letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.prepend(QChar(u'A' + (column - 1) % 26));
    return letters;
}

double XlsxSpreadsheet::fittedWidth(const QString& text, bool bold)
{
    // Character widths of the default font, roughly: wide letters count more, bold a little more.
    double width = 0;
    for (const QChar c : text)
        width += QStringLiteral("MWmw@%").contains(c) ? 1.4 : c.isUpper() ? 1.15 : 1.0;
    return qMin(255.0, width * (bold ? 1.1 : 1.0) + 1.5);
}

void XlsxSpreadsheet::start()
{
    if (!m_folder.isEmpty())
        makePrivateFolder(m_folder);
    m_started = true;
}

void XlsxSpreadsheet::addWorkbook()
{
    if (!m_started)
        throw SpreadsheetError("Die Tabellenkalkulation ist nicht gestartet.");
    // A name of its own for every export, so a workbook still open in the spreadsheet program stays as it is.
    m_path = !m_folder.isEmpty()
                 ? QDir(m_folder).filePath(QStringLiteral("Adressbuch-%1.xlsx")
                                               .arg(QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss-zzz")))
                 : m_file;
    m_cells.clear();
    m_fonts.clear();
    m_sheetName.clear();
}

void XlsxSpreadsheet::nameFirstSheet(const QString& name)
{
    if (m_path.isEmpty())
        throw SpreadsheetError("Es gibt keine Arbeitsmappe.");
    if (name.isEmpty() || name.size() > 31 || name.contains(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]"))))
        throw SpreadsheetError("Ungültiger Tabellenname: " + name.toStdString());
    m_sheetName = name;
}

void XlsxSpreadsheet::selectSheet(const QString& name)
{
    if (name != m_sheetName)
        throw SpreadsheetError("Es gibt keine Tabelle " + name.toStdString());
}

void XlsxSpreadsheet::setCell(int row, int column, const QString& text)
{
    if (m_sheetName.isEmpty() || row < 1 || column < 1 || row > 1048576 || column > 16384)
        throw SpreadsheetError("Ungültige Zelle");
    m_cells.insert({row, column}, text);
}

void XlsxSpreadsheet::setFont(const QString& range, bool bold, int colour, int size)
{
    const QStringList corners = range.split(u':');
    const auto first = cellAddress(corners.value(0));
    const auto last = cellAddress(corners.value(corners.size() - 1));
    if (!first || !last || corners.size() > 2)
        throw SpreadsheetError("Ungültiger Bereich: " + range.toStdString());
    // The library would keep its default size without a word.
    if (size < LXW_MIN_FONT_SIZE || size > LXW_MAX_FONT_SIZE)
        throw SpreadsheetError("Ungültige Schriftgröße: " + std::to_string(size));
    if (colour < 0 || colour > 0xFFFFFF)
        throw SpreadsheetError("Ungültige Schriftfarbe: " + std::to_string(colour));
    m_fonts.append({first->row, first->column, last->row, last->column, bold, colour, size});
}

void XlsxSpreadsheet::autoFitColumns(const QString& columns)
{
    const QStringList ends = columns.split(u':');
    m_fitFirst = columnNumber(ends.value(0));
    m_fitLast = columnNumber(ends.value(ends.size() - 1));
    if (m_fitFirst == 0 || m_fitLast < m_fitFirst || ends.size() > 2)
        throw SpreadsheetError("Ungültige Spalten: " + columns.toStdString());
}

const XlsxSpreadsheet::Font* XlsxSpreadsheet::fontAt(int row, int column) const
{
    for (qsizetype i = m_fonts.size() - 1; i >= 0; --i) {
        const Font& f = m_fonts[i];
        if (row >= f.firstRow && row <= f.lastRow && column >= f.firstColumn && column <= f.lastColumn)
            return &f;
    }
    return nullptr;
}

QStringList XlsxSpreadsheet::build(const QString& scratch) const
{
    const std::string workbookPath = str(m_path);
    std::unique_ptr<lxw_workbook, WorkbookFree> workbook(workbook_new(QFile::encodeName(scratch).constData()));
    if (!workbook)
        throw SpreadsheetError("Die Arbeitsmappe " + workbookPath + " kann nicht angelegt werden.");
    const QByteArray sheetName = m_sheetName.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), sheetName.constData());
    if (!sheet)
        throw SpreadsheetError("Die Tabelle " + sheetName.toStdString() + " kann nicht angelegt werden.");
    const auto check = [](lxw_error error, int row, int column) {
        if (error != LXW_NO_ERROR)
            throw SpreadsheetError("Die Zelle " + str(columnLetters(column)) + std::to_string(row) +
                                   " kann nicht geschrieben werden: " + lxw_strerror(error));
    };

    // One format per font setting; cells of a formatted range carry it, empty ones too.
    QHash<const Font*, lxw_format*> formats;
    for (const Font& font : m_fonts) {
        lxw_format* format = workbook_add_format(workbook.get());
        if (!format)
            throw SpreadsheetError("Die Arbeitsmappe " + workbookPath +
                                   " kann nicht angelegt werden: " + lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
        if (font.bold)
            format_set_bold(format);
        // The colour comes as 0xBBGGRR; the file wants 0xRRGGBB.
        format_set_font_color(
            format, lxw_color_t(((font.colour & 0xFF) << 16) | (font.colour & 0xFF00) | ((font.colour >> 16) & 0xFF)));
        format_set_font_size(format, font.size);
        formats.insert(&font, format);
    }
    for (const Font& font : m_fonts) {
        for (int row = font.firstRow; row <= font.lastRow; ++row) {
            for (int column = font.firstColumn; column <= font.lastColumn; ++column) {
                if (!m_cells.contains({row, column}) && fontAt(row, column) == &font)
                    check(worksheet_write_blank(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), formats.value(&font)),
                          row, column);
            }
        }
    }

    QStringList shortenedCells;
    QMap<int, double> widths;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const auto [row, column] = it.key();
        const Font* font = fontAt(row, column);
        bool shortened = false;
        const QByteArray cell = cellText(it.value(), shortened);
        if (shortened)
            shortenedCells.append(columnLetters(column) + QString::number(row));
        check(worksheet_write_string(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), cell.constData(),
                                     font ? formats.value(font) : nullptr),
              row, column);
        if (column >= m_fitFirst && column <= m_fitLast)
            widths[column] = qMax(widths.value(column), fittedWidth(it.value(), font && font->bold));
    }
    for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
        const lxw_error error =
            worksheet_set_column(sheet, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr);
        if (error != LXW_NO_ERROR)
            throw SpreadsheetError("Die Breite der Spalte " + str(columnLetters(it.key())) +
                                   " kann nicht gesetzt werden: " + lxw_strerror(error));
    }

    errno = 0;
    const lxw_error error = workbook_close(workbook.release());
    const int systemError = errno;
    if (error != LXW_NO_ERROR) {
        // The library names the step; a full disk or a missing right is in errno.
        std::string reason = lxw_strerror(error);
        if (systemError != 0)
            reason += " (" + str(systemErrorText(systemError)) + ")";
        throw SpreadsheetError("Die Arbeitsmappe " + workbookPath + " kann nicht geschrieben werden: " + reason);
    }
    return shortenedCells;
}

void XlsxSpreadsheet::removeOldWorkbooks() const
{
    QDir folder(m_folder);
    const QString written = QFileInfo(m_path).fileName();
    QStringList workbooks;
    for (const QString& name :
         folder.entryList({QStringLiteral("Adressbuch-*.xlsx")}, QDir::Files | QDir::NoSymLinks)) {
        // The one just written stays whatever its name says, even after the clock was set back.
        if (name != written && ownWorkbookName().match(name).hasMatch())
            workbooks.append(name);
    }
    // The names carry the time of the export: newest first.
    std::sort(workbooks.begin(), workbooks.end(), std::greater<>());
    for (qsizetype i = kKeptWorkbooks - 1; i < workbooks.size(); ++i) {
        // LibreOffice marks a workbook it has open with a lock file beside it; that one stays.
        if (!folder.exists(QStringLiteral(".~lock.") + workbooks[i] + u'#'))
            folder.remove(workbooks[i]); // tidying up: one that stays is no fault of this export
    }
}

QStringList XlsxSpreadsheet::finish()
{
    if (m_sheetName.isEmpty())
        throw SpreadsheetError("Es gibt keine Tabelle.");
    // The library makes its file with the usual permissions and never syncs it. So it writes into a
    // scratch file that is the owner's alone from the start, and the finished workbook reaches its
    // place the way every file of the program does: checked, synced, verified, renamed, and owner-only
    // from the first byte, as it is a full copy of the address book.
    QStringList shortened;
    QByteArray bytes;
    {
        const ScratchFile scratch(m_path);
        shortened = build(scratch.path());
        QString error;
        auto read = TextFile::readBytes(scratch.path(), &error);
        if (!read)
            throw SpreadsheetError("Die Arbeitsmappe " + str(m_path) + " kann nicht gelesen werden: " + str(error));
        bytes = std::move(*read);
    }
    QString error;
    if (!TextFile::writeAtomically(m_path, bytes, &error, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw SpreadsheetError(str(error));
    if (!m_folder.isEmpty())
        removeOldWorkbooks();
    if (m_visible && !m_opener.openPath(m_path))
        throw SpreadsheetError("Kein Programm öffnet " + str(m_path));
    return shortened;
}
