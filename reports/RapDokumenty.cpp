#include "reports/RapDokumenty.h"

#include "reports/Raport.h"
#include "reports/ReportColumns.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

TRapDokumentyF::TRapDokumentyF(QWidget* owner) : TRapOkresF(owner, QStringLiteral("Dokumenty &od")) {
    setObjectName(QStringLiteral("TRapDokumentyF"));
    setWindowTitle(QStringLiteral("Lista dokumentów"));
}

QStringList TRapDokumentyF::DocumentsSql(const QDate& from, const QDate& to, int customerId) {
    return {QStringLiteral("select dokh.id,dokh.datasp, dokh.dokument,dokh.suman, dokh.sumav, dokh.sumab"),
            QStringLiteral("from km_dokh dokh"),
            QStringLiteral("join km_dfdo dfdo on (dfdo.id=dokh.typ)"),
            QStringLiteral("where ") + reports::PeriodCondition(QStringLiteral("dokh.data"), from, to) +
                QStringLiteral(" and"),
            QStringLiteral("(kmfirm_id=") + QString::number(customerId) + QLatin1Char(')'),
            QStringLiteral("and (not dfdo.rodzaj like \"%K%\")"),
            QStringLiteral("order by dokument")};
}

std::optional<int> TRapDokumentyF::ChooseFromViewer(QWidget* owner, const QDate& from, const QDate& to,
                                                    int customerId) {
    TRaportF viewer(owner);
    TWIbQuery* query = TDM::instance()->NewQuery(&viewer, QStringLiteral("ibqDokumenty"));
    query->SetSql(DocumentsSql(from, to, customerId));
    reports::SetColumn(*query, "DATASP", "Data");
    reports::SetColumn(*query, "DOKUMENT", "Dokument");
    reports::SetColumn(*query, "SUMAN", "Netto", 0, reports::MoneyFormat());
    reports::SetColumn(*query, "SUMAV", "VAT", 0, reports::MoneyFormat());
    reports::SetColumn(*query, "SUMAB", "Brutto", 0, reports::MoneyFormat());
    reports::SetColumn(*query, "ID", "Id");
    viewer.SetReportQuery(query);
    viewer.Heading = reports::PeriodHeading(QStringLiteral("Lista dokumentów"), from, to);
    viewer.SetSelectionMode(true);
    if (ui::execModal(viewer) != QDialog::Accepted || !query->Active() || query->IsEmpty())
        return std::nullopt;
    return query->FieldByName(QStringLiteral("ID"))->AsInteger();
}

void TRapDokumentyF::OkExecute() {
    // The dialog closes in any case; the choice follows.
    accept();
    TRapOkresF::OkExecute();
}

bool TRapDokumentyF::RunReport() {
    ChosenId = ChooseFromViewer(this, From(), To(), CustomerId);
    return false;
}
