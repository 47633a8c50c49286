#pragma once

#include <QDialog>

// "Info": what the program is and where it lives on the web.
class InfoDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit InfoDialog(const QString& webSite, QWidget* parent = nullptr);

signals:
    // The link label was clicked.
    void webSiteRequested(const QString& url);
};
