#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <functional>

class Dataset;
class DatasetModel;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QTableView;
class QToolBar;
class TFiltrF;
class TWIbQuery;

// "Raport": the one window every report is shown in. The report's dialog hands it a query, a
// heading, a key for its user printouts and the procedures it offers (sum, standard printout,
// information entries); the viewer adds sorting, searching, filtering, user printouts and a
// selection mode in which it serves as a chooser.
class TRaportF : public QDialog {
    Q_OBJECT
public:
    using SumProcedure =
        std::function<void(Dataset& report, const QString& caption, const QString& filterDescription)>;
    using PrintProcedure = std::function<void(Dataset& report, const QString& heading)>;
    using InfoProcedure =
        std::function<void(Dataset& report, const QString& caption, const QString& heading)>;

    explicit TRaportF(QWidget* owner = nullptr);
    ~TRaportF() override;

    // The caller's query; the viewer may change its SQL text (filter, sort) and closes it when
    // the viewer goes.
    void SetReportQuery(TWIbQuery* query);
    TWIbQuery* ReportQuery() const;
    QString Heading;
    QString ReportKey;
    void SetSumProcedure(SumProcedure procedure);
    void SetStandardPrintout(PrintProcedure procedure);
    // An entry of the information panel; a caption already listed is not added again.
    void AddInformation(const QString& caption, InfoProcedure procedure);
    void SetSelectionMode(bool on);
    bool SelectionMode() const { return m_selectionMode; }
    // A remark shown under the grid (empty: none), such as rows a report could not place.
    void SetNote(const QString& note);

    QString FilterDescription() const { return m_filterDescription; }
    // "Tavo" + the opener's name + the report key: the class of its user printout patterns.
    QString LayoutKey() const;
    const QString& SortDirection() const { return m_sortDirection; }

    QLabel* lblNaglowek = nullptr;
    QLabel* lblFiltr = nullptr;
    QLabel* lblUwagi = nullptr;
    QTableView* Grid = nullptr;
    DatasetModel* DSRaport = nullptr;
    QListWidget* lbInfo = nullptr;
    TFiltrF* Filtr = nullptr;
    QMenuBar* MainMenu = nullptr;
    QToolBar* ToolBar = nullptr;

    QAction* actZakoncz = nullptr;
    QAction* actSortuj = nullptr;
    QAction* actFiltr = nullptr;
    QAction* actSzukajfrg = nullptr;
    QAction* actSzukajfrgcd = nullptr;
    QAction* actWydrukUzytkownika = nullptr;
    QAction* actWydrukStandardowy = nullptr;
    QAction* actInfo = nullptr;
    QAction* actSuma = nullptr;
    QAction* actWybierz = nullptr;

    // The actions' behaviour, callable by tests.
    void RunQuery();
    void Sort();
    void Filter();
    void ToggleInformation();
    void RunInformation(int index);
    void Sum();
    void StandardPrintout();
    void UserPrintout();
    void Choose();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildActions();
    void BuildLayout();
    void Activated();
    void UpdateActions();

    QPointer<TWIbQuery> m_query;
    QStringList m_reportSql;  // the report's own statement, with the current sort
    QString m_filterDescription;
    QString m_sortDirection;
    SumProcedure m_sum;
    PrintProcedure m_standardPrintout;
    struct Information {
        QString caption;
        InfoProcedure procedure;
    };
    QVector<Information> m_information;
    bool m_selectionMode = false;
    bool m_activated = false;
};

class QWidget;
class TDrukR;
struct PrintSettings;
namespace reports {
// The text window of report sums: the first `headingLines` lines bold, then the others.
void ShowTextLines(QWidget* owner, const QString& caption, const QStringList& lines, int headingLines);
// A report printout: asks for the copies, lets `prepare` set the engine up with the current
// print settings, composes the printout and prints it once per copy.
void PrintCopies(QWidget* owner, const std::function<void(TDrukR&, const PrintSettings&)>& prepare);
} // namespace reports
