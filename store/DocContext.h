#pragma once

#include <QDate>
#include <QString>

// The document being worked on, handed between the document windows through the data module.
struct TCurrentDoc {
    int DocId = 0;
    int CorrectedDocId = 0;
    int DocTypeId = 0;
    QString DocTypePrefix;
    QString DocTypeName;
    QString DocKind;
    int TemplateId = 0;
    bool IsCorrection = false;
    QString DocNumber;
    QString DocSuffix;
    int CustomerId = 0;
    int PayerId = 0;
    int IssuerId = 0;
    int ListCustomerId = 0;
    int ListPayerId = 0;
    int ListIssuerId = -1;
    int PriceLevel = 1;
    QString Currency = QStringLiteral("PLN");
    int PaymentDays = 0;
    QString CorrectionNote;
    QString CustomerName;
    QDate SaleDate;
    int StockItemId = 0;
    int ItemId = 0;
};

// The firm that uses the program, as printed on its documents.
struct TSellerData {
    QString ShortName;
    QString FullName;
    QString NameContinued;
    QString Street;
    QString HouseNumber;
    QString FlatNumber;
    QString PostCode;
    QString City;
    QString Province;
    QString District;
    QString Commune;
    QString PostOffice;
    QString BankAccount;
    QString TaxPrefix;
    QString TaxNumber;
    QString FullTaxNumber;
    QString StatisticalNumber;
    QString VatPayer;  // "N": not a VAT payer
};
