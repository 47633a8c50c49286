/*
 * Implements the scratch folder's byte helpers and two readers of test data; a failure marks the
 * running test failed and the helper goes on or returns.
 */
#include "TempDataDir.h"

#include "platform/Windows1252.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TempDataDir::TempDataDir()
{
    EXPECT_TRUE(m_dir.isValid());
}

void TempDataDir::write(const QString& name, const QByteArray& bytes) const
{
    QFile f(file(name));
    // A failed ASSERT returns from write only; the test goes on after the failure is recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray TempDataDir::read(const QString& name) const
{
    QFile f(file(name));
    // A missing or unreadable file reads as empty bytes.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TempDataDir::exists(const QString& name) const
{
    return QFileInfo::exists(file(name));
}

QByteArray cp1252(const QString& text)
{
    QByteArray bytes;
    EXPECT_TRUE(Windows1252::encode(text, bytes)) << text.toStdString();
    return bytes;
}

QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(KONTURA_TEST_DATA "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}
