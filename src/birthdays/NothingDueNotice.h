#pragma once

#include <QDialog>

class QLabel;
class QTimer;

// "Geburtstags-Check" with nothing to show: says so and closes itself after four seconds.
class NothingDueNotice final : public QDialog
{
    Q_OBJECT

public:
    explicit NothingDueNotice(QWidget* parent = nullptr);

    // The limits the text names; read when the dialog is shown.
    void setLimits(int daysAfter, int daysBefore);
    QString text() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QLabel* m_label = nullptr;
    QTimer* m_timer = nullptr;
    int m_daysAfter = 0;
    int m_daysBefore = 0;
};
