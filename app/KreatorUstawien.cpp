#include "app/KreatorUstawien.h"

#include "lists/NamedAction.h"
#include "operators/PasswordHash.h"
#include "store/ConnectionFile.h"
#include "store/dm1.h"
#include "ui/Interaction.h"
#include "ui/WaitCursor.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QLabel* textLabel(QWidget* owner, const QString& text, const char* name = nullptr) {
    auto* label = new QLabel(text, owner);
    label->setWordWrap(true);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel* titleLabel(QWidget* owner, const QString& text) {
    QLabel* label = textLabel(owner, text, "lblTytul");
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    label->setFont(font);
    return label;
}

// A label that names its control (its buddy), so the control carries the label's text.
void addField(QFormLayout* form, QWidget* owner, const QString& text, QWidget* control,
              QWidget* field = nullptr) {
    auto* label = new QLabel(text, owner);
    label->setBuddy(control);
    // A control inside a row of its own is no sibling of its label, where the accessibility
    // layer looks for the label: it is given the name itself.
    if (field)
        control->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    form->addRow(label, field ? field : control);
}

const QLatin1String ConnectionFileName("database.inf");

} // namespace

TKreatorUstawienF::TKreatorUstawienF(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TKreatorUstawienF"));
    setWindowTitle(QStringLiteral("Kreator ustawien początkowych"));

    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    pgPowitanie = BuildWelcome();
    pgBaza = BuildDatabase();
    pgUzytkownicy = BuildOperators();
    pgKoniec = BuildFinish();
    for (QWidget* page : {pgPowitanie, pgBaza, pgUzytkownicy, pgKoniec})
        Pages->addWidget(page);

    btnWstecz = new QPushButton(QStringLiteral("<< Wstecz"), this);
    btnWstecz->setObjectName(QStringLiteral("btnWstecz"));
    btnDalej = new QPushButton(QStringLiteral("Dalej >>"), this);
    btnDalej->setObjectName(QStringLiteral("btnDalej"));
    btnDalej->setDefault(true);
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    connect(btnWstecz, &QPushButton::clicked, this, &TKreatorUstawienF::Back);
    connect(btnDalej, &QPushButton::clicked, this, &TKreatorUstawienF::Next);
    connect(btnAnuluj, &QPushButton::clicked, this, &TKreatorUstawienF::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnWstecz);
    buttons->addWidget(btnDalej);
    buttons->addSpacing(12);
    buttons->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(buttons);
    resize(560, 420);
    GoTo(1);
}

QWidget* TKreatorUstawienF::BuildWelcome() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pgPowitanie"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(titleLabel(page, QStringLiteral("Kreator konfiguracji programu")));
    layout->addWidget(textLabel(
        page, QStringLiteral("Program nie ma jeszcze ustawień połączenia z bazą danych. Kreator "
                             "pomoże wskazać bazę danych, sprawdzi połączenie z nią, a dla nowej "
                             "bazy utworzy pierwszych użytkowników programu.\n\n"
                             "Naciśnij \"Dalej >>\", aby rozpocząć.")));
    layout->addStretch();
    return page;
}

QWidget* TKreatorUstawienF::BuildDatabase() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pgBaza"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(textLabel(
        page, QStringLiteral("Przy pracy na jednym stanowisku baza danych leży na tym komputerze. "
                             "Przy pracy w sieci wszystkie stanowiska łączą się z bazą danych na "
                             "serwerze sieciowym; jej lokalizację podaje się wtedy w opcjach "
                             "zaawansowanych jako adres serwera, dwukropek i ścieżkę pliku bazy "
                             "na serwerze.")));
    rbTenKomputer =
        new QRadioButton(QStringLiteral("Podłącz się do bazy danych na tym komputerze"), page);
    rbTenKomputer->setObjectName(QStringLiteral("rbTenKomputer"));
    rbTenKomputer->setChecked(true);
    rbSerwer = new QRadioButton(
        QStringLiteral("Podłącz się do bazy danych na innym komputerze (serwer sieciowy)"), page);
    rbSerwer->setObjectName(QStringLiteral("rbSerwer"));
    layout->addWidget(rbTenKomputer);
    layout->addWidget(rbSerwer);
    layout->addWidget(
        textLabel(page,
                  QStringLiteral("UWAGA! ") +
                      QStringLiteral("Na komputerze musi być zainstalowany i uruchomiony "
                                     "serwer SQL Firebird. W przeciwnym wypadku "
                                     "program odmówi współpracy."),
                  "lblUwaga"));

    btnWczytaj = new QPushButton(QStringLiteral("Wczytaj paramerty dostępu"), page);
    btnWczytaj->setObjectName(QStringLiteral("btnWczytaj"));
    btnOpcje = new QPushButton(QStringLiteral("Pokaż opcje zaawansowane"), page);
    btnOpcje->setObjectName(QStringLiteral("btnOpcje"));
    connect(btnWczytaj, &QPushButton::clicked, this, &TKreatorUstawienF::LoadParameters);
    connect(btnOpcje, &QPushButton::clicked, this, &TKreatorUstawienF::ToggleAdvanced);
    auto* row = new QHBoxLayout;
    row->addWidget(btnWczytaj);
    row->addWidget(btnOpcje);
    row->addStretch();
    layout->addLayout(row);

    pnlZaawansowane = new QGroupBox(page);
    pnlZaawansowane->setObjectName(QStringLiteral("pnlZaawansowane"));
    auto* form = new QFormLayout(pnlZaawansowane);
    edLokalizacja = NewLineEdit(pnlZaawansowane, "edLokalizacja");
    btnPrzegladaj = new QPushButton(QStringLiteral("Przeglądaj..."), pnlZaawansowane);
    btnPrzegladaj->setObjectName(QStringLiteral("btnPrzegladaj"));
    connect(btnPrzegladaj, &QPushButton::clicked, this, &TKreatorUstawienF::Browse);
    auto* locationRow = new QWidget(pnlZaawansowane);
    auto* locationLayout = new QHBoxLayout(locationRow);
    locationLayout->setContentsMargins(0, 0, 0, 0);
    locationLayout->addWidget(edLokalizacja, 1);
    locationLayout->addWidget(btnPrzegladaj);
    addField(form, pnlZaawansowane, QStringLiteral("Lokalizacja pliku bazy (FDB)"), edLokalizacja,
             locationRow);
    edUzytkownik = NewLineEdit(pnlZaawansowane, "edUzytkownik");
    edUzytkownik->setText(QStringLiteral("SYSDBA"));
    addField(form, pnlZaawansowane, QStringLiteral("Nazwa użytkownika"), edUzytkownik);
    edHaslo = NewLineEdit(pnlZaawansowane, "edHaslo");
    edHaslo->setEchoMode(QLineEdit::Password);
    edHaslo->setText(TDM::instance()->DefaultPassword());
    addField(form, pnlZaawansowane, QStringLiteral("Hasło"), edHaslo);
    pnlZaawansowane->hide();
    layout->addWidget(pnlZaawansowane);
    layout->addStretch();
    return page;
}

QWidget* TKreatorUstawienF::BuildOperators() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pgUzytkownicy"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(textLabel(
        page, QStringLiteral("Baza danych nie ma jeszcze użytkowników programu. Podaj nazwę "
                             "administratora i, jeśli chcesz, nazwy innych użytkowników. Wszyscy "
                             "zaczynają z pustym hasłem, które każdy może potem zmienić.")));
    auto* form = new QFormLayout;
    edAdministrator = NewLineEdit(page, "edAdministrator", 30);
    edAdministrator->setText(QStringLiteral("Administrator"));
    addField(form, page, QStringLiteral("Nazwa administratora"), edAdministrator);
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "edUzytkownik" + QByteArray::number(i + 1);
        edUzytkownicy[i] = NewLineEdit(page, name.constData(), 30);
        addField(form, page, QStringLiteral("Użytkownik %1").arg(i + 1), edUzytkownicy[i]);
    }
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

QWidget* TKreatorUstawienF::BuildFinish() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pgKoniec"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(textLabel(
        page, QStringLiteral("Kreator zebrał wszystkie potrzebne dane. Naciśnij \"Zakończ\", aby "
                             "zapisać ustawienia połączenia i rozpocząć pracę z programem.")));
    chkAktualizacja = new QCheckBox(
        QStringLiteral("Sprawdzaj dostępnść aktualizacji przy starcie programu"), page);
    chkAktualizacja->setObjectName(QStringLiteral("chkAktualizacja"));
    chkAktualizacja->setChecked(true);
    layout->addWidget(chkAktualizacja);
    layout->addWidget(textLabel(
        page, QStringLiteral("Gdy to pole jest zaznaczone, program przy każdym starcie sprawdza, "
                             "czy jest dostępna nowa wersja. To ustawienie można później zmienić "
                             "w konfiguracji programu.")));
    layout->addStretch();
    return page;
}

QString TKreatorUstawienF::DefaultLocation() {
    return QStringLiteral("127.0.0.1:") + TDM::ProgramFolder() + QStringLiteral("tesvan.fdb");
}

void TKreatorUstawienF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (CurrentPage() == 1)
        btnDalej->setFocus();
}

int TKreatorUstawienF::CurrentPage() const {
    return Pages->currentIndex() + 1;
}

void TKreatorUstawienF::GoTo(int page) {
    Pages->setCurrentIndex(page - 1);
    btnWstecz->setEnabled(page > 1);
    btnDalej->setText(page == 4 ? QStringLiteral("Zakończ") : QStringLiteral("Dalej >>"));
    if (page == 1)
        btnDalej->setFocus();
}

void TKreatorUstawienF::Next() {
    switch (CurrentPage()) {
    case 1:
        GoTo(2);
        break;
    case 2:
        if (TestConnection())
            GoTo(m_needsOperators ? 3 : 4);
        break;
    case 3:
        GoTo(4);
        break;
    default:
        Finish();
        break;
    }
}

void TKreatorUstawienF::Back() {
    switch (CurrentPage()) {
    case 2:
        GoTo(1);
        break;
    case 3:
        GoTo(2);
        break;
    case 4:
        GoTo(m_needsOperators ? 3 : 2);
        break;
    default:
        break;
    }
}

void TKreatorUstawienF::reject() {
    // Leaving before the database was tested leaves the program without a database.
    m_outcome = CurrentPage() <= 2 ? Outcome::EndProgram : Outcome::Closed;
    m_decided = true;
    QDialog::reject();
}

void TKreatorUstawienF::ToggleAdvanced() {
    const bool show = pnlZaawansowane->isHidden();
    pnlZaawansowane->setVisible(show);
    btnOpcje->setText(show ? QStringLiteral("Ukryj opcje zaawansowane")
                           : QStringLiteral("Pokaż opcje zaawansowane"));
}

void TKreatorUstawienF::LoadParameters() {
    const QString path =
        ui::openFileName(this, QStringLiteral("Przeglądaj w poszukiwaniu plików z parametrami"),
                         QDir::currentPath(), QStringLiteral("Pliki parametrów (*.inf)"));
    if (path.isEmpty())
        return;
    const ConnectionFileValues values = ReadConnectionFile(path);
    edUzytkownik->setText(values.userName);
    edHaslo->setText(values.password);
    edLokalizacja->setText(values.database);
    if (pnlZaawansowane->isHidden())
        ToggleAdvanced();
}

void TKreatorUstawienF::Browse() {
    QString path = ui::openFileName(
        this, QStringLiteral("Przeglądaj w poszukiwaniu bazy danych"), QDir::currentPath(),
        QStringLiteral("Pliki bazy danych (*.fdb);;Wszytskie pliki(*.*) (*)"));
    if (path.isEmpty())
        return;
    // The default extension, for a name typed without one.
    if (QFileInfo(path).suffix().isEmpty() && !QFileInfo::exists(path) &&
        QFileInfo::exists(path + QStringLiteral(".fdb")))
        path += QStringLiteral(".fdb");
    edLokalizacja->setText(path);
}

bool TKreatorUstawienF::TestConnection() {
    m_location = edLokalizacja->text().isEmpty() ? DefaultLocation() : edLokalizacja->text();
    fb::ConnectionParams params;
    params.database = m_location;
    params.user = edUzytkownik->text();
    params.password = edHaslo->text();
    params.charset = QStringLiteral("WIN1250");
    params.role.clear();

    // The wizard's own connection: the data module's stays as it is until the file is written.
    fb::Connection test;
    test.setParams(params);
    ui::WaitCursor wait;
    int count = 0;
    try {
        test.open();
        {
            fb::Transaction transaction(test);
            count = fb::queryValue(transaction, QStringLiteral("SELECT count(id) FROM km_uzyt"))
                        .toInt();
            transaction.rollback();
        }
        test.close();
    } catch (const std::exception& error) {
        wait.restore();
        try {
            test.close();
        } catch (const std::exception&) {
        }
        ui::platformError(TDM::WizardConnectionErrorText(ErrorText(error)));
        return false;
    }
    m_needsOperators = count <= 0;
    return true;
}

bool TKreatorUstawienF::CreateOperators() {
    QString administrator = edAdministrator->text().trimmed();
    if (administrator.isEmpty()) {
        administrator = QStringLiteral("Administrator");
        edAdministrator->setText(administrator);
    }
    QList<std::pair<QString, bool>> operators{{administrator, true}};
    for (QLineEdit* field : edUzytkownicy)
        if (!field->text().trimmed().isEmpty())
            operators.append({field->text().trimmed(), false});

    // All of them or none: a database left with some of them would skip this page next time.
    TDM& dm = *TDM::instance();
    TWIbQuery* q = dm.ibqUzyt;
    try {
        q->Close();
        q->Open();
        // Every password is kept as a hash, the empty one of a new operator too.
        const QString emptyPassword = PasswordHash::hash(QString());
        for (const auto& [name, isAdministrator] : operators) {
            const int id = dm.NextGenValue(QStringLiteral("GEN_KM_UZYTID"));
            q->Append();
            q->FieldByName(QStringLiteral("ID"))->SetValue(id);
            q->FieldByName(QStringLiteral("UZYTKOWNIK"))->SetValue(name);
            q->FieldByName(QStringLiteral("HASLO"))->SetValue(emptyPassword);
            q->FieldByName(QStringLiteral("ADMINISTRATOR"))
                ->SetValue(isAdministrator ? QStringLiteral("T") : QStringLiteral("N"));
            q->Post();
        }
        dm.Ibt.commitRetaining();
        q->Close();
        return true;
    } catch (const std::exception& error) {
        q->CancelPendingChange();
        q->Close();
        ShowError(QStringLiteral("Błąd zapisu: "), ErrorText(error));
        return false;
    }
}

void TKreatorUstawienF::Finish() {
    TDM& dm = *TDM::instance();
    const QString filePath = TDM::ProgramFolder() + ConnectionFileName;

    // Whatever ends the program from here on, the next start must not find a half-made file.
    auto endProgram = [&](const QString& error) {
        if (!AskYesNo(TDM::ConnectionFailureText(error)))
            QFile::remove(filePath);
        m_outcome = Outcome::EndProgram;
        m_decided = true;
        QDialog::reject();
    };

    dm.ConnectionFileName = ConnectionFileName;
    ConnectionFileValues values;
    values.userName = edUzytkownik->text();
    values.password = edHaslo->text();
    values.lcCtype = QStringLiteral("WIN1250");
    values.sqlRoleName.clear();
    values.database = m_location;
    if (!WriteConnectionFile(filePath, values)) {
        endProgram(QStringLiteral("Nie można zapisać pliku ") + QDir::toNativeSeparators(filePath));
        return;
    }
    // The locations list names connection files, so the default database is listed by its file.
    dm.WriteLocation(QStringLiteral("Baza danych"), ConnectionFileName);

    try {
        dm.CloseConnection();
        dm.OpenConnection();
    } catch (const std::exception& error) {
        endProgram(ErrorText(error));
        return;
    }

    // Without operators nobody could log in: the wizard takes back its file and stays open, so
    // the person can try again or leave it, and the next start runs it again.
    if (m_needsOperators && !CreateOperators()) {
        try {
            dm.CloseConnection();
        } catch (const std::exception&) {
        }
        QFile::remove(filePath);
        GoTo(3);
        return;
    }

    TAppParam updateCheck;
    updateCheck.vc1 = chkAktualizacja->isChecked() ? QStringLiteral("T") : QStringLiteral("N");
    dm.WriteParam(650, updateCheck, KindVc1);

    m_outcome = Outcome::Finished;
    m_decided = true;
    accept();
}

bool TKreatorUstawienF::Run(QWidget* owner) {
    TKreatorUstawienF wizard(owner);
    ui::execModal(wizard);
    // Closed without its buttons: as "Anuluj" on the page it was on.
    if (!wizard.m_decided)
        wizard.reject();
    return wizard.m_outcome != Outcome::EndProgram;
}
