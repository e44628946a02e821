#include "reports/RapPlatnosci.h"

#include "reports/PaymentDemand.h"
#include "reports/PaymentReports.h"
#include "reports/Raport.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

TRapPlatnosciF::TRapPlatnosciF(QWidget* owner) : TRapOkresF(owner, QStringLiteral("Termin &od")) {
    setObjectName(QStringLiteral("TRapPlatnosciF"));
    setWindowTitle(QStringLiteral("Raport płatności"));
    Klient = new TCustomerChoice(this, DataRows());
}

bool TRapPlatnosciF::RunReport() {
    TDM* dm = TDM::instance();
    reports::PaymentParams params;
    params.from = From();
    params.to = To();
    params.customerId = Klient->CustomerId();
    if (SumMode) {
        reports::ShowTextLines(this, QStringLiteral("Suma form płatności"),
                               reports::FormSumLines(dm->Ibt, params), 2);
        return false;
    }
    TRaportF viewer(this);
    TWIbQuery* query = dm->NewQuery(&viewer);
    reports::PrepareUnpaidQuery(*query, params);
    viewer.SetReportQuery(query);
    viewer.Heading = reports::UnpaidHeading(params);
    const QString caption = windowTitle();
    viewer.SetSumProcedure([this, caption, &viewer](Dataset& ds, const QString&, const QString& filter) {
        reports::ShowTextLines(this, caption, reports::UnpaidSumLines(ds, viewer.Heading, filter),
                               filter.trimmed().isEmpty() ? 1 : 2);
    });
    const TLinie lines = Klient->Debtor();
    viewer.SetStandardPrintout([lines](Dataset& ds, const QString&) { reports::PrintPaymentDemand(ds, lines); });
    viewer.AddInformation(QStringLiteral("Wezwanie do zapłaty"), [lines](Dataset& ds, const QString&, const QString&) {
        reports::PrintPaymentDemand(ds, lines);
    });
    ui::execModal(viewer);
    return false;
}
