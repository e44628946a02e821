#pragma once

#include "store/Archive.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDM;

// "Panel administracyjny": a backup of the whole database into a file and the restore of the
// database from such a file, both by the service manager of the server that holds the
// database, with the service's output shown line by line while it works.
class TAdministracjaF : public QDialog {
    Q_OBJECT
public:
    explicit TAdministracjaF(TDM& dm, QWidget* owner = nullptr);

    // "Utwórz archiwum bazy danych" and "Przywróć dane z archiwum".
    void UtworzArchiwum();
    void PrzywrocZArchiwum();

    QLineEdit* edNumerIP = nullptr;
    QLineEdit* edLokalizacja = nullptr;
    QPlainTextEdit* mmWynik = nullptr;
    QPushButton* btnArchiwum = nullptr;
    QPushButton* btnPrzywroc = nullptr;
    QAction* actZamknij = nullptr;

    bool Busy() const { return m_busy; }

    // The texts the window shows.
    static QString RestoreQuestionText();                        // resource 64979
    static QString MissingFileText(const QString& file);         // resource 65038
    static QString OtherLocationQuestion(const QString& database);
    static QString MovedToNewNameText(const QString& restored, const QString& previous, bool connectionFollows);

    // Closing waits while the service works.
    void reject() override;

private:
    // The database the service works on with the current connection's credentials: the
    // connection's own database while "Numer IP" and "Lokalizajca " still show it (a local file
    // through the embedded engine), otherwise the server and path typed there, over TCP.
    fb::ConnectionParams Target() const;
    bool TargetIsTheConnection() const;
    void AppendLine(const QString& line);
    void SetBusy(bool busy);
    void Reconnect();

    TDM& m_dm;
    archive::DatabaseLocation m_connectionLocation;
    bool m_busy = false;
};
