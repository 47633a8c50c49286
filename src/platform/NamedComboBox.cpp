#include "NamedComboBox.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace {

// What Qt's own interface offers a screen reader: the role, the pop-up list and the edit field as
// children, the item as the value, opening the list as the action.
class AccessibleNamedComboBox final : public QAccessibleWidget
{
public:
    explicit AccessibleNamedComboBox(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    int childCount() const override { return comboBox()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(comboBox()->view());
        if (index == 1 && comboBox()->isEditable())
            return QAccessible::queryAccessibleInterface(comboBox()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child->object() == comboBox()->view())
            return 0;
        if (comboBox()->isEditable() && child->object() == comboBox()->lineEdit())
            return 1;
        return -1;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // Unnamed, it is called by its item as Qt does it.
            return comboBox()->accessibleName().isEmpty() ? comboBox()->currentText() : comboBox()->accessibleName();
        case QAccessible::Value:
            return comboBox()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = comboBox()->view()->isVisible();
        state.editable = comboBox()->isEditable();
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString& actionName) override
    {
        if (actionName != showMenuAction() && actionName != pressAction())
            return;
        if (comboBox()->view()->isVisible())
            comboBox()->hidePopup();
        else
            comboBox()->showPopup();
    }

private:
    QComboBox* comboBox() const { return static_cast<QComboBox*>(widget()); }
};

// Qt asks the factories by class name, most derived first, so this one is asked before Qt's own is
// asked for a QComboBox. It may be asked before the name is given, so it answers for every one.
QAccessibleInterface* accessibleNamedComboBoxes(const QString& className, QObject* object)
{
    auto* combo = qobject_cast<NamedComboBox*>(object);
    if (className != QLatin1String("NamedComboBox") || !combo)
        return nullptr;
    return new AccessibleNamedComboBox(combo);
}

} // namespace

NamedComboBox::NamedComboBox(QWidget* parent) : QComboBox(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleNamedComboBoxes);
        return true;
    }();
    Q_UNUSED(installed);
}
