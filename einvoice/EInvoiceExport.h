#pragma once

#include "einvoice/Fa3Writer.h"
#include "einvoice/SchemaValidator.h"
#include "einvoice/StoredInvoice.h"

#include <QString>
#include <QVector>

class TDM;

namespace einvoice {

// The local settings of e-invoices (sections of the program's settings file, key "vc"):
// the folder of the FA(3) schema, absolute or relative to the program folder (the shipped
// "ksef" folder beside the program when empty), and the legal basis printed on invoices with
// exempt items.
inline constexpr const char* kSchemaFolderSetting = "KSEFSCHEMAT";
inline constexpr const char* kExemptionBasisSetting = "KSEFZWOLNIENIE";
QString SchemaFolder(const TDM& dm);
Fa3Options OptionsFromSettings(const TDM& dm);

// A file name made of a document number: characters that are unsafe in file names become "_".
QString EInvoiceFileName(const QString& documentNumber);

struct ExportOutcome {
    int documentId = 0;
    QString number;
    QString path;  // the file written, or the one that was not
    QString error; // empty when the file was written and validated
    bool ok() const { return error.isEmpty(); }
};

// Writes the e-invoices of stored documents. Each file is validated before it is written, so
// a file that the schema refuses never appears (a file of that name written earlier stays).
class EInvoiceExporter {
public:
    EInvoiceExporter(TDM& dm, const SchemaValidator& validator, Fa3Options options = {});

    ExportOutcome exportDocument(int documentId, const QString& path);
    // Every invoice and correction of a month into `folder`, one file per document named after
    // its number; documents that fail do not stop the others.
    QVector<ExportOutcome> exportMonth(int year, int month, const QString& folder);
    // The same for documents already chosen (EInvoiceDocumentsOfMonth).
    QVector<ExportOutcome> exportDocuments(const QVector<int>& documentIds, const QString& folder);

    // The XML of one document, validated; throws std::runtime_error with the Polish text of
    // ExportOutcome::error.
    QByteArray validatedXml(int documentId, QString* number = nullptr);

private:
    QByteArray validatedXml(const StoredInvoice& invoice, int documentId);

    TDM& m_dm;
    const SchemaValidator& m_validator;
    Fa3Options m_options;
};

} // namespace einvoice
