/*
 * Builds a fixed-size info dialog with an icon, a bold title, a read-only text holding the
 * application version, a web link and an OK button. Activating the link emits webSiteRequested
 * instead of opening it.
 */
#include "InfoDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

InfoDialog::InfoDialog(const QString& webSite, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOKBottomDlg2"));
    setWindowTitle(QStringLiteral("Info"));
    // These flags give only a title and a close button, with no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    auto* title = new QLabel(QStringLiteral("<b><u>Kontura</u></b>"), this);
    title->setTextFormat(Qt::RichText);
    QFont bigger = title->font();
    // The title is four points larger than the label's default font.
    bigger.setPointSize(bigger.pointSize() + 4);
    title->setFont(bigger);

    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("MemoInfo"));
    text->setAccessibleName(QStringLiteral("Info"));
    text->setReadOnly(true);
    // %1 takes QApplication::applicationVersion(), which is empty when the application never set a
    // version.
    text->setPlainText(QStringLiteral("Datenbank für Adressen, Telefonnummern, \nE-Mail-Adressen, Geburtstage etc.\n\n"
                                      "Version %1\nFreie Software für Linux-Arbeitsplätze.\n"
                                      "Fragen und Hinweise bitte über die Webseite.")
                           .arg(QApplication::applicationVersion()));
    text->setMinimumSize(320, 110);

    // The escaped address serves as both the href and the visible text. QLabel does not open
    // external links by default, so activation only reaches the forwarded signal.
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(webSite.toHtmlEscaped()), this);
    link->setObjectName(QStringLiteral("LabelWebseite"));
    link->setTextFormat(Qt::RichText);
    connect(link, &QLabel::linkActivated, this, &InfoDialog::webSiteRequested);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(text);
    layout->addWidget(link, 0, Qt::AlignHCenter);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
