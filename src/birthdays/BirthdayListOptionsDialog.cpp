/*
 * Shows what the birthday list contains by default and offers two check boxes for age and private
 * phone numbers. options() reads the boxes after the dialog ran; the year is left at 0.
 */
#include "BirthdayListOptionsDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BirthdayListOptionsDialog::BirthdayListOptionsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOKBottomDlg5"));
    setWindowTitle(QStringLiteral("Geburtstagsliste"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* standard = new QLabel(QStringLiteral("Standardmäßig beinhaltet die Geburtstagsliste folgende Angaben:\n"
                                               "<Geburtstag> <Vorname> <Nachname> <Geburtsjahr>"),
                                this);
    // Plain text keeps the angle brackets as literal text instead of letting them be taken for
    // markup.
    standard->setTextFormat(Qt::PlainText);
    standard->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* optionsLabel = new QLabel(QStringLiteral("Ausgabe-Optionen für die Geburtstagsliste:"), this);
    m_withAge = new QCheckBox(QStringLiteral("zusätzlich mit Angabe welcher Geburtstag dieses Jahr ansteht"), this);
    m_withAge->setObjectName(QStringLiteral("CheckBoxAusgabeGebListe1"));
    m_withPhone = new QCheckBox(QStringLiteral("zusätzlich mit Telefonnummern (privat)"), this);
    m_withPhone->setObjectName(QStringLiteral("CheckBoxAusgabeGebListe2"));
    optionsLabel->setBuddy(m_withAge);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    // Only OK accepts; closing through the title bar rejects the dialog.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(standard);
    layout->addSpacing(8);
    layout->addWidget(optionsLabel);
    layout->addWidget(m_withAge);
    layout->addWidget(m_withPhone);
    layout->addSpacing(8);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // Keeps the dialog at the size its contents need, matching the fixed-size window hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

BirthdayList::Options BirthdayListOptionsDialog::options() const
{
    // Year 0 means no year yet; the caller must set it before an age is computed.
    return {m_withAge->isChecked(), m_withPhone->isChecked(), 0};
}
