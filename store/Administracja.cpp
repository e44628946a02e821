#include "store/Administracja.h"

#include "store/dm1.h"
#include "ui/Interaction.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* wrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Waits without freezing the window.
void pause(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TAdministracjaF::TAdministracjaF(TDM& dm, QWidget* owner) : QDialog(owner), m_dm(dm) {
    setObjectName(QStringLiteral("TAdministracjaF"));
    setWindowTitle(QStringLiteral("Panel administracyjny"));

    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("tsArchiwizacja"));
    pages->addTab(page, QStringLiteral("Archiwizacja"));

    auto* backupGroup = new QGroupBox(QStringLiteral(" Archiwizacja bazy danych "), page);
    btnArchiwum = new QPushButton(QStringLiteral("Utwórz archiwum bazy danych"), backupGroup);
    btnArchiwum->setObjectName(QStringLiteral("btnArchiwum"));
    auto* backupLayout = new QVBoxLayout(backupGroup);
    backupLayout->addWidget(wrappedLabel(
        QStringLiteral("Archiwizacja polega na utworzeniu pliku zawierającego kopię całej bazy danych. "
                       "Należy regularnie wykonywać archiwizację danych. "),
        backupGroup));
    backupLayout->addWidget(btnArchiwum, 0, Qt::AlignLeft);

    auto* restoreGroup = new QGroupBox(QStringLiteral(" Przywrócenie bazy danych z archiwum "), page);
    btnPrzywroc = new QPushButton(QStringLiteral("Przywróć dane z archiwum"), restoreGroup);
    btnPrzywroc->setObjectName(QStringLiteral("btnPrzywroc"));
    auto* warning = new QLabel(QStringLiteral("UWAGA: Przed przywróceniem danych z archiwum \n"
                                              "należy wykonać archiwum bieżącej bazay."),
                               restoreGroup);
    warning->setObjectName(QStringLiteral("lblUwaga"));
    warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    auto* restoreLayout = new QVBoxLayout(restoreGroup);
    restoreLayout->addWidget(wrappedLabel(
        QStringLiteral("Przywrócenie danych z archiwum usuwa wszystkie dane z bazy i zastępuje je danymi "
                       "zapisanymi w archiwum. Przed przywróceniem wszyscy użytkownicy muszą odłączyć się "
                       "od bazy danych. Operację należy wykonać na komputerze serwera."),
        restoreGroup));
    restoreLayout->addWidget(warning);
    restoreLayout->addWidget(btnPrzywroc, 0, Qt::AlignLeft);

    edNumerIP = new QLineEdit(page);
    edNumerIP->setObjectName(QStringLiteral("edNumerIP"));
    edLokalizacja = new QLineEdit(page);
    edLokalizacja->setObjectName(QStringLiteral("edLokalizacja"));
    auto* location = new QFormLayout;
    auto* lblNumerIP = new QLabel(QStringLiteral("Numer &IP"), page);
    lblNumerIP->setBuddy(edNumerIP);
    auto* lblLokalizacja = new QLabel(QStringLiteral("&Lokalizajca "), page);
    lblLokalizacja->setBuddy(edLokalizacja);
    location->addRow(lblNumerIP, edNumerIP);
    location->addRow(lblLokalizacja, edLokalizacja);

    mmWynik = new QPlainTextEdit(page);
    mmWynik->setObjectName(QStringLiteral("mmWynik"));
    mmWynik->setReadOnly(true);
    mmWynik->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mmWynik->setAccessibleName(QStringLiteral("Przebieg operacji"));

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(backupGroup);
    pageLayout->addWidget(restoreGroup);
    pageLayout->addLayout(location);
    pageLayout->addWidget(mmWynik, 1);

    actZamknij = new QAction(QStringLiteral("Zamknij"), this);
    actZamknij->setObjectName(QStringLiteral("actZamknij"));
    actZamknij->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(actZamknij);
    connect(actZamknij, &QAction::triggered, this, &TAdministracjaF::reject);
    auto* close = new QPushButton(actZamknij->text(), this);
    close->setObjectName(QStringLiteral("btnZamknij"));
    connect(close, &QPushButton::clicked, actZamknij, &QAction::trigger);
    connect(btnArchiwum, &QPushButton::clicked, this, &TAdministracjaF::UtworzArchiwum);
    connect(btnPrzywroc, &QPushButton::clicked, this, &TAdministracjaF::PrzywrocZArchiwum);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(640, 560);

    QDir().mkpath(TDM::ProgramFolder() + QStringLiteral("Archiwum"));
    mmWynik->clear();
    m_connectionLocation = archive::SplitDatabaseName(m_dm.DB.params().database);
    edNumerIP->setText(m_connectionLocation.server);
    edLokalizacja->setText(m_connectionLocation.path);
}

QString TAdministracjaF::RestoreQuestionText() {
    return QStringLiteral("Przywrócenie danych spowoduje usunięcie wszystkich informacji i powrót do stanu "
                          "zachowanego w archiwum. Czy na pewno przywrócić dane?");
}

QString TAdministracjaF::MissingFileText(const QString& file) {
    return QStringLiteral("Plik \"%1\" nie istnieje. Proszę sprawdzić, czy nie został przypadkowo przeniesiony "
                          "lub usunięty.")
        .arg(file);
}

QString TAdministracjaF::OtherLocationQuestion(const QString& database) {
    return QStringLiteral("Wskazana lokalizacja nie jest bazą danych bieżącego połączenia.\r\n"
                          "Dane zostaną przywrócone do bazy:\r\n%1\r\nCzy na pewno przywrócić dane do tej bazy?")
        .arg(database);
}

QString TAdministracjaF::MovedToNewNameText(const QString& restored, const QString& previous,
                                            bool connectionFollows) {
    QString text = QStringLiteral("Program nie może zastąpić pliku bazy danych na serwerze, dlatego dane "
                                  "przywrócono do nowej bazy:\r\n%1\r\nPoprzednia baza pozostała bez zmian:\r\n%2")
                       .arg(restored, previous);
    if (connectionFollows)
        text += QStringLiteral("\r\nProgram łączy się teraz z nową bazą.");
    return text;
}

bool TAdministracjaF::TargetIsTheConnection() const {
    return edNumerIP->text().trimmed() == m_connectionLocation.server.trimmed() &&
           edLokalizacja->text().trimmed() == m_connectionLocation.path.trimmed();
}

fb::ConnectionParams TAdministracjaF::Target() const {
    fb::ConnectionParams params = m_dm.DB.params();
    if (TargetIsTheConnection())
        return params;
    const QString server = edNumerIP->text().trimmed();
    const QString path = edLokalizacja->text().trimmed();
    params.database = server.isEmpty() ? path : server + QLatin1Char(':') + path;
    return params;
}

void TAdministracjaF::AppendLine(const QString& line) {
    QString text = line;
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    mmWynik->appendPlainText(text);
}

void TAdministracjaF::SetBusy(bool busy) {
    m_busy = busy;
    for (QWidget* control : {static_cast<QWidget*>(btnArchiwum), static_cast<QWidget*>(btnPrzywroc),
                             static_cast<QWidget*>(edNumerIP), static_cast<QWidget*>(edLokalizacja)})
        control->setEnabled(!busy);
    actZamknij->setEnabled(!busy);
}

void TAdministracjaF::reject() {
    // The service runs to its end; the window cannot go away under it.
    if (!m_busy)
        QDialog::reject();
}

void TAdministracjaF::UtworzArchiwum() {
    if (m_busy)
        return;
    try {
        QString file = ui::saveFileName(
            this, QStringLiteral("Zapisz archiwum"),
            QDir::current().filePath(archive::DefaultBackupName(QDateTime::currentDateTime())),
            QStringLiteral("Pliki archiwum (FBK) (*.fbk)"));
        if (file.isEmpty())
            return;
        // The dialog asked about the name as typed; a name completed here is asked about again.
        if (QFileInfo(file).suffix().isEmpty()) {
            file += QStringLiteral(".fbk");
            if (QFileInfo::exists(file) &&
                !AskYesNo(QStringLiteral("Plik %1 już istnieje. Zastąpić go?").arg(QDir::toNativeSeparators(file))))
                return;
        }
        mmWynik->clear();
        SetBusy(true);
        const std::optional<QString> error =
            archive::BackupDatabase(Target(), file, [this](const QString& line) { AppendLine(line); });
        SetBusy(false);
        if (error)
            ShowError(QStringLiteral("Wykonanie kopii bazy danych nie powiodło się."), *error);
        else
            ShowInfo(QStringLiteral("Koniec wykonywania kopi bazy danych"));
    } catch (const std::exception& error) {
        SetBusy(false);
        ShowError(QStringLiteral("Wykonanie kopii bazy danych nie powiodło się."), ErrorText(error));
    }
}

void TAdministracjaF::PrzywrocZArchiwum() {
    if (m_busy)
        return;
    try {
        const QString file =
            ui::openFileName(this, QStringLiteral("Otwórz archiwum"), QDir::currentPath(),
                             QStringLiteral("Pliki archiwum (FBK) (*.fbk);;Wszystkie pliki (*)"));
        if (file.isEmpty())
            return;
        if (!ui::platformWarningYesNoCancel(RestoreQuestionText()))
            return;
        const fb::ConnectionParams target = Target();
        const bool ownDatabase = TargetIsTheConnection();
        if (!ownDatabase && !AskYesNo(OtherLocationQuestion(target.database)))
            return;
        mmWynik->clear();
        if (!QFileInfo::exists(file)) {
            ShowError(MissingFileText(file));
            return;
        }

        SetBusy(true);
        m_dm.CloseConnection();
        QCoreApplication::processEvents();
        pause(1000);
        const archive::RestoreOutcome outcome = archive::RestoreDatabase(
            target, file, QDateTime::currentDateTime(), [this](const QString& line) { AppendLine(line); });
        if (outcome.ok()) {
            const bool moved = outcome.movedToNewName(target);
            if (moved && ownDatabase) {
                // The connection follows the restored data.
                archive::RepointConnectionFile(m_dm.ConnectionFilePath(), target.database, outcome.database);
                fb::ConnectionParams params = m_dm.DB.params();
                params.database = outcome.database;
                m_dm.DB.setParams(params);
            }
            ShowInfo(QStringLiteral("Koniec przywracania bazy danych z archiwum"));
            if (moved)
                ShowInfo(MovedToNewNameText(outcome.database, target.database, ownDatabase));
        } else {
            ShowError(QStringLiteral("Przywracanie bazy danych z archiwum nie powiodło się. "
                                     "Baza danych pozostała bez zmian."),
                      *outcome.error);
        }
        Reconnect();
        SetBusy(false);
    } catch (const std::exception& error) {
        SetBusy(false);
        ShowError(QStringLiteral("Przywracanie bazy danych z archiwum nie powiodło się."), ErrorText(error));
    }
}

void TAdministracjaF::Reconnect() {
    try {
        m_dm.OpenConnection();
        const QString database = m_dm.DB.params().database;
        if (!m_dm.DatabaseName.isEmpty() && m_dm.DatabaseName != database)
            m_dm.ShowDatabaseName(database);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("Nie można połączyć się z bazą danych."), ErrorText(error));
    }
}
