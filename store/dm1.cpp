#include "store/dm1.h"

#include "data/Formats.h"
#include "store/IniFile.h"
#include "store/fb/Statement.h"
#include "ui/Application.h"
#include "ui/Interaction.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>

#include <cmath>
#include <exception>

namespace {

TDM* g_instance = nullptr;
QString g_programFolder;

QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Whether the default transaction holds work on an open connection.
bool hasPendingTransaction(const TDM& dm) {
    return dm.DB.isOpen() && dm.Ibt.isActive();
}

// Closes every query of the module, then the connection.
void closeQueriesAndDetach(TDM& dm) {
    const auto queries = dm.findChildren<TWIbQuery*>();
    for (TWIbQuery* query : queries)
        query->Close();
    dm.DB.close();
}

} // namespace

QString ErrorText(const std::exception& error) {
    if (const auto* db = dynamic_cast<const fb::Error*>(&error))
        return db->message();
    return QString::fromUtf8(error.what());
}

TDM::TDM(QObject* parent) : QObject(parent) {
    g_instance = this;
    const QDateTime now = QDateTime::currentDateTime();
    m_workingDate = now.date();
    ReportFrom = QDate(now.date().year(), 1, 1).startOfDay();
    ReportTo = now;
    // clInfoBk: the tooltip background, where there is a screen to ask.
    EvenRowColor = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                       ? QGuiApplication::palette().color(QPalette::ToolTipBase)
                       : QColor(0xFF, 0xFF, 0xE1);

    Qparm = NewQuery(this, QStringLiteral("Qparm"));
    Qr = NewQuery(this, QStringLiteral("Qr"));
    ibqQr = NewQuery(this, QStringLiteral("ibqQr"));
    ibqUzyt = NewQuery(this, QStringLiteral("ibqUzyt"));
    ibqUzyt->AddSqlLine(QStringLiteral("select * from km_uzyt "));
    ibqUzyt->AddSqlLine(QStringLiteral("where id>0"));
    ibqUzyt->AddSqlLine(QStringLiteral("order by uzytkownik"));
    ibqUzytUpdate = new TWupdateSQL(this);
    ibqUzytUpdate->DeleteSQL = {QStringLiteral("delete from km_uzyt"), QStringLiteral("where"),
                                QStringLiteral("  ID = :OLD_ID")};
    ibqUzytUpdate->RefreshSQL = {QStringLiteral("Select "),      QStringLiteral("  ID,"),
                                 QStringLiteral("  HASLO,"),     QStringLiteral("  UZYTKOWNIK,"),
                                 QStringLiteral("  ADMINISTRATOR"), QStringLiteral("from km_uzyt "),
                                 QStringLiteral("where"),        QStringLiteral("  ID = :ID")};
    ibqUzytUpdate->ModifySQL = {QStringLiteral("update km_uzyt"),       QStringLiteral("set"),
                                QStringLiteral("  ID = :ID,"),          QStringLiteral("  HASLO = :HASLO,"),
                                QStringLiteral("  UZYTKOWNIK = :UZYTKOWNIK,"),
                                QStringLiteral("  ADMINISTRATOR = :ADMINISTRATOR"),
                                QStringLiteral("where"),                QStringLiteral("  ID = :OLD_ID")};
    ibqUzytUpdate->InsertSQL = {QStringLiteral("insert into km_uzyt"),
                                QStringLiteral("  (ID, HASLO, UZYTKOWNIK, ADMINISTRATOR)"),
                                QStringLiteral("values"),
                                QStringLiteral("  (:ID, :HASLO, :UZYTKOWNIK, :ADMINISTRATOR)")};
    ibqUzyt->SetUpdateObject(ibqUzytUpdate);
    ibqsvat = NewQuery(this, QStringLiteral("ibqsvat"));
    ibqsvat->AddSqlLine(QStringLiteral("select * from km_svat "));
    ResetDocContext();
    ui::setFailureHandling({&ErrorText, [this] { return RollBackPending(); }});
}

TDM::~TDM() {
    // Queries give back their statements before the connection goes.
    const auto queries = findChildren<TWIbQuery*>();
    for (TWIbQuery* query : queries)
        query->Close();
    try {
        CloseConnection();
    } catch (const std::exception&) {
    }
    if (g_instance == this) {
        g_instance = nullptr;
        ui::setFailureHandling({});
    }
}

TDM* TDM::instance() {
    return g_instance;
}

TWIbQuery* TDM::NewQuery(QObject* owner, const QString& name) {
    auto* query = new TWIbQuery(DB, Ibt, owner);
    if (!name.isEmpty())
        query->SetName(name);
    return query;
}

// ---- Program folder and connection ----

QString TDM::ProgramFolderFrom(const QStringList& arguments, const QString& environmentHome,
                               const QString& executableFolder) {
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--home") && i + 1 < arguments.size())
            return withSlash(QDir(arguments[i + 1]).absolutePath());
        if (arguments[i].startsWith(QLatin1String("--home=")))
            return withSlash(QDir(arguments[i].mid(7)).absolutePath());
    }
    if (!environmentHome.isEmpty())
        return withSlash(QDir(environmentHome).absolutePath());
    return withSlash(executableFolder);
}

QString TDM::ProgramFolder() {
    if (g_programFolder.isEmpty()) {
        const QString exeFolder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                               : QDir::currentPath();
        const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
        g_programFolder = ProgramFolderFrom(args, qEnvironmentVariable("TAVO_HOME"), exeFolder);
    }
    return g_programFolder;
}

void TDM::SetProgramFolder(const QString& folder) {
    g_programFolder = folder.isEmpty() ? QString() : withSlash(folder);
}

QString TDM::ConnectionFilePath() const {
    const QString name = ConnectionFileName.isEmpty() ? QStringLiteral("database.inf") : ConnectionFileName;
    return ProgramFolder() + name;
}

QString TDM::LocalSettingsPath() const {
    if (!m_localSettingsPath.isEmpty())
        return m_localSettingsPath;
    // The program's own settings file; the tools that work beside it read the same one.
    return ProgramFolder() + QStringLiteral("tavol.ini");
}

QString TDM::DefaultPassword() const {
    IniFile ini(LocalSettingsPath());
    ini.load();
    return ini.value(QStringLiteral("DEFAULTS"), QStringLiteral("password"));
}

void TDM::OpenConnection() {
    if (DB.isOpen())
        return;
    if (ConnectionFileName.isEmpty())
        ConnectionFileName = QStringLiteral("database.inf");
    const QString path = ConnectionFilePath();
    fb::ConnectionParams params = DB.params();
    if (QFileInfo::exists(path)) {
        params = ConnectionParamsFrom(ReadConnectionFile(path), ProgramFolder(), DefaultPassword());
    } else if (params.database.isEmpty()) {
        // The built-in parameters: the default database of the program folder.
        params = ConnectionParamsFrom({}, ProgramFolder(), DefaultPassword());
    }
    DB.setParams(params);
    DB.open();
}

bool TDM::RollBackPending() {
    if (!hasPendingTransaction(*this))
        return false;
    Ibt.rollbackRetaining();
    return true;
}

void TDM::CloseConnection() {
    // The transaction's default ending is a commit: what a window posted is never lost on the
    // way out. A failed commit is passed on once the connection is closed.
    std::exception_ptr commitFailure;
    if (hasPendingTransaction(*this)) {
        try {
            Ibt.commitRetaining();
        } catch (...) {
            commitFailure = std::current_exception();
        }
    }
    closeQueriesAndDetach(*this);
    if (commitFailure)
        std::rethrow_exception(commitFailure);
}

void TDM::AbandonConnection() noexcept {
    try {
        if (hasPendingTransaction(*this))
            Ibt.rollback();
    } catch (...) {
    }
    try {
        closeQueriesAndDetach(*this);
    } catch (...) {
    }
}

QString TDM::ConnectionFailureText(const QString& error) {
    return QStringList{QStringLiteral("Wystąpił błąd podczas próby połączenia z bazą danych:"), error,
                       QString(),
                       QStringLiteral("Naciśnij \"NIE\", aby wyświetlić kreator konfiguracji podczas "
                                      "następnego uruchomienia programu."),
                       QStringLiteral("Naciśnij \"TAK\", aby zamknąć program bez podejmowania dalszych akcji.")}
        .join(QLatin1Char('\r'));
}

QString TDM::WizardConnectionErrorText(const QString& error) {
    return QStringLiteral("Wystąpił błąd połączenia z bazą danych. Należy sprawdzić parametry połączenia "
                          "oraz fakat, czy serwer jest uruchomiony.") +
           QLatin1Char('\r') + QLatin1Char('\r') + error;
}

bool TDM::PrepareLoginConnection() {
    Q_EMIT StatusPanelChanged(1, QStringLiteral("Baza niepodłączona"));
    Q_EMIT StatusPanelChanged(2, QStringLiteral("Użytkownik niezalogowany"));
    if (ConnectionFileName.isEmpty())
        ConnectionFileName = QStringLiteral("database.inf");
    auto failed = [this](const std::exception& error) {
        const bool closeOnly = AskYesNo(ConnectionFailureText(ErrorText(error)));
        if (!closeOnly && ConnectionFileName == QLatin1String("database.inf"))
            QFile::remove(ProgramFolder() + QStringLiteral("database.inf"));
        return false;
    };
    try {
        if (QFileInfo::exists(ConnectionFilePath())) {
            CloseConnection();
            OpenConnection();
            CloseConnection();
        } else if (RunSetupWizard && !RunSetupWizard()) {
            return false;
        }
    } catch (const std::exception& error) {
        return failed(error);
    }
    try {
        CloseConnection();
        OpenConnection();
    } catch (const std::exception& error) {
        return failed(error);
    }
    return true;
}

// ---- Working date and state ----

void TDM::SetWorkingDate(const QDateTime& date) {
    m_workingDate = date.date();
    CurrentYearText = QString::number(m_workingDate.year());
    CurrentMonthText = QStringLiteral("%1").arg(m_workingDate.month(), 2, 10, QLatin1Char('0'));
    Q_EMIT StatusPanelChanged(3, Formats::DateToStr(m_workingDate));
}

void TDM::ResetDocContext() {
    CurrentDoc.DocId = 0;
    CurrentDoc.CorrectedDocId = 0;
    CurrentDoc.DocTypeId = 0;
    CurrentDoc.CustomerId = 0;
    CurrentDoc.PayerId = 0;
    CurrentDoc.IssuerId = 0;
    CurrentDoc.TemplateId = 0;
    CurrentDoc.DocTypePrefix.clear();
    CurrentDoc.DocSuffix.clear();
    CurrentDoc.DocTypeName.clear();
    CurrentDoc.DocKind.clear();
    CurrentDoc.DocNumber.clear();
    CurrentDoc.CustomerName.clear();
    CurrentDoc.CorrectionNote.clear();
    CurrentDoc.PriceLevel = 1;
    CurrentDoc.Currency = QStringLiteral("PLN");
}

void TDM::ShowDatabaseName(const QString& name) {
    DatabaseName = name;
    Q_EMIT StatusPanelChanged(1, DatabaseLabel + QLatin1Char(' ') + name);
}

int TDM::NextGenValue(const QString& generator) {
    // A statement, not the scratch dataset: closing the transaction's last open dataset ends
    // it by rollback, which would take back whatever the caller inserted before asking for
    // the next id.
    return fb::queryValue(Ibt, QStringLiteral("SELECT GEN_ID(%1, 1)FROM RDB$DATABASE").arg(generator))
        .toInt();
}

void TDM::LoadSellerData() {
    auto vc = [this](int id) { return ReadParam(id).vc; };
    SellerData.ShortName = vc(411);
    SellerData.FullName = vc(412);
    SellerData.NameContinued = vc(416);
    SellerData.Street = vc(432);
    SellerData.HouseNumber = vc(433);
    SellerData.FlatNumber = vc(434);
    SellerData.PostCode = vc(435);
    SellerData.City = vc(436);
    SellerData.Province = vc(437);
    SellerData.District = vc(438);
    SellerData.Commune = vc(439);
    SellerData.PostOffice = vc(440);
    SellerData.BankAccount = vc(444);
    SellerData.TaxPrefix = vc(417).trimmed();
    SellerData.TaxNumber = vc(413);
    SellerData.FullTaxNumber = SellerData.TaxPrefix + SellerData.TaxNumber;
    SellerData.StatisticalNumber = vc(414);
    SellerData.VatPayer = ReadParam(415).vc1;
}

bool TDM::LoadDocDef(int id) {
    try {
        Qr->Close();
        Qr->ClearSql();
        Qr->AddSqlLine(QStringLiteral("select * from km_dfdo where id=") + QString::number(id));
        Qr->Open();
        if (Qr->IsEmpty())
            throw DatasetError(QStringLiteral("Błąd zapytania SQL: "));
        CurrentDoc.DocTypeId = Qr->FieldByName(QStringLiteral("ID"))->AsInteger();
        CurrentDoc.DocTypePrefix = Qr->FieldByName(QStringLiteral("PREFIKS"))->AsString();
        CurrentDoc.DocTypeName = Qr->FieldByName(QStringLiteral("NAZWA"))->AsString();
        CurrentDoc.DocKind = Qr->FieldByName(QStringLiteral("RODZAJ"))->AsString();
        CurrentDoc.TemplateId = Qr->FieldByName(QStringLiteral("KMDRUK_ID"))->AsInteger();
        // Set with the kind, so that a printout that never showed the header cannot print an
        // invoice as the correction loaded before it.
        CurrentDoc.IsCorrection = CurrentDoc.DocKind.contains(QLatin1Char('K'));
        Qr->Close();
        return true;
    } catch (const std::exception&) {
        Qr->Close();
        ShowError(QStringLiteral("Błąd w trakcie wyboru dokumentu"));
        return false;
    }
}

QString TDM::ReadTemplate(const QString& klasa, int id) {
    QString result;
    try {
        Qr->Close();
        Qr->ClearSql();
        Qr->AddSqlLine(QStringLiteral("select * from km_druk where (id=:ID) and  (klasa=:TYP)"));
        Qr->SetParam(QStringLiteral("TYP"), klasa);
        Qr->SetParam(QStringLiteral("ID"), id);
        Qr->Open();
        if (!Qr->IsEmpty())
            result = Qr->FieldByName(QStringLiteral("Tresc"))->AsString();
        Qr->Close();
    } catch (const std::exception& error) {
        Qr->Close();
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(error));
    }
    return result;
}

QStringList TDM::PeriodYears() const {
    QStringList years{QStringLiteral("<Wszystkie>")};
    // The list reaches at least the year after the working date, so the current year is
    // always there to be selected.
    const int last = std::max(2025, m_workingDate.year() + 1);
    for (int year = 2005; year <= last; ++year)
        years << QString::number(year);
    return years;
}

QStringList TDM::PeriodMonths() {
    return {QStringLiteral("<Wszystkie>"),       QStringLiteral("01 - styczeń"),
            QStringLiteral("02 - luty"),         QStringLiteral("03 - marzec"),
            QStringLiteral("04 - kwiecień"),     QStringLiteral("05 - maj"),
            QStringLiteral("06 - czerwiec"),     QStringLiteral("07 - lipiec"),
            QStringLiteral("08 - sierpień"),     QStringLiteral("09 - wrzesień"),
            QStringLiteral("10 - październik"), QStringLiteral("11 - listopad"),
            QStringLiteral("12 - grudzień")};
}

void TDM::FillPeriodCombos(QComboBox* years, QComboBox* months) const {
    years->clear();
    years->addItems(PeriodYears());
    months->clear();
    months->addItems(PeriodMonths());
    months->setCurrentIndex(0);
    for (int i = 0; i < years->count(); ++i)
        if (years->itemText(i).trimmed() == CurrentYearText)
            years->setCurrentIndex(i);
    for (int i = 0; i < months->count(); ++i)
        if (months->itemText(i).left(2) == CurrentMonthText)
            months->setCurrentIndex(i);
}

std::pair<QDate, QDate> TDM::WorkingMonthRange() const {
    const QDate first(m_workingDate.year(), m_workingDate.month(), 1);
    QDate last = first;
    for (int step = 0; step < 35; ++step) {
        const QDate next = last.addDays(1);
        if (next.month() != first.month())
            break;
        last = next;
    }
    return {first, last};
}

bool TDM::HasVatRate(const QString& zw, const QString& np, double rate) const {
    if (!ibqsvat->Active())
        return false;
    for (ibqsvat->First(); !ibqsvat->Eof(); ibqsvat->Next())
        if (ibqsvat->FieldByName(QStringLiteral("STAWKA"))->AsFloat() == rate &&
            ibqsvat->FieldByName(QStringLiteral("ZW"))->AsString().trimmed() == zw.trimmed() &&
            ibqsvat->FieldByName(QStringLiteral("NP"))->AsString().trimmed() == np.trimmed())
            return true;
    return false;
}

QString TDM::FiscalVatLetter(const QString& zw, const QString& np, double rate) const {
    if (!HasVatRate(zw, np, rate))
        return QStringLiteral(" ");
    const QString fisk = ibqsvat->FieldByName(QStringLiteral("FISK"))->AsString();
    // A rate without a letter has nothing to give the printer.
    return fisk.isEmpty() ? QStringLiteral(" ") : fisk.left(1);
}

void TDM::RememberGridColumn(const QAbstractItemView* grid) {
    m_rememberedColumn = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
}

void TDM::RestoreGridColumn(QAbstractItemView* grid) const {
    if (m_rememberedColumn < 0 || !grid->model())
        return;
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    const QModelIndex index = grid->model()->index(row, m_rememberedColumn);
    if (index.isValid())
        grid->setCurrentIndex(index);
}

void TDM::SetEnterLock() {
    m_enterLock = QDateTime::currentDateTime().addSecs(1);
}

// ---- Rounding and prices ----

double TDM::RoundValue(int digits, double x) {
    long double p = 1;
    for (int i = 0; i < digits; ++i)
        p *= 10;
    const long double b = static_cast<long double>(x) * p + 0.000000001L;
    const long double t = std::trunc(b);
    long double result;
    if (b > 0)
        result = (b - t >= 0.499L) ? (t + 1) / p : t / p;
    else
        result = (b - t <= -0.499L) ? (t - 1) / p : t / p;
    return static_cast<double>(result);
}

double TDM::RoundHalfAway(int digits, double x) {
    double p = 1;
    for (int i = 0; i < digits; ++i)
        p *= 10;
    double c = x * p;
    if (x > 0) {
        c += 0.000000001;
        const double t = std::trunc(c);
        return (c - t >= 0.5) ? (t + 1) / p : t / p;
    }
    c -= 0.000000001;
    const double t = std::trunc(c);
    return (c - t <= -0.5) ? (t - 1) / p : t / p;
}

double TDM::GrossFromNet(double rate, double net) {
    const double value = rate > 0 ? net * (rate / 100 + 1) : net;
    return RoundValue(2, value);
}

double TDM::NetFromGross(double rate, double gross) {
    const double value = rate > 0 ? gross / (rate / 100 + 1) : gross;
    return RoundValue(2, value);
}

QString TDM::CollapseSpaces(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))
            continue;
        out += c;
    }
    return out;
}

// ---- Configuration store ----

TAppParam TDM::ReadParam(int id) {
    TAppParam result;
    Qparm->Close();
    Qparm->ClearSql();
    Qparm->AddSqlLine(QStringLiteral("select * from km_conf where id=") + QString::number(id));
    Qparm->Open();
    if (!Qparm->IsEmpty()) {
        result.id = Qparm->FieldByName(QStringLiteral("ID"))->AsInteger();
        result.vi = Qparm->FieldByName(QStringLiteral("VI"))->AsInteger();
        result.vc = Qparm->FieldByName(QStringLiteral("VC"))->AsString();
        result.vc1 = Qparm->FieldByName(QStringLiteral("VC1"))->AsString();
        result.vfloat = Qparm->FieldByName(QStringLiteral("VFLOAT"))->AsFloat();
        result.cfg = Qparm->FieldByName(QStringLiteral("CFG"))->AsString();
    }
    Qparm->Close();
    return result;
}

bool TDM::WriteParam(int id, const TAppParam& value, int kind) {
    static const char* const columns[] = {"vi", "vc", "vc1", "vfloat", "vdat", "cfg"};
    if (kind < KindVi || kind > KindCfg)
        return false;
    Qparm->Close();
    try {
        ibqQr->Close();
        ibqQr->ClearSql();
        ibqQr->AddSqlLine(QStringLiteral("select id from km_conf where id=") + QString::number(id));
        ibqQr->Open();
        const bool missing = ibqQr->IsEmpty();
        ibqQr->Close();

        const QString column = QString::fromLatin1(columns[kind]);
        Qparm->ClearSql();
        if (missing) {
            Qparm->AddSqlLine(QStringLiteral("insert into km_conf "));
            Qparm->AddSqlLine(QStringLiteral(" (id, %1) values (%2,:VALUE)").arg(column).arg(id));
        } else {
            Qparm->AddSqlLine(QStringLiteral("update km_conf set "));
            Qparm->AddSqlLine(QStringLiteral(" %1=:VALUE").arg(column));
            Qparm->AddSqlLine(QStringLiteral(" where id=") + QString::number(id));
        }
        // The value is bound, never written into the statement: any text is stored as typed.
        QVariant bound;
        switch (kind) {
        case KindVi: bound = value.vi; break;
        case KindVc: bound = value.vc; break;
        case KindVc1: bound = value.vc1; break;
        case KindVfloat: bound = value.vfloat; break;
        case KindVdat: bound = value.vdat.isValid() ? QVariant(value.vdat) : QVariant(); break;
        default: bound = value.cfg; break;
        }
        Qparm->SetParam(QStringLiteral("VALUE"), bound);
        Qparm->ExecSQL();
        Ibt.commitRetaining();
        Qparm->Close();
        return true;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("Błąd zapisu: ") + QStringLiteral(" Parametry"), ErrorText(error));
        try {
            Ibt.rollbackRetaining();
        } catch (const std::exception&) {
        }
        Qparm->Close();
        return false;
    }
}

TAppParam TDM::ReadLocalParam(const QString& name, QString* error) const {
    IniFile ini(LocalSettingsPath());
    if (!ini.load() && error)
        *error = ini.errorString();
    const QString section = name.toUpper();
    TAppParam result;
    bool ok = false;
    const int vi = ini.value(section, QStringLiteral("vi")).trimmed().toInt(&ok);
    result.vi = ok ? vi : 0;
    result.vc = ini.value(section, QStringLiteral("vc"));
    result.vc1 = ini.value(section, QStringLiteral("vc1"));
    double f = 0;
    result.vfloat = Formats::TryStrToFloat(ini.value(section, QStringLiteral("vfloat")), &f) ? f : 0.0;
    const QDate d = Formats::StrToDate(ini.value(section, QStringLiteral("vdat")));
    result.vdat = d.isValid() ? d.startOfDay() : QDateTime();
    result.cfg = ini.value(section, QStringLiteral("vcfg"));
    return result;
}

bool TDM::WriteLocalParams(const QVector<LocalParam>& params) const {
    IniFile ini(LocalSettingsPath());
    if (ini.load()) {
        for (const LocalParam& param : params) {
            const QString section = param.name.toUpper();
            const TAppParam& value = param.value;
            switch (param.kind) {
            case KindVi:
                ini.setValue(section, QStringLiteral("vi"), QString::number(value.vi));
                break;
            case KindVc:
                ini.setValue(section, QStringLiteral("vc"), value.vc);
                break;
            case KindVc1:
                ini.setValue(section, QStringLiteral("vc1"), value.vc1);
                break;
            case KindVfloat:
                ini.setValue(section, QStringLiteral("vfloat"), Formats::FloatToStr(value.vfloat));
                break;
            case KindVdat:
                ini.setValue(section, QStringLiteral("vdat"),
                             Formats::DateToStr(value.vdat.date()));
                break;
            case KindCfg:
                ini.setValue(section, QStringLiteral("vcfg"), value.cfg);
                break;
            default:
                break;
            }
        }
        if (ini.save())
            return true;
    }
    ShowError(QStringLiteral("Błąd zapisu: ") + ini.path(), ini.errorString());
    return false;
}

QVector<TDM::Location> TDM::ReadLocations() const {
    IniFile ini(ProgramFolder() + QStringLiteral("dblok.ini"));
    ini.load();
    QVector<Location> result;
    for (const QString& section : ini.sections())
        result.push_back({section, ini.value(section, QStringLiteral("Name"))});
    return result;
}

void TDM::WriteLocation(const QString& label, const QString& connectionFile) const {
    IniFile ini(ProgramFolder() + QStringLiteral("dblok.ini"));
    ini.load();
    ini.setValue(label, QStringLiteral("Name"), connectionFile);
    ini.save();
}
