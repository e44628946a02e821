#include "payments/EdycjaPlatnosci.h"

#include "data/Dataset.h"
#include "data/Formats.h"
#include "lists/DateEdit.h"
#include "lists/NamedAction.h"
#include "masterdata/FormRows.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TEdycjaPlatnosciF::TEdycjaPlatnosciF(Dataset* row, QWidget* owner)
    : TDialogTemplateF(owner), m_row(row) {
    setObjectName(QStringLiteral("TEdycjaPlatnosciF"));
    setWindowTitle(QStringLiteral("Platność"));
    actOK->setText(QStringLiteral("&OK"));
    btnOK->setText(actOK->text());

    auto* heading = new QLabel(QStringLiteral("Płatności"), this);
    heading->setObjectName(QStringLiteral("lblNaglowek"));
    QFont bigger = heading->font();
    bigger.setBold(true);
    bigger.setPointSizeF(bigger.pointSizeF() * 1.4);
    heading->setFont(bigger);
    Body()->addWidget(heading);

    edData = NewDateEdit(this, "edData");
    edData->setEnabled(false);
    edKwota = new QLineEdit(this);
    edKwota->setObjectName(QStringLiteral("edKwota"));
    edOpis = new QLineEdit(this);
    edOpis->setObjectName(QStringLiteral("edOpis"));
    auto* grid = new QGridLayout;
    AddFormRow(grid, 0, QStringLiteral("&Data:"), edData);
    AddFormRow(grid, 1, QStringLiteral("&Kwota:"), edKwota);
    AddFormRow(grid, 2, QStringLiteral("&Opis:"), edOpis);
    grid->setColumnMinimumWidth(1, 320);
    Body()->addLayout(grid);
    cbDrukujPoWyjsciu = new QCheckBox(QStringLiteral("Drukuj po wyjsciu"), this);
    cbDrukujPoWyjsciu->setObjectName(QStringLiteral("cbDrukujPoWyjsciu"));
    if (TDM* dm = TDM::instance())
        cbDrukujPoWyjsciu->setChecked(dm->ReadParam(504).vc1.trimmed() == QLatin1String("T"));
    Body()->addWidget(cbDrukujPoWyjsciu);

    actDrukuj = NewAction(this, "actDrukuj", QStringLiteral("Drukuj"),
                          {QKeySequence(Qt::CTRL | Qt::Key_D)});
    connect(actDrukuj, &QAction::triggered, this, [this] {
        if (WriteRow()) {
            m_print = true;
            accept();
        }
    });
    auto* btnDrukuj = new QPushButton(actDrukuj->text(), this);
    btnDrukuj->setObjectName(QStringLiteral("btnDrukuj"));
    connect(btnDrukuj, &QPushButton::clicked, actDrukuj, &QAction::trigger);
    Buttons()->insertWidget(1, btnDrukuj);

    // The edits show the row's fields.
    if (const Field* date = m_row->FindField(QStringLiteral("DATA")))
        edData->setDate(date->IsNull() ? QDate::currentDate() : date->AsDateTime().date());
    if (const Field* amount = m_row->FindField(QStringLiteral("KWOTA")))
        edKwota->setText(Formats::Format(QStringLiteral("%.2f"), {amount->AsFloat()}));
    if (const Field* description = m_row->FindField(QStringLiteral("OPIS"))) {
        edOpis->setText(description->AsString());
        if (description->Size() > 0)
            edOpis->setMaxLength(description->Size());
    }
    setFixedSize(sizeHint());
}

void TEdycjaPlatnosciF::Activated() {
    edKwota->setFocus();
    edKwota->selectAll();
}

bool TEdycjaPlatnosciF::WriteRow() {
    double amount = 0;
    QString typed = edKwota->text().trimmed();
    typed.remove(QLatin1Char(' '));
    if (!Formats::TryStrToFloat(typed, &amount)) {
        ShowError(QStringLiteral("'%1' nie jest poprawną liczbą").arg(edKwota->text()));
        edKwota->setFocus();
        return false;
    }
    m_row->FieldByName(QStringLiteral("KWOTA"))->SetValue(amount);
    m_row->FieldByName(QStringLiteral("OPIS"))->SetValue(edOpis->text());
    return true;
}

void TEdycjaPlatnosciF::OkExecute() {
    if (!WriteRow())
        return;
    m_print = cbDrukujPoWyjsciu->isChecked();
    accept();
}
