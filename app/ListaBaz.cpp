#include "app/ListaBaz.h"

#include "store/ConnectionFile.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TListaBazF::TListaBazF(QWidget* owner) : QDialog(owner) {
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

    actOK = new QAction(QStringLiteral("&OK"), this);
    actOK->setObjectName(QStringLiteral("actOK"));
    actAnuluj = new QAction(QStringLiteral("Anuluj"), this);
    actAnuluj->setObjectName(QStringLiteral("actAnuluj"));
    actAnuluj->setShortcut(QKeySequence(Qt::Key_Escape));
    addActions({actOK, actAnuluj});
    connect(actOK, &QAction::triggered, this, &TListaBazF::Ok);
    connect(actAnuluj, &QAction::triggered, this, &QDialog::reject);
    connect(grdLokalizacje, &QTableWidget::cellDoubleClicked, actOK, &QAction::trigger);

    btnOK = new QPushButton(actOK->text(), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, actOK, &QAction::trigger);
    btnAnuluj = new QPushButton(actAnuluj->text(), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    connect(btnAnuluj, &QPushButton::clicked, actAnuluj, &QAction::trigger);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdLokalizacje, 1);
    layout->addLayout(buttons);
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
    QDialog::showEvent(event);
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
