#pragma once

#include "BirthdayList.h"

#include <QDialog>

class QCheckBox;

// "Geburtstagsliste": the two output options, kept for the run and never stored.
class BirthdayListOptionsDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit BirthdayListOptionsDialog(QWidget* parent = nullptr);

    // The ticked options; the year is left for the caller.
    BirthdayList::Options options() const;

private:
    QCheckBox* m_withAge = nullptr;
    QCheckBox* m_withPhone = nullptr;
};
