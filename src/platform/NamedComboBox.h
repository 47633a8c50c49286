#pragma once

#include <QComboBox>

// A pick list that screen readers call by its label. On Linux Qt gives them the item a pick list shows
// as its name and leaves the label to a relation that not every reader follows; this one answers with
// the name given by setAccessibleName (without one, by its item as before) and offers the item as its
// value.
class NamedComboBox final : public QComboBox
{
    Q_OBJECT

public:
    explicit NamedComboBox(QWidget* parent = nullptr);
};
