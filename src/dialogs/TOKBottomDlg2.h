#pragma once

#include <QDialog>

// "Info": what the program is and where it lives on the web.
class TOKBottomDlg2 final : public QDialog
{
    Q_OBJECT

public:
    explicit TOKBottomDlg2(const QString& webSite, QWidget* parent = nullptr);

signals:
    // The link label was clicked.
    void webSiteRequested(const QString& url);
};
