#pragma once

#include "store/AppParam.h"
#include "store/ConnectionFile.h"
#include "store/DocContext.h"
#include "store/WIbQuery.h"

#include <QColor>
#include <QDate>
#include <QObject>

#include <functional>

class QAbstractItemView;
class QComboBox;

// The data module: the one connection and its default transaction, the shared queries, the
// program-wide state and the small services every window uses.
class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    // The one instance, created by main (or by a test).
    static TDM* instance();

    // Connection and transaction.
    fb::Connection DB;
    fb::Transaction Ibt{DB};

    // Shared queries.
    TWIbQuery* Qparm = nullptr;
    TWIbQuery* Qr = nullptr;
    TWIbQuery* ibqQr = nullptr;
    TWIbQuery* ibqUzyt = nullptr;
    TWIbQuery* ibqsvat = nullptr;
    TWupdateSQL* ibqUzytUpdate = nullptr;

    // Creates a query on the shared connection and transaction.
    TWIbQuery* NewQuery(QObject* owner, const QString& name = {});

    // Program folder: the executable's folder unless "--home DIR" or TAVO_HOME name another.
    // Always ends with a slash.
    static QString ProgramFolder();
    static void SetProgramFolder(const QString& folder);
    static QString ProgramFolderFrom(const QStringList& arguments, const QString& environmentHome,
                                     const QString& executableFolder);

    // Connection file and the connection sequence.
    QString ConnectionFileName;  // empty means "database.inf"
    QString ConnectionFilePath() const;
    // Refreshes the parameters from the connection file (when it exists) and opens.
    void OpenConnection();
    // Commits what the default transaction holds, then closes the queries and the connection.
    void CloseConnection();
    // The way out when the program is told to end: rolls back what the default transaction
    // holds and detaches, never failing.
    void AbandonConnection() noexcept;
    bool Connected() const { return DB.isOpen(); }
    // Rolls back (with retaining) what the default transaction holds unsaved; true when there
    // was a transaction to roll back. The program's safety net calls it after a failure that
    // no window handled, so a broken step leaves nothing half-saved.
    bool RollBackPending();
    // The connection part of the login: false when the connection failed and the program is to
    // end (the question was asked and answered), or when the setup wizard ended it.
    bool PrepareLoginConnection();
    // Runs the setup wizard when there is no connection file; set by the application. Returns
    // false when the person chose to end the program in the wizard.
    std::function<bool()> RunSetupWizard;
    static QString ConnectionFailureText(const QString& error);  // resource 65014
    static QString WizardConnectionErrorText(const QString& error);  // resource 65016
    // The database password used when the connection file gives none (a local setting).
    QString DefaultPassword() const;

    // Program-wide state.
    QDate WorkingDate() const { return m_workingDate; }
    void SetWorkingDate(const QDateTime& date);
    void SetWorkingDate(const QDate& date) { SetWorkingDate(date.startOfDay()); }
    QString CurrentYearText;
    QString CurrentMonthText;
    QDateTime ReportFrom;
    QDateTime ReportTo;
    int OperatorId = 0;
    QString OperatorName;
    bool OperatorIsAdmin = false;
    QString DatabaseName;
    QString DatabaseLabel;
    TSellerData SellerData;
    TCurrentDoc CurrentDoc;
    int CurrentWarehouseId = 0;
    QString LastSearchText;
    TAppParam ScratchParam;
    QColor OddRowColor = Qt::white;
    QColor EvenRowColor;

    // Services.
    int NextGenValue(const QString& generator);
    void LoadSellerData();
    void ResetDocContext();
    // The database in use: its name kept and shown in the status bar's second panel.
    void ShowDatabaseName(const QString& name);
    bool LoadDocDef(int id);
    QString ReadTemplate(const QString& klasa, int id);
    void FillPeriodCombos(QComboBox* years, QComboBox* months) const;
    QStringList PeriodYears() const;
    static QStringList PeriodMonths();
    std::pair<QDate, QDate> WorkingMonthRange() const;
    // The fiscal letter of the first row of ibqsvat with the rate and flags; a space when no
    // row has them or the row has no letter.
    QString FiscalVatLetter(const QString& zw, const QString& np, double rate) const;
    // Whether ibqsvat has a row with the rate and flags; the query then stands on the first.
    bool HasVatRate(const QString& zw, const QString& np, double rate) const;
    void RememberGridColumn(const QAbstractItemView* grid);
    void RestoreGridColumn(QAbstractItemView* grid) const;
    void SetEnterLock();
    QDateTime EnterLockMoment() const { return m_enterLock; }

    static double RoundValue(int digits, double x);
    static double RoundHalfAway(int digits, double x);
    static double GrossFromNet(double rate, double net);
    static double NetFromGross(double rate, double gross);
    static QString CollapseSpaces(const QString& text);

    // Configuration store.
    TAppParam ReadParam(int id);
    bool WriteParam(int id, const TAppParam& value, int kind);
    QString LocalSettingsPath() const;
    void SetLocalSettingsPath(const QString& path) { m_localSettingsPath = path; }
    // A file that is there but cannot be read gives the empty record, and its reason in
    // `error` when one is given (a missing file is no error).
    TAppParam ReadLocalParam(const QString& name, QString* error = nullptr) const;
    // The file is written whole or not at all; a failure is shown ("Błąd zapisu: " and the
    // file) and gives false. Several settings go into one write of the file.
    struct LocalParam {
        QString name;
        TAppParam value;
        int kind = KindVc;
    };
    bool WriteLocalParams(const QVector<LocalParam>& params) const;
    bool WriteLocalParam(const QString& name, const TAppParam& value, int kind) const {
        return WriteLocalParams({{name, value, kind}});
    }

    // Database locations ("dblok.ini"): label → connection file name.
    struct Location {
        QString label;
        QString connectionFile;
    };
    QVector<Location> ReadLocations() const;
    void WriteLocation(const QString& label, const QString& connectionFile) const;

Q_SIGNALS:
    // Panels 1 to 4 of the main window's status bar.
    void StatusPanelChanged(int panel, const QString& text);

private:
    QDate m_workingDate;
    QDateTime m_enterLock;
    int m_rememberedColumn = 0;
    QString m_localSettingsPath;
};

// The text of an error caught from the database or a dataset, as the operator should see it.
QString ErrorText(const std::exception& error);
