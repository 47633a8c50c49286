#pragma once

class Clipboard;
class Clock;
class DesktopOpener;
class DialogRunner;
class Printer;
class Spreadsheet;
class UserPrompts;

// Everything the user or the system answers, each behind an interface that tests replace.
struct AppServices
{
    UserPrompts& prompts;
    Clock& clock;
    DesktopOpener& opener;
    DialogRunner& dialogs;
    Printer& printer;
    Spreadsheet& spreadsheet;
    Clipboard& clipboard;
};
