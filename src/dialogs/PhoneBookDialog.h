#pragma once

#include <QDialog>

class QLineEdit;

// "Telefonbuch-Suche im Internet": a search by name and place, or backwards by number, in an online
// phone directory. Each "Suche" asks for the filled template to be opened; the dialog stays open.
class PhoneBookDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit PhoneBookDialog(QWidget* parent = nullptr);

    void setTemplates(const QString& byName, const QString& byNumber);
    void fill(const QString& name, const QString& place, const QString& number);

    void searchByName();
    void searchByNumber();

signals:
    void openRequested(const QString& url);

private:
    QLineEdit* m_name = nullptr;
    QLineEdit* m_place = nullptr;
    QLineEdit* m_number = nullptr;
    QString m_byName;
    QString m_byNumber;
};
