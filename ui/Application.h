#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The application object of every program with windows. No exception ever reaches Qt's event
// loop: whatever a slot or an event handler lets through is caught where the event is
// delivered, shown to the operator through the interaction layer, and the program goes on.
namespace ui {

class Application : public QApplication {
public:
    // Also makes Qt's own texts Polish: file dialogs, the edit fields' context menu, ..., and
    // the calendars' month and day names.
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Installs Qt's own Polish translations for `application`; false when they are not installed.
bool loadPolishTranslations(QCoreApplication& application);

// What the safety net does with a failure it caught. `describe` gives the operator's text of
// an error; `recover` undoes what the broken step left unsaved and tells whether it did (the
// data module rolls its transaction back, so nothing is half-saved). Both may be empty.
struct FailureHandling {
    std::function<QString(const std::exception&)> describe;
    std::function<bool()> recover;
};
void setFailureHandling(FailureHandling handling);

// Reports a failure that no window handled (`error` is null for one that is not a
// std::exception): recovery first, then the error box.
void reportUnhandledFailure(const std::exception* error);

// The text the error box shows above the failure's own text.
QString unhandledFailureText(bool recovered);

} // namespace ui
