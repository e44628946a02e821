#pragma once

#include <QString>

#include <optional>

class QDialog;
class QWidget;

// Everything that waits for a person goes through here: message boxes, modal windows, file
// dialogs, input boxes and opening a file with its program. On screen the real thing is shown;
// a test installs a Person of its own that answers and records.
namespace ui {

enum class MessageKind { Error, Warning, Info };

class Person {
public:
    virtual ~Person() = default;
    virtual bool askYesNo(const QString& title, const QString& text) = 0;
    // The platform's warning box with Yes, No and Cancel: true only for Yes. A person who
    // answers every question alike may leave it to askYesNo.
    virtual bool askWarning(const QString& title, const QString& text) { return askYesNo(title, text); }
    virtual void showMessage(MessageKind kind, const QString& title, const QString& text) = 0;
    // Runs a modal window and returns its result (QDialog::Accepted or Rejected).
    virtual int runModal(QDialog& dialog) = 0;
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& fileName,
                                 const QString& filter) = 0;
    virtual std::optional<QString> inputText(QWidget* parent, const QString& caption,
                                             const QString& prompt, const QString& text) = 0;
    virtual bool openWithAssociatedProgram(const QString& path) = 0;
    // An existing folder, or empty when cancelled; a person who cannot choose folders cancels.
    virtual QString existingFolder(QWidget* parent, const QString& caption, const QString& folder) {
        return {};
    }
};

// The person in charge now: the screen unless a test installed another.
Person& person();
// Installs `replacement` (not owned); nullptr brings the screen back.
void setPerson(Person* replacement);

int execModal(QDialog& dialog);
QString openFileName(QWidget* parent, const QString& caption, const QString& folder = {},
                     const QString& filter = {});
QString saveFileName(QWidget* parent, const QString& caption, const QString& fileName = {},
                     const QString& filter = {});
std::optional<QString> inputText(QWidget* parent, const QString& caption, const QString& prompt,
                                 const QString& text = {});
QString existingFolder(QWidget* parent, const QString& caption, const QString& folder = {});
bool openWithAssociatedProgram(const QString& path);
// The platform's own error box (error icon, OK) with the application's title.
void platformError(const QString& text);
// The application's title ("Tavo L" at start, the program's name and version once the main
// window is up). Only the main window and the platform's own boxes show it: other windows keep
// their own captions.
QString applicationTitle();
void setApplicationTitle(const QString& title);
// The platform's warning box (warning icon; Yes, No, Cancel) with the application's title:
// true only when the person chose Yes.
bool platformWarningYesNoCancel(const QString& text);

// The text a message box shows: the text, then CR LF and the detail when it is not blank.
QString withDetail(const QString& text, const QString& detail);

} // namespace ui

// The four message boxes of the program.
bool AskYesNo(const QString& text);                             // "Potwierdzenie", Tak/Nie
void ShowError(const QString& text, const QString& detail = {});   // "Błąd"
void ShowWarning(const QString& text, const QString& detail = {}); // "Uwaga"
void ShowInfo(const QString& text);                             // "Informacja"
