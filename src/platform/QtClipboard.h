/*
 * A Clipboard that writes to the clipboard of the running QGuiApplication.
 */
#pragma once

#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

class QtClipboard final : public Clipboard
{
public:
    void setText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
};
