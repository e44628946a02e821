#pragma once

#include "lists/ColumnPattern.h"
#include "lists/DialogTemplate.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

#include <optional>

class Dataset;
class DatasetModel;
class QAction;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TWIbQuery;

// "Konfiguracja wzoru wydruku": which columns of a report a user printout prints, in which order
// and format, with patterns saved by name per report in km_druk.
class TKolF : public TDialogTemplateF {
    Q_OBJECT
public:
    TKolF(QWidget* owner, Dataset* dataset, const QString& classKey);

    QPlainTextEdit* Podglad = nullptr;
    QListWidget* lbDrukowac = nullptr;
    QListWidget* lbPominac = nullptr;
    QPushButton* btnPrzenies = nullptr;
    QPushButton* btnFormat = nullptr;
    QTableView* gridWzory = nullptr;
    QPushButton* btnZapamietaj = nullptr;
    QPushButton* btnPopraw = nullptr;
    QPushButton* btnUsun = nullptr;
    QAction* Del = nullptr;
    QAction* Format = nullptr;
    TWIbQuery* qWzory = nullptr;

    // The class under which the patterns are kept: upper case, at most 30 characters.
    QString ClassKey() const { return m_classKey; }
    QStringList Printed() const;
    void SetPrinted(const QStringList& printed);  // and rebuilds "Pominąć"
    // What OK hands to the report viewer.
    columns::TableLines Result() const { return columns::Compose(Printed()); }

    // The buttons' behaviour, callable by tests.
    void MoveSelected();
    void FormatSelected();
    void SaveNew();
    void ChangeCurrent();
    void DeleteCurrent();
    void LoadCurrentPattern();

protected:
    void Activated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Recompose();
    void OpenPatterns(int locateId);
    // The name of a pattern, asked with the patterns list kept where it is; nothing when cancelled.
    std::optional<QString> AskName(const QString& current);
    // Runs the statement on the pattern table and commits; a refusal is shown and rolled back.
    void WriteAndCommit(const QString& statement, const QHash<QString, QVariant>& params);
    // Inserts or updates the pattern with the printed columns, then lists the patterns again
    // positioned on it.
    void SavePattern(int id, const QString& name, bool isNew);
    int CurrentPatternId() const;

    QPointer<Dataset> m_dataset;
    QString m_classKey;
    DatasetModel* m_model = nullptr;
    bool m_activated = false;
    bool m_naming = false;
    int m_dragFrom = -1;
};
