#pragma once

#include "store/DocContext.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

class TDM;

// A sales document as the database keeps it, with everything its e-invoice shows: the header
// and its totals, the VAT summary and the items the triggers computed, the customer, the seller
// and, for a correction, the corrected document and its items.
namespace einvoice {

// Rate and flags of an item or of a VAT summary row. A flag counts only when it is "T".
struct VatKey {
    double rate = 0;
    bool exempt = false;      // ZW
    bool notSubject = false;  // NP
    bool reverseCharge = false; // OO
};

struct VatSummaryRow {
    VatKey key;
    double net = 0;
    double vat = 0;
    double gross = 0;
};

struct InvoiceLine {
    int id = 0;
    int lineNumber = 0;  // LP
    int correctedLineId = 0; // KORPOZ_ID
    QString name;
    QString symbol;
    QString pkwiu;
    QString unit;
    double quantity = 0;
    double netPrice = 0;   // CENAN, after discount
    double grossPrice = 0; // CENAB
    double net = 0;
    double vat = 0;
    double gross = 0;
    VatKey key;
};

struct Customer {
    QString name;
    QString nameContinued;
    QString taxNumber;
    QString postCode;
    QString city;
    QString street;
};

struct CorrectedInvoice {
    int id = 0;
    QString number;
    QDate issueDate;
    QHash<int, InvoiceLine> lines; // by km_dokp.ID
};

struct StoredInvoice {
    int id = 0;
    QString kind;      // the definition's kind letters
    QString typeName;
    QString number;    // DOKUMENT
    QDate issueDate;   // DATA
    QDate saleDate;    // DATASP
    QDate dueDate;     // TERMIN
    QString paymentForm;
    QString currency;
    QString remarks;   // UWAGI: the reason of a correction
    double net = 0;
    double vat = 0;
    double gross = 0;
    double balance = 0; // SALDO
    bool settled = false;
    QDate lastPaymentDate;
    Customer customer;
    TSellerData seller;
    QString placeOfIssue; // configuration 500
    QVector<VatSummaryRow> vatSummary;
    QVector<InvoiceLine> lines;
    CorrectedInvoice corrected; // id 0 unless the document is a correction

    bool isCorrection() const { return kind.contains(QLatin1Char('K')); }
    bool isGrossBased() const {
        return kind.contains(QLatin1Char('B')) && !kind.contains(QLatin1Char('N'));
    }
};

// VAT invoices and their corrections have e-invoices; bills (C), receipts (A) and internal
// documents (W) do not.
bool IsEInvoiceKind(const QString& kind);

// The issuing firm as every invoice of one run names it: the seller's data and the place of
// issue (configuration 500).
struct InvoiceIssuer {
    TSellerData seller;
    QString placeOfIssue;
};
InvoiceIssuer LoadInvoiceIssuer(TDM& dm);

// Reads document `id` in the data module's transaction. Throws std::runtime_error (a Polish
// text) when it does not exist and fb::Error on a database error. The first form reads the
// issuer too; an export of many documents reads it once and passes it.
StoredInvoice LoadStoredInvoice(TDM& dm, int id);
StoredInvoice LoadStoredInvoice(TDM& dm, int id, const InvoiceIssuer& issuer);

// What a command asks of a document before it exports it: its kind letters and its number,
// both empty when there is no such document.
struct DocumentHeading {
    QString kind;
    QString number;
};
DocumentHeading ReadDocumentHeading(TDM& dm, int id);

// The documents with e-invoices of a month (the documents list's year and month: RR and MM),
// in number order.
QVector<int> EInvoiceDocumentsOfMonth(TDM& dm, int year, int month);

} // namespace einvoice
