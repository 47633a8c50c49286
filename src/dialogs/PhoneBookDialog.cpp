/*
 * Builds the phone book dialog's two search forms and keeps the two URL templates it is given. On
 * each Suche it fills the matching template with the fields' current text and hands the result out
 * through openRequested. The caller sets the templates and may pre-fill the fields; the dialog
 * itself opens nothing.
 */
#include "PhoneBookDialog.h"

#include "UrlTemplate.h"
#include "platform/TextFieldValidator.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

PhoneBookDialog::PhoneBookDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOKBottomDlg7"));
    setWindowTitle(QStringLiteral("Telefonbuch-Suche im Internet"));
    // A fixed-size dialog with only a title bar and a close box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        // Every field gets its own validator, parented to the field so that it goes with it.
        edit->setValidator(new TextFieldValidator(edit));
        return edit;
    };
    const auto searchButton = [this](const char* name, void (PhoneBookDialog::*handler)()) {
        auto* button = new QPushButton(QStringLiteral("Suche"), this);
        button->setObjectName(QString::fromLatin1(name));
        // Not auto-default, so focusing a Suche button does not make it the default; Return in a
        // field goes to Schließen, the default button.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };

    auto* standard = new QGroupBox(QStringLiteral("Standardsuche"), this);
    auto* standardForm = new QFormLayout(standard);
    m_name = field("LabeledEditSName");
    m_place = field("LabeledEditSOrt");
    standardForm->addRow(QStringLiteral("&Name:"), m_name);
    standardForm->addRow(QStringLiteral("&Ort:"), m_place);
    // The empty label places the button under the fields, in the field column.
    standardForm->addRow(QString(), searchButton("ButtonS", &PhoneBookDialog::searchByName));

    auto* reverse = new QGroupBox(QStringLiteral("Rückwärtssuche"), this);
    auto* reverseForm = new QFormLayout(reverse);
    m_number = field("LabeledEditRNummer");
    reverseForm->addRow(QStringLiteral("&Telefonnummer (ohne Leerzeichen eingeben):"), m_number);
    reverseForm->addRow(QString(), searchButton("ButtonR", &PhoneBookDialog::searchByNumber));

    auto* note = new QPlainTextEdit(this);
    note->setObjectName(QStringLiteral("MemoNutzungsbedingungen"));
    note->setAccessibleName(QStringLiteral("Nutzungsbedingungen"));
    note->setReadOnly(true);
    note->setPlainText(QStringLiteral(
        "Nutzungsbedingungen:\nDie Software \"Kontura\" stellt nur die Funktion für eine Suchanfrage bei "
        "Online-Telefonbuch-Anbietern bereit. Üblicherweise ist die Nutzung solcher Suchanfragen für den privaten "
        "Bereich erlaubt. Vergewissern Sie sich aber bitte noch beim genutzten Online-Telefonbuch-Anbieter ob Sie "
        "nutzungsberechtigt sind. Sie können jederzeit in der Konfigurationsdatei die Internet-Verknüpfungen "
        "abändern und auf Suchanfragen bei anderen Online-Telefonbuch-Anbietern umstellen."));
    // A floor for the notice's height, since the fixed-size layout gives it no more room than it
    // asks for.
    note->setMinimumHeight(120);

    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("OKBtn"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(standard);
    layout->addWidget(reverse);
    layout->addWidget(note);
    layout->addWidget(close, 0, Qt::AlignRight);
    // The dialog takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void PhoneBookDialog::setTemplates(const QString& byName, const QString& byNumber)
{
    // Stored as given; a template without placeholders is opened unchanged.
    m_byName = byName;
    m_byNumber = byNumber;
}

void PhoneBookDialog::fill(const QString& name, const QString& place, const QString& number)
{
    m_name->setText(name);
    m_place->setText(place);
    m_number->setText(number);
}

void PhoneBookDialog::searchByName()
{
    // The placeholders are matched without regard to case: with the template ...?q=[name]&o=[ORT],
    // Name Meier and Ort Köln give ...?q=Meier&o=Köln. Empty fields still fill their placeholders,
    // with nothing.
    emit openRequested(UrlTemplate::fill(
        m_byName, {{QStringLiteral("[Name]"), m_name->text()}, {QStringLiteral("[Ort]"), m_place->text()}}));
}

void PhoneBookDialog::searchByNumber()
{
    // Only [Tel] is filled, with the number as typed, so a leading + arrives percent-encoded as
    // %2B.
    emit openRequested(UrlTemplate::fill(m_byNumber, {{QStringLiteral("[Tel]"), m_number->text()}}));
}
