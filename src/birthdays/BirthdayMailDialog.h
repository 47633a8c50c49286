#pragma once

#include <QDialog>

class QComboBox;
class QPlainTextEdit;

// "Geburtstags-Mail": which mail program and which of the five templates. Both choices stay for the
// run; the first showing preselects the program from the configuration.
class BirthdayMailDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit BirthdayMailDialog(QWidget* parent = nullptr);

    // The five template texts and the configured program, as the configuration holds them now.
    void setTemplates(const QStringList& templates);
    void setExternalByDefault(bool external) { m_externalByDefault = external; }

    bool externalProgram() const;
    // 1 to 5.
    int templateNumber() const;
    QString preview() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ComboBoxMailVorlageChange();

    QComboBox* m_program = nullptr;
    QComboBox* m_template = nullptr;
    QPlainTextEdit* m_preview = nullptr;
    QStringList m_templates;
    bool m_externalByDefault = true;
};
