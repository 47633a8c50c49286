/*
 * Shows a fixed-size notice that the check found no dates. The limits stored by setLimits are
 * written into the label on each show, and a single-shot four-second timer, started after the
 * show, clicks the close button, so a timeout and a manual close both end in accept. done stops
 * the timer on every way out.
 */
#include "NothingDueNotice.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

NothingDueNotice::NothingDueNotice(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOKBottomDlg1"));
    setWindowTitle(QStringLiteral("Geburtstags-Check"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_label = new QLabel(QStringLiteral("Zur Zeit sind keine Geburtstage vorhanden!"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    // The minimum width keeps the wrapped sentence from being squeezed into a narrow column, since
    // the fixed-size layout gives the dialog only what its contents ask for.
    m_label->setMinimumWidth(242);

    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("OKBtn"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(4000);
    m_timer->setSingleShot(true);
    // Clicking the button instead of calling accept sends the timeout down the same path as a
    // user's press.
    connect(m_timer, &QTimer::timeout, close, &QPushButton::click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label, 1);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    // The dialog always takes the layout's size hint, so it cannot be resized and follows the
    // label text set at each show.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void NothingDueNotice::setLimits(int daysAfter, int daysBefore)
{
    m_daysAfter = daysAfter;
    m_daysBefore = daysBefore;
}

QString NothingDueNotice::text() const
{
    return m_label->text();
}

void NothingDueNotice::showEvent(QShowEvent* event)
{
    // The text is set here and not in setLimits, so limits changed between showings appear at the
    // next show; %1 is the days after, %2 the days before.
    m_label->setText(QStringLiteral("Keine Geburtstage in den letzten %1 und den nächsten %2 Tagen vorhanden!")
                         .arg(m_daysAfter)
                         .arg(m_daysBefore));
    QDialog::showEvent(event);
    m_timer->start();
}

void NothingDueNotice::done(int result)
{
    // A timer left running would close the next showing early.
    m_timer->stop();
    QDialog::done(result);
}
