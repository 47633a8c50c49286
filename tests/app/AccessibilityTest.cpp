#include "app/MainWindow.h"
#include "support/MainWindowHarness.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>

#include <gtest/gtest.h>

namespace {

// The name a screen reader announces for widget: its accessible name, or for a widget Qt names by its
// value (a combo box on Linux) the label it is labelled by.
QString spokenName(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return {};
    const auto labels = iface->relations(QAccessible::Label);
    for (const auto& [label, relation] : labels) {
        if (const QString text = label->text(QAccessible::Name).trimmed(); !text.isEmpty())
            return text;
    }
    if (qobject_cast<QComboBox*>(widget))
        return {};
    return iface->text(QAccessible::Name).trimmed();
}

// Widgets a user reaches with the keyboard. Parts of a compound widget (a date picker's text, a combo
// box's list, a scroll area's bars) are named through the widget they belong to.
bool reachable(const QWidget* widget)
{
    if (widget->focusPolicy() == Qt::NoFocus || widget->focusProxy())
        return false;
    for (const QObject* up = widget->parent(); up; up = up->parent()) {
        if (up->inherits("QAbstractSpinBox") || up->inherits("QComboBox") || up->inherits("QCalendarWidget"))
            return false;
    }
    return !widget->inherits("QScrollBar") && !widget->inherits("QTabBar") && !widget->inherits("QMenu") &&
           !widget->inherits("QSplitterHandle");
}

QStringList unnamedIn(QWidget& window)
{
    QStringList unnamed;
    const auto widgets = window.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget->window() != &window || !reachable(widget))
            continue;
        if (spokenName(widget).isEmpty())
            unnamed += QStringLiteral("%1 %2 (%3)")
                           .arg(window.objectName(), widget->objectName(), widget->metaObject()->className());
    }
    return unnamed;
}

} // namespace

TEST_F(MainWindowHarness, EveryControlAScreenReaderReachesHasAName)
{
    prompts.expectQuestion("Es existiert noch keine Datenbank-Datei", true);
    ASSERT_EQ(start(), MainWindow::StartupResult::Running);
    // The accessibility bridge answers only while it is active, as it is with a screen reader running.
    QAccessible::setActive(true);
    QStringList unnamed = unnamedIn(*window);
    const auto dialogs = window->findChildren<QDialog*>();
    ASSERT_FALSE(dialogs.isEmpty());
    for (QDialog* dialog : dialogs)
        unnamed += unnamedIn(*dialog);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u'\n').toStdString();
}

TEST_F(MainWindowHarness, GroupsOfTheRecordHaveNamesOfTheirOwn)
{
    prompts.expectQuestion("Es existiert noch keine Datenbank-Datei", true);
    ASSERT_EQ(start(), MainWindow::StartupResult::Running);
    QAccessible::setActive(true);
    QStringList names;
    for (QGroupBox* group : window->findChildren<QGroupBox*>())
        names += QAccessible::queryAccessibleInterface(group)->text(QAccessible::Name);
    QStringList distinct = names;
    distinct.removeDuplicates();
    EXPECT_EQ(distinct.size(), names.size()) << names.join(u", ").toStdString();
}
