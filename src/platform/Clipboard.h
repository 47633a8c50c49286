#pragma once

#include <QString>

// The system clipboard, plain text.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
};
