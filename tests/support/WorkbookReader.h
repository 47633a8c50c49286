#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

// An .xlsx workbook as a spreadsheet program sees it (tests/output/read_xlsx.py): "sheets", "cells" by
// reference with their "text" and "font", "widths" by column number.
inline QJsonObject readWorkbook(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-B"), QStringLiteral(KONTURA_XLSX_READER), path});
    EXPECT_TRUE(reader.waitForFinished(20000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// The text of one cell ("B7"), empty when the workbook has none there.
inline QString cellText(const QJsonObject& workbook, const QString& cell)
{
    return workbook[QStringLiteral("cells")].toObject()[cell].toObject()[QStringLiteral("text")].toString();
}
