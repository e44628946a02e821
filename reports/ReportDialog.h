#pragma once

#include "lists/DialogTemplate.h"
#include "reports/PaymentDemand.h"

#include <QDate>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The parameter dialog of a report: a period ("Dane raportu") checked before the report runs and
// remembered as the report period, whatever the check says. The derived dialog runs the report.
class TRapOkresF : public TDialogTemplateF {
    Q_OBJECT
public:
    TRapOkresF(QWidget* owner, const QString& fromCaption);

    QGroupBox* gbDane = nullptr;
    QDateEdit* edOd = nullptr;
    QDateEdit* edDo = nullptr;

    QDate From() const;
    QDate To() const;

protected:
    void OkExecute() override;
    // Runs the report; true when the dialog is to close afterwards.
    virtual bool RunReport() = 0;
    // The rows of the group "Dane raportu" below the dates.
    QVBoxLayout* DataRows() const { return m_rows; }

private:
    QVBoxLayout* m_rows = nullptr;
};

// The customer of a report, chosen with F2 from the customers list ("Klient (F2)") and shown as
// its name, address and tax number; the button beside it clears it. The chosen customer is the
// data module's ListCustomerId (0: every customer).
class TCustomerChoice : public QObject {
    Q_OBJECT
public:
    TCustomerChoice(QWidget* dialog, QVBoxLayout* rows);

    QPushButton* btnKlient = nullptr;
    QPushButton* btnCzysc = nullptr;
    QLabel* lblNazwa = nullptr;
    QLabel* lblAdres = nullptr;
    QLabel* lblNip = nullptr;

    void Choose();
    void Clear();
    int CustomerId() const;
    // The name, address and tax number lines as shown, for the payment demand letter.
    const TLinie& Debtor() const { return m_debtor; }

private:
    QWidget* m_dialog;
    TLinie m_debtor;
};
