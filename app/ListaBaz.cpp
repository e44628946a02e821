#include "app/ListaBaz.h"

#include "store/ConnectionFile.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTableWidget>

TListaBazF::TListaBazF(QWidget* owner) : TDialogTemplateF(owner) {
    setObjectName(QStringLiteral("TListaBazF"));
    setWindowTitle(QStringLiteral("Lokalizacje"));

    grdLokalizacje = new QTableWidget(0, 1, this);
    grdLokalizacje->setObjectName(QStringLiteral("grdLokalizacje"));
    grdLokalizacje->setHorizontalHeaderLabels({QStringLiteral("Lokalizacje")});
    grdLokalizacje->horizontalHeader()->setStretchLastSection(true);
    grdLokalizacje->verticalHeader()->hide();
    grdLokalizacje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLokalizacje->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLokalizacje->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLokalizacje->setAccessibleName(QStringLiteral("Lokalizacje"));

    actOK->setText(QStringLiteral("&OK"));
    btnOK->setText(actOK->text());
    connect(grdLokalizacje, &QTableWidget::cellDoubleClicked, actOK, &QAction::trigger);
    Body()->addWidget(grdLokalizacje, 1);
    resize(360, 280);
}

void TListaBazF::Load() {
    const QVector<TDM::Location> locations = TDM::instance()->ReadLocations();
    grdLokalizacje->setRowCount(0);
    if (locations.isEmpty()) {
        grdLokalizacje->setRowCount(1);
        grdLokalizacje->setItem(0, 0, new QTableWidgetItem(QStringLiteral(" ")));
        grdLokalizacje->setCurrentCell(0, 0);
        ShowWarning(QStringLiteral("Brak dostępnych lokalizacji baz danych"));
        grdLokalizacje->hide();
        return;
    }
    grdLokalizacje->setRowCount(locations.size());
    for (int row = 0; row < locations.size(); ++row)
        grdLokalizacje->setItem(row, 0, new QTableWidgetItem(locations[row].label));
    grdLokalizacje->setCurrentCell(0, 0);
    grdLokalizacje->show();
}

void TListaBazF::showEvent(QShowEvent* event) {
    TDialogTemplateF::showEvent(event);
    if (!grdLokalizacje->isHidden())
        grdLokalizacje->setFocus();
}

void TListaBazF::Ok() {
    TDM& dm = *TDM::instance();
    const QTableWidgetItem* item = grdLokalizacje->currentItem();
    const QString label = item ? item->text().trimmed() : QString();
    QString name;
    bool found = false;
    if (!label.isEmpty()) {
        for (const TDM::Location& location : dm.ReadLocations()) {
            // Section names of an INI file are compared without regard to case.
            if (location.label.trimmed().compare(label, Qt::CaseInsensitive) == 0) {
                name = location.connectionFile.trimmed();
                found = true;
                break;
            }
        }
    }
    const QString path = TDM::ProgramFolder() + name;
    const bool usable = found && !name.isEmpty() && QFileInfo(path).isFile() &&
                        !ReadConnectionFile(path).database.trimmed().isEmpty();
    if (!usable) {
        ShowWarning(QStringLiteral("Brak danych o wybranej lokalizacji bazy danych"));
        return;
    }
    dm.ConnectionFileName = name;
    dm.DatabaseLabel = label;
    m_chosen = true;
    accept();
}

bool TListaBazF::Choose(QWidget* owner) {
    TListaBazF window(owner);
    window.Load();
    return ui::execModal(window) == QDialog::Accepted && window.m_chosen;
}
