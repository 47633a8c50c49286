/*
 * Asks for the mail program and one of five templates, and previews the chosen template with "|"
 * shown as line breaks. Both combo boxes start with no selection; the first showEvent() fills
 * them, the program from m_externalByDefault and the template with the first item. Choosing a
 * template refreshes the preview from m_templates, which setTemplates() supplies. Callers read the
 * choices back through externalProgram() and templateNumber() after the dialog is accepted.
 */
#include "BirthdayMailDialog.h"

#include "BirthdayMail.h"
#include "platform/NamedComboBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Screen readers call a control by its label, without the colon and the mnemonic's ampersand.
void nameAfter(QLabel* label)
{
    // "&Mail-Programm:" becomes "Mail-Programm".
    QString name = label->text().remove(u'&');
    if (name.endsWith(u':'))
        name.chop(1);
    // The label needs its buddy set before this call.
    label->buddy()->setAccessibleName(name);
}

// externalProgram() compares the selected text with this string, so the item text and the check
// must stay the same.
const QString kExternal = QStringLiteral("Externes Standard-Mail-Programm");
const QString kInternal = QStringLiteral("Interne Mailkomponente");

} // namespace

BirthdayMailDialog::BirthdayMailDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOKBottomDlg6"));
    setWindowTitle(QStringLiteral("Geburtstags-Mail"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_program = new NamedComboBox(this);
    m_program->setObjectName(QStringLiteral("ComboBoxMailProgramm"));
    m_program->addItems({kExternal, kInternal});
    // No selection until the first showing, so showEvent() can tell whether to apply the
    // configured default.
    m_program->setCurrentIndex(-1);
    auto* programLabel = new QLabel(QStringLiteral("&Mail-Programm:"), this);
    programLabel->setBuddy(m_program);
    nameAfter(programLabel);

    m_template = new NamedComboBox(this);
    m_template->setObjectName(QStringLiteral("ComboBoxMailVorlage"));
    for (int n = 1; n <= 5; ++n)
        m_template->addItem(QStringLiteral("Mail-Vorlage %1").arg(n));
    // With no template selected, setTemplates() does not fill the preview yet.
    m_template->setCurrentIndex(-1);
    // Going from no selection to item 0 in showEvent() also fires this, filling the preview on the
    // first showing.
    connect(m_template, &QComboBox::currentIndexChanged, this, &BirthdayMailDialog::ComboBoxMailVorlageChange);
    auto* templateLabel = new QLabel(QStringLiteral("Mail-&Vorlage:"), this);
    templateLabel->setBuddy(m_template);
    nameAfter(templateLabel);

    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("MemoMailVorlage"));
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_preview->setMinimumSize(340, 160);
    // The read-only preview gets the window colour as its background.
    QPalette grey = m_preview->palette();
    grey.setColor(QPalette::Base, palette().color(QPalette::Window));
    m_preview->setPalette(grey);
    auto* previewLabel = new QLabel(QStringLiteral("&Inhalt der ausgewählten Mail-Vorlage:"), this);
    previewLabel->setBuddy(m_preview);
    nameAfter(previewLabel);

    auto* next = new QPushButton(QStringLiteral("Weiter"), this);
    next->setObjectName(QStringLiteral("OKBtn"));
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(programLabel);
    layout->addWidget(m_program);
    layout->addWidget(templateLabel);
    layout->addWidget(m_template);
    layout->addWidget(previewLabel);
    layout->addWidget(m_preview);
    layout->addWidget(next, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void BirthdayMailDialog::setTemplates(const QStringList& templates)
{
    m_templates = templates;
    // Refreshes only when a template is already shown; otherwise the first selection fills the
    // preview.
    if (m_template->currentIndex() >= 0)
        ComboBoxMailVorlageChange();
}

bool BirthdayMailDialog::externalProgram() const
{
    return m_program->currentText() == kExternal;
}

int BirthdayMailDialog::templateNumber() const
{
    // The number that ends the item's text selects the template.
    return m_template->currentText().right(1).toInt();
}

QString BirthdayMailDialog::preview() const
{
    return m_preview->toPlainText();
}

void BirthdayMailDialog::showEvent(QShowEvent* event)
{
    if (m_program->currentIndex() < 0)
        m_program->setCurrentText(m_externalByDefault ? kExternal : kInternal);
    if (m_template->currentIndex() < 0)
        m_template->setCurrentIndex(0);
    QDialog::showEvent(event);
}

void BirthdayMailDialog::ComboBoxMailVorlageChange()
{
    m_preview->clear();
    // Number 3 reads m_templates[2]; a list with fewer texts gives an empty preview instead of
    // failing.
    m_preview->setPlainText(BirthdayMail::splitLines(m_templates.value(templateNumber() - 1)).join(u'\n'));
}
