#include "ui/Application.h"

#include "ui/Interaction.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace ui {

namespace {

FailureHandling g_handling;
bool g_reporting = false;

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Qt's own widgets name months and days after the default locale (the calendars of the date
    // fields); the program's numbers and dates keep their own formats, which name no locale.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    loadPolishTranslations(*this);
}

bool loadPolishTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportUnhandledFailure(&error);
    } catch (...) {
        reportUnhandledFailure(nullptr);
    }
    return true;
}

void setFailureHandling(FailureHandling handling) {
    g_handling = std::move(handling);
}

QString unhandledFailureText(bool recovered) {
    QString text = QStringLiteral("Nieoczekiwany błąd programu. Czynność została przerwana.");
    if (recovered)
        text += QStringLiteral("\r\nNiezapisane zmiany zostały wycofane.");
    return text;
}

void reportUnhandledFailure(const std::exception* error) {
    QString detail;
    if (error)
        detail = g_handling.describe ? g_handling.describe(*error) : QString::fromUtf8(error->what());
    // A failure while a failure is being shown is not shown again: that could never end.
    if (g_reporting) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(detail));
        return;
    }
    g_reporting = true;
    bool recovered = false;
    try {
        recovered = g_handling.recover && g_handling.recover();
    } catch (const std::exception& recoveryError) {
        std::fprintf(stderr, "%s\n", recoveryError.what());
    } catch (...) {
    }
    try {
        ShowError(unhandledFailureText(recovered), detail);
    } catch (...) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(detail));
    }
    g_reporting = false;
}

} // namespace ui
