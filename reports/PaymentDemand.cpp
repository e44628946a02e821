#include "reports/PaymentDemand.h"

#include "data/CodePages.h"
#include "data/Dataset.h"
#include "data/Formats.h"
#include "data/RecordWalk.h"
#include "printing/slownie.h"
#include "reports/SalesReports.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace reports {

namespace {

const QString kBandStart = QStringLiteral("<<Band>>");
const QString kBandEnd = QStringLiteral("<<EndBand>>");

QString hexByte(unsigned char byte) {
    return QStringLiteral("\\'") + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
}

// Replaces every <<Name>> of `text` by the escaped value `lookup` gives it.
QString fillMarkers(const QString& text, const std::function<QString(const QString&)>& lookup) {
    static const QRegularExpression marker(QStringLiteral("<<([A-Za-z_][A-Za-z0-9_]*)>>"));
    QString result;
    qsizetype last = 0;
    for (auto it = marker.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += text.mid(last, m.capturedStart() - last);
        result += RtfEscaped(lookup(m.captured(1)));
        last = m.capturedEnd();
    }
    result += text.mid(last);
    return result;
}

} // namespace

QString RtfEscaped(const QString& text) {
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (u == u'\n') {
            out += QStringLiteral("\\line ");
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += c;
        } else {
            const QByteArray bytes = ToWin1250(QString(c));
            if (bytes.size() == 1 && FromWin1250(bytes) == QString(c))
                out += hexByte(static_cast<unsigned char>(bytes[0]));
            else
                out += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
        }
    }
    return out;
}

QByteArray FillRtf(const QByteArray& rtfTemplate, const QHash<QString, QString>& variables, Dataset* band) {
    // RTF is 7-bit text: Latin-1 keeps every byte as it is.
    const QString text = QString::fromLatin1(rtfTemplate);
    auto variable = [&variables](const QString& name) { return variables.value(name); };
    const qsizetype start = text.indexOf(kBandStart);
    const qsizetype end = start < 0 ? -1 : text.indexOf(kBandEnd, start);
    if (start < 0 || end < 0)
        return fillMarkers(text, variable).toLatin1();

    const QString rowText = text.mid(start + kBandStart.size(), end - start - kBandStart.size());
    QString rows;
    if (band && band->Active()) {
        ForEachRecord(*band, [&] {
            rows += fillMarkers(rowText, [&](const QString& name) {
                if (Field* field = band->FindField(name))
                    return field->DisplayText();
                return variables.value(name);
            });
        });
    }
    return (fillMarkers(text.left(start), variable) + rows +
            fillMarkers(text.mid(end + kBandEnd.size()), variable))
        .toLatin1();
}

TLinie DebtorLines(const QString& name, const QString& postCode, const QString& town, const QString& street,
                   const QString& taxNumber) {
    TLinie lines;
    lines.Linia[0] = name;
    lines.Linia[1] = QStringLiteral("%1 %2, %3").arg(postCode, town, street);
    lines.Linia[2] = taxNumber;
    return lines;
}

QHash<QString, QString> DemandVariables(Dataset& report, const TLinie& lines) {
    const double owed = TotalsOf(report, {QStringLiteral("SALDO")}).sums.value(0);
    const double amount = TDM::RoundHalfAway(2, owed);
    TDM* dm = TDM::instance();
    return {
        {QStringLiteral("Dluznik"), lines.Linia[0]},
        {QStringLiteral("Adres"), lines.Linia[1]},
        {QStringLiteral("NIP"), lines.Linia[2]},
        {QStringLiteral("Slownie"), AmountInWords(QStringLiteral("PLN"), amount).trimmed()},
        {QStringLiteral("Rachunek"), dm ? dm->SellerData.BankAccount : QString()},
        {QStringLiteral("Kwota"), Formats::FixedText(amount, 2, true)},
        {QStringLiteral("Data"), dm ? Formats::DateToStr(dm->WorkingDate()) : QString()},
        {QStringLiteral("Miejscowosc"), dm ? dm->ReadParam(500).vc.trimmed() : QString()},
        {QStringLiteral("Wystawil"), dm ? dm->OperatorName : QString()},
    };
}

bool WritePaymentDemand(const QString& templatePath, const QString& outputPath, Dataset& report,
                        const TLinie& lines, QString* error) {
    QFile source(templatePath);
    if (!source.exists()) {
        *error = QStringLiteral("Brak wzorca WEZWANIA!\r\n") + templatePath;
        return false;
    }
    if (!source.open(QIODevice::ReadOnly)) {
        *error = templatePath + QStringLiteral(": ") + source.errorString();
        return false;
    }
    const QByteArray filled = FillRtf(source.readAll(), DemandVariables(report, lines), &report);
    QSaveFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(filled) != filled.size() || !out.commit()) {
        *error = outputPath + QStringLiteral(": ") + out.errorString();
        return false;
    }
    return true;
}

QString DemandTemplatePath() {
    return TDM::ProgramFolder() + QStringLiteral("wez_pl.rtf");
}

void PrintPaymentDemand(Dataset& report, const TLinie& lines) {
    const QString output = QDir::current().filePath(QStringLiteral("Temp.doc"));
    QString error;
    try {
        if (!WritePaymentDemand(DemandTemplatePath(), output, report, lines, &error)) {
            ShowError(QStringLiteral("Nie można utworzyć wezwania do zapłaty"), error);
            return;
        }
    } catch (const std::exception& failure) {
        ShowError(QStringLiteral("Nie można utworzyć wezwania do zapłaty"), ErrorText(failure));
        return;
    }
    if (!ui::openWithAssociatedProgram(output))
        ShowError(QStringLiteral("Nie można otworzyć pliku"), output);
}

} // namespace reports
